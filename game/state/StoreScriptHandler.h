#pragma once
// The coin wallet and the game's price list.
//
// The player's spendable coins are one stored number ("TotalCoinsEarned"),
// never below 0. This component is the only code that reads or writes it:
// every coin display, payment and charge goes through the live wallet,
// StoreScriptHandler::storeScript. Every read goes to the store and every
// change is written at once, so all screens always see the same number; a
// charge is one check-and-take in the store (spend), part of the buyer's
// transaction when there is one.
//
// Every change of the balance is announced (balanceChanged); coin labels
// listen through watchBalance instead of being refreshed by whoever paid.
//
// The first wallet created in the process becomes storeScript and is kept
// across scene loads; a copy in a later scene destroys its own object, so the
// first one's prices stay. Put the wallet on a root object of its scene.
//
// The prices are scene data: either set on the component or, with
// `priceListAsset` naming a StorePrices data asset (assets/data/<name>.json),
// taken from that file when the wallet goes live.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/util/SingletonRef.h"

namespace furrow::game {

// The price list as a data asset.
class StorePrices : public DataAsset {
public:
    int rewardPerVideo = 200;
    std::vector<int> rewardPerLevels;  // coins for completing level i (0-based), any mode
    std::vector<int> costOfProduct;    // price of tractor i in the vehicle store

    static void reflect(Reflector<StorePrices>& r);
};

class StoreScriptHandler : public Component {
public:
    // The live wallet; absent before the first one is created. Test it before use.
    static inline SingletonRef<StoreScriptHandler> storeScript;

    int rewardPerVideo = 200;
    std::vector<int> rewardPerLevels;
    std::vector<int> costOfProduct;
    // Name of a StorePrices data asset that replaces the three values above; empty = use them as set.
    std::string priceListAsset;

    // The stored balance after every change made through the wallet.
    Signal<int> balanceChanged;
    // Shows the balance through `show` now and after every change, for as
    // long as `owner` lives (replacing an earlier watch of the same owner);
    // nothing without a wallet.
    template <class C>
    static void watchBalance(C& owner, void (C::*show)(int)) {
        StoreScriptHandler* w = storeScript.get();
        if (!w) return;
        w->balanceChanged.disconnect(owner);
        w->balanceChanged.connect(owner, show);
        (owner.*show)(w->getTotalEarnedCoins());
    }

    void onCreate() override;

    // The first-run grant: once per install, adds `temp` to the wallet (on a
    // fresh install the wallet then holds exactly `temp`).
    void firstTimeComing(int temp);
    // Sets the wallet; a negative balance is refused with an error line.
    void setTotalEarnedCoins(int temp);
    // Adds to the stored balance (stopping at 0 and at the int range instead of wrapping).
    void AddRandomCoins(int coinAmount);
    // Takes `price` when the stored balance holds it, as one step of the
    // store (the balance is read there, inside the current transaction, not
    // from any screen's copy): never below 0. False, with nothing taken, when
    // the balance is short or the price negative.
    bool spend(int price);
    // Adds one rewarded video's coins.
    void AddRewardedCoins();
    // The stored balance (0 when absent); also refreshes totalEarnedCoins.
    int getTotalEarnedCoins();
    // Coins for completing level `temp`; 0 (and an error line) for a level the list does not cover.
    int getRewardOfLevel(int temp) const;
    // True when the wallet holds at least tractor `temp`'s price; deducts nothing.
    // False for a tractor the list does not cover.
    bool buyCurrentProduct(int temp);
    // Price of tractor `temp`; 0 (and an error line) for a tractor the list does not cover.
    int returnCostOfProduct(int temp) const;

    // The last balance this component read or wrote (the stored key is the truth).
    int shownTotalEarnedCoins() const { return totalEarnedCoins; }

    static void reflect(Reflector<StoreScriptHandler>& r);

private:
    void applyPriceList();
    void announceBalance();
    int totalEarnedCoins = 0;
};

}  // namespace furrow::game
