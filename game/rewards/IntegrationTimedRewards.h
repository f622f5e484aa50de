#pragma once
// The game's listener on the rewards kit's timed prizes while its object is
// shown: each claimed prize is written to the log and its amount added to
// "MY_REWARD_KEY" (the total of timed prizes), which is saved at once. Claims
// made while it is hidden are not counted. (The coins themselves reach the
// wallet through RewardsKitPayout, shown or not.)
#include "engine/core/Component.h"

namespace furrow::game {

class IntegrationTimedRewards : public Component {
public:
    void OnClaimPrizeTimedRewards(int index);

    void onEnable() override;
    void onDisable() override;

    static void reflect(Reflector<IntegrationTimedRewards>& r);
};

}  // namespace furrow::game
