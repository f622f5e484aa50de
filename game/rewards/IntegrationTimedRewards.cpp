/*
 * Logs each timed prize claimed while this component is enabled and adds its amount to a running
 * total in the preferences. onEnable and onDisable connect and disconnect the handler that does
 * both.
 */
#include "game/rewards/IntegrationTimedRewards.h"

#include "engine/platform/Log.h"
#include "game/rewards/RewardPlay.h"
#include "game/state/PrefKeys.h"
#include "game/state/Prefs.h"
#include "kits/rewards/TimedRewards.h"

namespace furrow::game {

void IntegrationTimedRewards::reflect(Reflector<IntegrationTimedRewards>& r) {
    r.op("OnClaimPrizeTimedRewards", &IntegrationTimedRewards::OnClaimPrizeTimedRewards);
}

void IntegrationTimedRewards::onEnable() {
    if (kits::TimedRewards* timed = kits::TimedRewards::shared())
        timed->prizeClaimed.connect(*this, &IntegrationTimedRewards::OnClaimPrizeTimedRewards);
}

void IntegrationTimedRewards::onDisable() {
    if (kits::TimedRewards* timed = kits::TimedRewards::shared()) timed->prizeClaimed.disconnect(*this);
}

void IntegrationTimedRewards::OnClaimPrizeTimedRewards(int index) {
    kits::TimedRewards* timed = kits::TimedRewards::shared();
    const std::optional<kits::RewardEntry> prize = timed ? timed->GetReward(index) : std::nullopt;
    // Leaving here keeps the total unchanged when the kit or the prize is missing.
    if (!prize) {
        logError("timed rewards: no prize {} to count", index);
        return;
    }
    logInfo("{}", prize->unit);
    logInfo("{}", prize->amount);
    keys::MY_REWARD_KEY.set(saturatingSum(keys::MY_REWARD_KEY.get(), prize->amount));
    // Handed to afterCommit instead of called directly, so that a claim made inside a store
    // transaction is saved with its final values.
    Prefs::afterCommit([] { Prefs::save(); });
}

}  // namespace furrow::game
