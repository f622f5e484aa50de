#include "game/state/StoreScriptHandler.h"

#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "game/state/DataAssets.h"
#include "game/state/PrefKeys.h"

namespace furrow::game {

namespace {
int saturatingAdd(int a, int b) {
    std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

bool covers(const std::vector<int>& list, int i) { return i >= 0 && static_cast<size_t>(i) < list.size(); }
}  // namespace

void StorePrices::reflect(Reflector<StorePrices>& r) {
    r.field("rewardPerVideo", &StorePrices::rewardPerVideo)
        .field("rewardPerLevels", &StorePrices::rewardPerLevels)
        .field("costOfProduct", &StorePrices::costOfProduct);
}

void StoreScriptHandler::onCreate() {
    if (!storeScript.keepFirst(*this)) return;
    applyPriceList();
}

void StoreScriptHandler::applyPriceList() {
    if (priceListAsset.empty()) return;
    auto prices = loadGameData<StorePrices>(priceListAsset);
    if (!prices) {
        logError("wallet: price list \"{}\" not loaded; keeping the prices set in the scene", priceListAsset);
        return;
    }
    rewardPerVideo = prices->rewardPerVideo;
    rewardPerLevels = prices->rewardPerLevels;
    costOfProduct = prices->costOfProduct;
}

void StoreScriptHandler::firstTimeComing(int temp) {
    if (keys::FirstTimeComing_1.get() != 0) return;
    keys::FirstTimeComing_1.set(1);
    // Added, not set: coins earned before the grant was made stay the player's.
    setTotalEarnedCoins(saturatingAdd(keys::TotalCoinsEarned.get(), temp));
}

void StoreScriptHandler::setTotalEarnedCoins(int temp) {
    totalEarnedCoins = temp;
    keys::TotalCoinsEarned.set(temp);
    announceBalance();
}

void StoreScriptHandler::AddRandomCoins(int coinAmount) {
    // One step in the store, saturating there: a second copy of the game adding too loses nothing.
    keys::TotalCoinsEarned.add(coinAmount);
    announceBalance();
}

// Read straight from the store: announcing leaves totalEarnedCoins as the last figure read.
void StoreScriptHandler::announceBalance() { balanceChanged.emit(keys::TotalCoinsEarned.get()); }

void StoreScriptHandler::AddRewardedCoins() { AddRandomCoins(rewardPerVideo); }

int StoreScriptHandler::getTotalEarnedCoins() {
    totalEarnedCoins = keys::TotalCoinsEarned.get();
    return totalEarnedCoins;
}

int StoreScriptHandler::getRewardOfLevel(int temp) const {
    if (!covers(rewardPerLevels, temp)) {
        logError("wallet: no reward set for level index {} ({} levels priced)", temp, rewardPerLevels.size());
        return 0;
    }
    return rewardPerLevels[static_cast<size_t>(temp)];
}

bool StoreScriptHandler::buyCurrentProduct(int temp) {
    getTotalEarnedCoins();
    if (!covers(costOfProduct, temp)) {
        logError("wallet: no price set for tractor {} ({} tractors priced)", temp, costOfProduct.size());
        return false;
    }
    return totalEarnedCoins >= costOfProduct[static_cast<size_t>(temp)];
}

int StoreScriptHandler::returnCostOfProduct(int temp) const {
    if (!covers(costOfProduct, temp)) {
        logError("wallet: no price set for tractor {} ({} tractors priced)", temp, costOfProduct.size());
        return 0;
    }
    return costOfProduct[static_cast<size_t>(temp)];
}

void StoreScriptHandler::reflect(Reflector<StoreScriptHandler>& r) {
    using W = StoreScriptHandler;
    r.field("totalEarnedCoins", &W::totalEarnedCoins)
        .field("rewardPerVideo", &W::rewardPerVideo)
        .field("rewardPerLevels", &W::rewardPerLevels)
        .field("costOfProduct", &W::costOfProduct)
        .field("priceListAsset", &W::priceListAsset)
        .op("firstTimeComing", &W::firstTimeComing)
        .op("setTotalEarnedCoins", &W::setTotalEarnedCoins)
        .op("AddRandomCoins", &W::AddRandomCoins)
        .op("AddRewardedCoins", &W::AddRewardedCoins)
        .op("getTotalEarnedCoins", ValueKind::None, [](W& w, const Value&) { w.getTotalEarnedCoins(); })
        .op("buyCurrentProduct", ValueKind::Int,
            [](W& w, const Value& v) { w.buyCurrentProduct(v.asInt().value_or(0)); });
}

}  // namespace furrow::game
