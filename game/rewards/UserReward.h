#pragma once
// One reward of the reward box's series, set in the scene: coins or gems,
// how many, and the picture shown in its slot.
//
//   {"RewardType": "Coins", "Icon": "coin", "Amount": 100}
#include "engine/core/Assets.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Graphics.h"

namespace furrow::game {

enum class UserRewardType { Coins = 0, Gems = 1 };

struct UserReward {
    UserRewardType RewardType = UserRewardType::Coins;
    Asset<ui::UiPicture> Icon;
    int Amount = 0;

    static void reflect(Reflector<UserReward>& r);
};

}  // namespace furrow::game
