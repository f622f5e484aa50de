#pragma once
// On an offer that only a rewarded video can pay (double reward, skip level,
// revive, free coins, unlock by video): the offer hides itself whenever it is
// shown while the game runs without an ad manager, so no button on screen
// ever does nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

class RequiresAds : public Component {
public:
    // Optional: what stands in the offer's place without an ad manager (a
    // line saying why there is no button), hidden while the offer shows, so
    // the two never lie on top of each other.
    Ref<Object> withoutAds;

    void onEnable() override;
    static void reflect(Reflector<RequiresAds>& r);
};

}  // namespace furrow::game
