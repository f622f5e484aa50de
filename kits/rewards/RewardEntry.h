#pragma once
// One prize of the daily or timed rewards: what it is ("Coins"), how many,
// and its picture (a texture name) for the screens.
//
//   {"unit": "Coins", "amount": 100, "picture": "coin"}
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Graphics.h"

namespace furrow::kits {

struct RewardEntry {
    std::string unit;
    int amount = 0;
    Asset<ui::UiPicture> picture;

    static void reflect(Reflector<RewardEntry>& r);
};

}  // namespace furrow::kits
