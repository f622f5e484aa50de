#include "game/state/StoreScriptHandler.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "game/state/DataAssets.h"
#include "game/state/PrefKeys.h"
#include "game/state/Prefs.h"

namespace furrow::game {

namespace {
// The sign is tested before the cast, since a negative index would turn into a huge size_t.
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
    // Without a list name the prices set in the scene stand.
    if (priceListAsset.empty()) return;
    auto prices = loadGameData<StorePrices>(priceListAsset);
    if (!prices) {
        logError("wallet: price list \"{}\" not loaded; keeping the prices set in the scene", priceListAsset);
        return;
    }
    // All three values are replaced together, and only after a successful load, so prices from the
    // scene and from the list are never mixed. An empty list in the asset therefore empties the
    // one here.
    rewardPerVideo = prices->rewardPerVideo;
    rewardPerLevels = prices->rewardPerLevels;
    costOfProduct = prices->costOfProduct;
}

// The flag and the coins arrive together: a kill between them would either
// lose the grant or pay it twice.
void StoreScriptHandler::firstTimeComing(int temp) {
    auto grant = Prefs::transaction();
    if (keys::FirstTimeComing_1.get() != 0) return;
    keys::FirstTimeComing_1.set(1);
    // Added, not set: coins earned before the grant was made stay the player's.
    totalEarnedCoins = keys::TotalCoinsEarned.add(temp);
    announceBalance();
    grant.commit();
}

void StoreScriptHandler::setTotalEarnedCoins(int temp) {
    if (!keys::TotalCoinsEarned.set(temp)) return;
    totalEarnedCoins = temp;
    announceBalance();
}

bool StoreScriptHandler::spend(int price) {
    const auto left = keys::TotalCoinsEarned.take(price);
    if (!left) return false;
    totalEarnedCoins = *left;
    announceBalance();
    return true;
}

void StoreScriptHandler::AddRandomCoins(int coinAmount) {
    // One step in the store, saturating there: a second copy of the game adding too loses nothing.
    keys::TotalCoinsEarned.add(coinAmount);
    announceBalance();
}

// Listeners hear of the change once it is in the store: after the action's
// transaction commits (never for one rolled back), so that no label shows a
// purchase or a level's reward half done. Read straight from the store:
// announcing leaves totalEarnedCoins as the last figure read.
void StoreScriptHandler::announceBalance() {
    Prefs::afterCommit([wallet = Ref<StoreScriptHandler>(this)] {
        if (StoreScriptHandler* w = wallet.get()) w->balanceChanged.emit(keys::TotalCoinsEarned.get());
    });
}

void StoreScriptHandler::AddRewardedCoins() { AddRandomCoins(rewardPerVideo); }

int StoreScriptHandler::getTotalEarnedCoins() {
    totalEarnedCoins = keys::TotalCoinsEarned.get();
    return totalEarnedCoins;
}

// The index is 0-based. One outside the list, or any index while the list is empty, logs an error
// and earns 0.
int StoreScriptHandler::getRewardOfLevel(int temp) const {
    if (!covers(rewardPerLevels, temp)) {
        logError("wallet: no reward set for level index {} ({} levels priced)", temp, rewardPerLevels.size());
        return 0;
    }
    return rewardPerLevels[static_cast<size_t>(temp)];
}

// Refreshes the balance and tells whether it covers the price; a balance equal to the price is
// enough. Neither the wallet nor the ownership of the tractor is changed here. A tractor without a
// price gives false.
bool StoreScriptHandler::buyCurrentProduct(int temp) {
    getTotalEarnedCoins();
    if (!covers(costOfProduct, temp)) {
        logError("wallet: no price set for tractor {} ({} tractors priced)", temp, costOfProduct.size());
        return false;
    }
    return totalEarnedCoins >= costOfProduct[static_cast<size_t>(temp)];
}

// A result of 0 can mean a price of 0 or an index without a price; only the latter logs an error.
int StoreScriptHandler::returnCostOfProduct(int temp) const {
    if (!covers(costOfProduct, temp)) {
        logError("wallet: no price set for tractor {} ({} tractors priced)", temp, costOfProduct.size());
        return 0;
    }
    return costOfProduct[static_cast<size_t>(temp)];
}

void StoreScriptHandler::reflect(Reflector<StoreScriptHandler>& r) {
    using W = StoreScriptHandler;
    // The last two operations drop their methods' results, so what remains of such a call is the
    // refreshed totalEarnedCoins. An argument of buyCurrentProduct that yields no int counts as
    // index 0.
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
