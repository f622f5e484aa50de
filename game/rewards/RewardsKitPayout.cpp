/*
 * Turns each prize claim of the rewards kit into a wallet payment. The kit's signals carry only a
 * day or an index, so the two handlers look the prize up by it and hand it to pay, which checks
 * the unit and then the wallet before any coins are added.
 */
#include "game/rewards/RewardsKitPayout.h"

#include "engine/platform/Log.h"
#include "game/state/StoreScriptHandler.h"
#include "kits/rewards/DailyRewards.h"
#include "kits/rewards/TimedRewards.h"

namespace furrow::game {

void RewardsKitPayout::reflect(Reflector<RewardsKitPayout>&) {}

void RewardsKitPayout::onStart() {
    if (kits::DailyRewards* daily = kits::DailyRewards::shared()) daily->prizeClaimed.connect(*this, &RewardsKitPayout::payDaily);
    if (kits::TimedRewards* timed = kits::TimedRewards::shared()) timed->prizeClaimed.connect(*this, &RewardsKitPayout::payTimed);
}

void RewardsKitPayout::payDaily(int day) {
    if (kits::DailyRewards* daily = kits::DailyRewards::shared())
        if (auto prize = daily->GetReward(day)) pay(*prize, "daily");
}

void RewardsKitPayout::payTimed(int index) {
    if (kits::TimedRewards* timed = kits::TimedRewards::shared())
        if (auto prize = timed->GetReward(index)) pay(*prize, "timed");
}

void RewardsKitPayout::pay(const kits::RewardEntry& prize, const char* from) {
    // The unit is checked before the amount is used, because AddRandomCoins takes a bare number: 5
    // of another unit would go in as 5 coins.
    if (prize.unit != kCoins) {
        logError("{} rewards: a prize in \"{}\" cannot be paid; only {} reach the wallet", from, prize.unit, kCoins);
        return;
    }
    StoreScriptHandler* wallet = StoreScriptHandler::storeScript.get();
    if (!wallet) {
        logError("{} rewards: no wallet to pay {} coins into", from, prize.amount);
        return;
    }
    wallet->AddRandomCoins(prize.amount);
}

}  // namespace furrow::game
