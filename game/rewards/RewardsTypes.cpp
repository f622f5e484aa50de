/*
 * Declares the reward enum's names with their numbers, then adds the component types to the global
 * registry. The numbers repeat those of UserRewardType, so a value added or renumbered there has
 * to be changed here as well.
 */
#include "game/rewards/RewardsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/rewards/CoolDownTimer.h"
#include "game/rewards/ExampleSendMessage.h"
#include "game/rewards/IntegrationDailyRewards.h"
#include "game/rewards/IntegrationTimedRewards.h"
#include "game/rewards/RewardBox.h"
#include "game/rewards/RewardsKitPayout.h"
#include "game/rewards/SWManager.h"

namespace furrow::game {

void registerRewardsTypes() {
    declareEnum<UserRewardType>("UserRewardType", {{"Coins", 0}, {"Gems", 1}});
    auto& r = TypeRegistry::global();
    r.add<RewardBox>();
    r.add<SWManager>();
    r.add<CoolDownTimer>();
    r.add<ExampleSendMessage>();
    r.add<IntegrationTimedRewards>();
    r.add<IntegrationDailyRewards>();
    r.add<RewardsKitPayout>();
}

}  // namespace furrow::game
