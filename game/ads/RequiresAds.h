#pragma once
// On an offer that only a rewarded video can pay (double reward, skip level,
// revive, free coins, unlock by video): the offer hides itself whenever it is
// shown while the game runs without an ad manager, so no button on screen
// ever does nothing.
#include "engine/core/Component.h"

namespace furrow::game {

class RequiresAds : public Component {
public:
    void onEnable() override;
    static void reflect(Reflector<RequiresAds>&) {}
};

}  // namespace furrow::game
