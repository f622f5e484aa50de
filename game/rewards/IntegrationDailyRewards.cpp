/*
 * Logs the unit and amount of each daily prize claimed while this component is enabled. onEnable
 * connects the handler to the kit's prizeClaimed signal and onDisable disconnects it; both do
 * nothing if there is no shared kit object.
 */
#include "game/rewards/IntegrationDailyRewards.h"

#include "engine/platform/Log.h"
#include "kits/rewards/DailyRewards.h"

namespace furrow::game {

void IntegrationDailyRewards::reflect(Reflector<IntegrationDailyRewards>& r) {
    r.op("OnClaimPrizeDailyRewards", &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
}

void IntegrationDailyRewards::onEnable() {
    if (kits::DailyRewards* daily = kits::DailyRewards::shared())
        daily->prizeClaimed.connect(*this, &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
}

void IntegrationDailyRewards::onDisable() {
    if (kits::DailyRewards* daily = kits::DailyRewards::shared()) daily->prizeClaimed.disconnect(*this);
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
    kits::DailyRewards* daily = kits::DailyRewards::shared();
    // A missing kit and a day without a prize both end as an empty value. Days count from 0, so
    // day 0 is logged as day 1.
    const std::optional<kits::RewardEntry> prize = daily ? daily->GetReward(day) : std::nullopt;
    if (!prize) {
        logError("daily rewards: no prize for day {}", day + 1);
        return;
    }
    logInfo("{}", prize->unit);
    logInfo("{}", prize->amount);
}

}  // namespace furrow::game
