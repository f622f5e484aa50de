/*
 * Adds the kit's components to the type registry; RewardEntry is left out, being a plain struct
 * held in the reward components' lists.
 */
#include "kits/rewards/RewardsKit.h"

#include "kits/rewards/DailyRewards.h"
#include "kits/rewards/DailyRewardsScreen.h"
#include "kits/rewards/TimedRewards.h"
#include "kits/rewards/TimedRewardsScreen.h"
#include "kits/rewards/WaitingBadge.h"

namespace furrow::kits {

void registerRewardsKit(TypeRegistry& r) {
    r.add<DailyRewards>();
    r.add<TimedRewards>();
    r.add<DailyRewardsScreen>();
    r.add<TimedRewardsScreen>();
    r.add<WaitingBadge>();
}

}  // namespace furrow::kits
