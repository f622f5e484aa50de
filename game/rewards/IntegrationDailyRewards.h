#pragma once
// The game's listener on the rewards kit's daily prizes while its object is
// shown: each claimed prize is written to the log. (The coins reach the
// wallet through RewardsKitPayout.) It lets go of the kit when hidden, as its
// timed counterpart does.
#include "engine/core/Component.h"

namespace furrow::game {

class IntegrationDailyRewards : public Component {
public:
    void OnClaimPrizeDailyRewards(int day);

    void onEnable() override;
    void onDisable() override;

    static void reflect(Reflector<IntegrationDailyRewards>& r);
};

}  // namespace furrow::game
