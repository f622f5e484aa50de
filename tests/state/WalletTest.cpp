// The coin wallet: one live wallet per process, balance always read from and
// written to the store, purchases, rewards, the first-run grant, the shipped
// price list, and the reward box's own tally.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/state/DataAssets.h"
#include "game/state/GameData.h"
#include "game/state/PrefKeys.h"
#include "game/state/Prefs.h"
#include "game/state/StoreScriptHandler.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/SqlFile.h"
#include "tests/state/StateFixture.h"

namespace furrow::test {
namespace {

using namespace furrow::game;

// Tests the coin wallet component, whose balance lives in the store under TotalCoinsEarned, so a
// test can change or read it from either side. makeWallet attaches a wallet with short, known
// price lists that many of the expected figures rest on. The first wallet created is the one
// reached through storeScript, and a later one removes itself. restartApp ends the wallet along
// with its engine, so afterwards a test makes a new one or reads the key. The last tests turn to
// the reward box tally in GameData, which has keys of its own and is held in memory after its
// first use.
class WalletTest : public StateTest {
protected:
    // The returned pointer is good only while the engine lives, so it must not be used after
    // restartApp. rewardPerVideo is left at the component's own 200.
    StoreScriptHandler* makeWallet(const std::string& name = "StoreScript") {
        auto* w = engine->createObject(name).addComponent<StoreScriptHandler>();
        w->rewardPerLevels = {100, 130, 250};
        w->costOfProduct = {0, 1000, 5000, 9000};
        return w;
    }
};

TEST_F(WalletTest, EmptyStoreReadsZeroAndTheLiveWalletIsTheFirst) {
    // storeScript is static, so this also shows that no wallet from an earlier test is still
    // reached through it.
    EXPECT_FALSE(StoreScriptHandler::storeScript) << "no wallet before one is created";
    StoreScriptHandler* w = makeWallet();
    EXPECT_EQ(StoreScriptHandler::storeScript.get(), w);
    EXPECT_EQ(w->getTotalEarnedCoins(), 0);
    EXPECT_EQ(w->rewardPerVideo, 200);
}

// Two copies of the game on one data folder (the folder lock normally stops
// the second) each finish level 0: the store must hold both rewards.
TEST_F(WalletTest, CoinsAddedByTwoCopiesOfTheGameAllCount) {
    StoreScriptHandler* w = makeWallet();
    // A store that kept its own view of the file would still see 0 here and write 100 over the
    // first reward. Reaching 200 needs the second addition to start from what the file holds by
    // then.
    auto secondCopy = std::make_shared<SettingsStore>(storeFile());  // opened before either adds
    w->AddRandomCoins(100);
    engine->setService<SettingsStore>(secondCopy);  // the same wallet code, now in the second copy
    w->AddRandomCoins(100);
    // Reads the sum through a third store opened on the file, not through the view of either copy.
    restartApp();
    EXPECT_EQ(keys::TotalCoinsEarned.get(), 200);
}

TEST_F(WalletTest, RewardedVideoAddsExactlyItsAmount) {
    StoreScriptHandler* w = makeWallet();
    w->setTotalEarnedCoins(40);
    w->AddRewardedCoins();
    EXPECT_EQ(w->getTotalEarnedCoins(), 240);
    // The amount is taken from the field at the time of the call: 40 + 200 = 240, then 240 + 350 =
    // 590.
    w->rewardPerVideo = 350;
    w->AddRewardedCoins();
    EXPECT_EQ(keys::TotalCoinsEarned.get(), 590);
}

// Every change made through the wallet announces the stored balance.
TEST_F(WalletTest, EveryChangeAnnouncesTheStoredBalance) {
    StoreScriptHandler* w = makeWallet();
    struct Listener : Component {
        std::vector<int> heard;
        void hear(int coins) { heard.push_back(coins); }
        static void reflect(Reflector<Listener>&) {}
    };
    auto* l = engine->createObject("Label").addComponent<Listener>();
    StoreScriptHandler::watchBalance(*l, &Listener::hear);
    StoreScriptHandler::watchBalance(*l, &Listener::hear);  // watching twice is one watch
    w->setTotalEarnedCoins(10);
    w->AddRandomCoins(15);
    w->AddRewardedCoins();
    w->firstTimeComing(5);
    w->firstTimeComing(5);  // paid once: nothing changes, nothing announced
    EXPECT_EQ(l->heard, (std::vector<int>{0, 0, 10, 25, 225, 230}));
}

// Inside a player action the labels hear of the balance once the action is
// kept, and never of one that was rolled back.
TEST_F(WalletTest, TheBalanceIsAnnouncedOnceTheActionIsKeptAndNeverForOneRolledBack) {
    StoreScriptHandler* w = makeWallet();
    w->setTotalEarnedCoins(6000);
    struct Listener : Component {
        std::vector<int> heard;
        void hear(int coins) { heard.push_back(coins); }
        static void reflect(Reflector<Listener>&) {}
    };
    auto* l = engine->createObject("Label").addComponent<Listener>();
    StoreScriptHandler::watchBalance(*l, &Listener::hear);
    l->heard.clear();
    {
        auto purchase = Prefs::transaction();
        ASSERT_TRUE(w->spend(5000));
        keys::UnlockedPlayer(1).set(1);
        EXPECT_TRUE(l->heard.empty()) << "nothing is told before the tractor is owned too";
        purchase.commit();
    }
    EXPECT_EQ(l->heard, std::vector<int>{1000});
    {
        auto dropped = Prefs::transaction();
        w->AddRandomCoins(300);
    }
    EXPECT_EQ(l->heard, std::vector<int>{1000}) << "a rolled-back change is never announced";
    EXPECT_EQ(w->getTotalEarnedCoins(), 1000);
}

TEST_F(WalletTest, AddingWritesTheStoreAtOnceAndLeavesTheShownFigure) {
    StoreScriptHandler* w = makeWallet();
    w->setTotalEarnedCoins(10);
    // The order of the checks below matters. The addition moves the store to 25 while the shown
    // figure stays at 10, and getTotalEarnedCoins then brings the shown figure up to date, so the
    // shown figure has to be looked at before the getter runs.
    w->AddRandomCoins(15);
    EXPECT_EQ(keys::TotalCoinsEarned.get(), 25) << "written at once";
    EXPECT_EQ(w->shownTotalEarnedCoins(), 10) << "adding does not refresh the shown figure";
    EXPECT_EQ(w->getTotalEarnedCoins(), 25);
    EXPECT_EQ(w->shownTotalEarnedCoins(), 25);

    // Another screen changing the store is seen on the next read: no caching.
    store().setInt("TotalCoinsEarned", 77);
    EXPECT_EQ(w->getTotalEarnedCoins(), 77);
}

// buyCurrentProduct answers whether the balance covers the price and takes nothing, so the caller
// must deduct. With 5000 coins a price of 5000 passes and 9000 fails; once the 5000 are paid, even
// 1000 fails.
TEST_F(WalletTest, BuyingChecksThePriceAndTheStoreDeducts) {
    StoreScriptHandler* w = makeWallet();
    w->setTotalEarnedCoins(5000);
    EXPECT_TRUE(w->buyCurrentProduct(2)) << "a price equal to the wallet is affordable";
    EXPECT_EQ(w->getTotalEarnedCoins(), 5000) << "checking deducts nothing";
    EXPECT_FALSE(w->buyCurrentProduct(3)) << "insufficient funds";
    EXPECT_TRUE(w->buyCurrentProduct(0));

    // The vehicle store's purchase: check, then deduct through the setter.
    if (w->buyCurrentProduct(2)) w->setTotalEarnedCoins(w->getTotalEarnedCoins() - w->returnCostOfProduct(2));
    EXPECT_EQ(w->getTotalEarnedCoins(), 0);
    EXPECT_FALSE(w->buyCurrentProduct(1));

    restartApp();
    EXPECT_EQ(keys::TotalCoinsEarned.get(), 0);
    // An absent key would read 0 as well, so presence shows that the empty balance itself was
    // stored.
    EXPECT_TRUE(keys::TotalCoinsEarned.present());
}

TEST_F(WalletTest, LevelRewardsAndPricesByIndex) {
    StoreScriptHandler* w = makeWallet();
    EXPECT_EQ(w->getRewardOfLevel(0), 100);
    EXPECT_EQ(w->getRewardOfLevel(1), 130);
    EXPECT_EQ(w->returnCostOfProduct(3), 9000);
}

TEST_F(WalletTest, IndicesOutsideTheListsPayNothingAndSellNothing) {
    StoreScriptHandler* w = makeWallet();
    w->setTotalEarnedCoins(1'000'000);
    LogCapture log;
    // There are three rewards and four prices, so 3 here and 4 below are the first indices past
    // the end.
    for (int level : {-1, 3, 500}) EXPECT_EQ(w->getRewardOfLevel(level), 0) << level;
    for (int tractor : {-1, 4}) {
        EXPECT_EQ(w->returnCostOfProduct(tractor), 0) << tractor;
        // A bad index costs 0, which any balance of 0 or more would cover, so the refusal has to
        // come from the index and not from comparing prices.
        EXPECT_FALSE(w->buyCurrentProduct(tractor)) << tractor;
    }
    // Three reward lookups, plus two calls for each of two tractor indices, make 7. A refused
    // purchase therefore logs one error, not two.
    EXPECT_EQ(log.errors().size(), 7u) << "each one is reported";
    EXPECT_EQ(w->getTotalEarnedCoins(), 1'000'000);
}

// The balance stops at the int range instead of wrapping, and never goes
// below 0: a negative balance used to be stored and shown as it was.
TEST_F(WalletTest, HugeBalancesSaturateAndNoneGoesBelowZero) {
    StoreScriptHandler* w = makeWallet();
    w->setTotalEarnedCoins(std::numeric_limits<int>::max() - 10);
    w->AddRandomCoins(100);
    EXPECT_EQ(w->getTotalEarnedCoins(), std::numeric_limits<int>::max());
    LogCapture log;
    w->setTotalEarnedCoins(-50);
    EXPECT_EQ(w->getTotalEarnedCoins(), std::numeric_limits<int>::max()) << "a negative balance is refused";
    EXPECT_EQ(log.errors().size(), 1u);
    w->AddRandomCoins(std::numeric_limits<int>::min());
    EXPECT_EQ(w->getTotalEarnedCoins(), 0);
}

TEST_F(WalletTest, FirstRunGrantPaysOncePerInstall) {
    StoreScriptHandler* w = makeWallet();
    w->firstTimeComing(500);
    EXPECT_EQ(w->getTotalEarnedCoins(), 500);
    EXPECT_EQ(keys::FirstTimeComing_1.get(), 1);
    // A negative amount lowers the balance. Moving it off 500 means a repeated grant would show,
    // whether it added to the balance or overwrote it.
    w->AddRandomCoins(-100);
    w->firstTimeComing(500);
    EXPECT_EQ(w->getTotalEarnedCoins(), 400);

    restartApp();
    StoreScriptHandler* again = makeWallet();
    // The flag is in the store, so a new wallet in a new run still finds the grant paid, whatever
    // amount it offers.
    again->firstTimeComing(900);
    EXPECT_EQ(again->getTotalEarnedCoins(), 400);
}

TEST_F(WalletTest, LateFirstRunGrantKeepsCoinsEarnedBeforeIt) {
    StoreScriptHandler* w = makeWallet();
    w->AddRandomCoins(130);  // a level paid before the grant was made
    // The grant is added to the balance and does not replace it: 130 + 500 = 630.
    w->firstTimeComing(500);
    EXPECT_EQ(w->getTotalEarnedCoins(), 630);
}

TEST_F(WalletTest, LaterCopyRemovesItselfAndTheFirstKeepsItsPrices) {
    StoreScriptHandler* first = makeWallet("MenuWallet");
    first->rewardPerVideo = 300;
    // A Ref tests false once its component is destroyed, while a raw pointer gives no sign of it.
    Ref<StoreScriptHandler> firstRef(first);

    engine->switchScene(engine->makeScene("Store", 3));
    ASSERT_TRUE(firstRef) << "the wallet survives scene loads";
    EXPECT_EQ(first->object().scene(), &engine->keptScene());

    Object& laterObject = engine->createObject("StoreWallet");
    auto* later = laterObject.addComponent<StoreScriptHandler>();
    // The odd amount marks the copy: had it taken over as the live wallet, the reward below would
    // be 5 instead of 300.
    later->rewardPerVideo = 5;
    Ref<StoreScriptHandler> laterRef(later);
    // The copy is looked for only after a frame has run. From here on the raw pointer later must
    // not be used.
    engine->runFrames(1);
    EXPECT_FALSE(laterRef) << "the copy is gone";
    EXPECT_EQ(StoreScriptHandler::storeScript.get(), first);
    StoreScriptHandler::storeScript->AddRewardedCoins();
    EXPECT_EQ(keys::TotalCoinsEarned.get(), 300);
}

TEST_F(WalletTest, ButtonsReachTheWalletByOperationName) {
    StoreScriptHandler* w = makeWallet();
    // Operations are found by text, so renaming one breaks its callers without a compile error.
    // The total is 20 + 5 + 200 = 225, and the getter, called last, refreshes the shown figure.
    EXPECT_TRUE(w->call("setTotalEarnedCoins", Value(20)));
    EXPECT_TRUE(w->call("AddRandomCoins", Value(5)));
    EXPECT_TRUE(w->call("AddRewardedCoins"));
    EXPECT_TRUE(w->call("getTotalEarnedCoins"));
    EXPECT_EQ(w->shownTotalEarnedCoins(), 225);
}

TEST_F(WalletTest, ShippedPriceListLoads) {
    auto prices = loadGameData<StorePrices>("StorePrices");
    ASSERT_TRUE(prices);
    EXPECT_EQ(prices->rewardPerVideo, 200);
    ASSERT_EQ(prices->costOfProduct.size(), 4u) << "one price per tractor";
    EXPECT_EQ(prices->costOfProduct[0], 0) << "the first tractor is owned from the start";
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(prices->rewardPerLevels.empty());
    for (int reward : prices->rewardPerLevels) EXPECT_GT(reward, 0);
    for (int cost : prices->costOfProduct) EXPECT_GE(cost, 0);
}

TEST_F(WalletTest, WalletInSceneDataTakesTheNamedPriceList) {
    const auto assets = dir / "assets";
    std::filesystem::create_directories(assets / "data");
    std::filesystem::copy_file(std::filesystem::path(FURROW_ASSET_DIR) / "data/StorePrices.json",
                               assets / "data/StorePrices.json");
    writeFile(assets / "menu.json", R"({ "objects": [
        { "name": "StoreScript", "components": [ { "type": "StoreScriptHandler", "priceListAsset": "StorePrices" } ] },
        { "name": "Canvas" } ] })");
    // Has to come before the scene loads, because the wallet finds its price list by name in the
    // asset folder. TearDown points the folder back.
    Platform::setAssetFolder(assets);

    SceneLoader loader(*engine, assets.string());
    auto scene = engine->makeScene("MainMenu", 1);
    auto err = loader.loadScene("menu.json", *scene);
    ASSERT_FALSE(err) << *err;
    engine->switchScene(std::move(scene));

    // Comparing with a second load of the same list keeps this test valid when the shipped prices
    // change.
    auto shipped = loadGameData<StorePrices>("StorePrices");
    ASSERT_TRUE(shipped && StoreScriptHandler::storeScript);
    StoreScriptHandler& w = *StoreScriptHandler::storeScript;
    EXPECT_EQ(w.rewardPerVideo, shipped->rewardPerVideo);
    EXPECT_EQ(w.rewardPerLevels, shipped->rewardPerLevels);
    EXPECT_EQ(w.costOfProduct, shipped->costOfProduct);
    EXPECT_EQ(w.returnCostOfProduct(3), shipped->costOfProduct[3]);
}

TEST_F(WalletTest, MissingPriceListKeepsTheScenePrices) {
    LogCapture log;
    Object& o = engine->createObject("Dark");
    // Switched off before the component is added, so that the prices and the list name are in
    // place before activation makes the wallet look for the list.
    o.setActive(false);
    auto* w = o.addComponent<StoreScriptHandler>();
    w->costOfProduct = {0, 10};
    w->priceListAsset = "NoSuchPrices";
    o.setActive(true);
    EXPECT_EQ(StoreScriptHandler::storeScript.get(), w);
    EXPECT_EQ(w->costOfProduct, (std::vector<int>{0, 10}));
    EXPECT_FALSE(log.errors().empty());
}

TEST_F(WalletTest, RewardBoxTallyIsStoredAndApartFromTheWallet) {
    EXPECT_EQ(GameData::Coins(), 0);
    EXPECT_EQ(GameData::Gems(), 0);
    GameData::setCoins(GameData::Coins() + 150);
    GameData::setGems(GameData::Gems() + 2);
    EXPECT_EQ(keys::totalCoins.get(), 150);
    EXPECT_EQ(keys::Gems.get(), 2);
    EXPECT_EQ(keys::TotalCoinsEarned.get(), 0);
    // restartApp also unloads GameData, so the figures below are loaded from the store again and
    // not left over in memory.
    restartApp();
    EXPECT_EQ(GameData::Coins(), 150);
    EXPECT_EQ(GameData::Gems(), 2);
}

// The tally is read once, on first use: a later change of the stored key by
// anything but GameData does not reach it.
TEST_F(WalletTest, RewardBoxTallyIsLoadedOnceOnFirstUse) {
    keys::totalCoins.set(40);
    EXPECT_EQ(GameData::Coins(), 40);
    keys::totalCoins.set(999);
    // Coins and gems are loaded together: the first Coins() call has already fixed the gems at 0,
    // although Gems() has not been asked yet.
    keys::Gems.set(7);
    EXPECT_EQ(GameData::Coins(), 40);
    EXPECT_EQ(GameData::Gems(), 0);
    // Setting the tally writes over the 999, so a change made to the key behind GameData's back is
    // lost.
    GameData::setCoins(45);
    EXPECT_EQ(keys::totalCoins.get(), 45);
}

// One check-and-take: the price goes when the balance holds it, and nothing
// goes otherwise.
TEST_F(WalletTest, SpendTakesThePriceOnlyWhenTheBalanceHoldsIt) {
    StoreScriptHandler* w = makeWallet();
    w->setTotalEarnedCoins(5000);
    EXPECT_TRUE(w->spend(5000)) << "a price equal to the balance is affordable";
    EXPECT_EQ(w->getTotalEarnedCoins(), 0);
    EXPECT_EQ(w->shownTotalEarnedCoins(), 0);
    EXPECT_FALSE(w->spend(1));
    EXPECT_TRUE(w->spend(0));
    w->AddRandomCoins(300);
    LogCapture log;
    EXPECT_FALSE(w->spend(-100)) << "a negative price would pay the buyer";
    EXPECT_FALSE(log.errors().empty());
    EXPECT_FALSE(w->spend(301));
    EXPECT_EQ(w->getTotalEarnedCoins(), 300);
    restartApp();
    EXPECT_EQ(keys::TotalCoinsEarned.get(), 300);
}

// The balance is read in the store as the price is taken, never from a copy
// this run read earlier: another copy of the game that spent meanwhile (the
// folder lock normally stops it) is not undone, and its earnings are not
// wiped by "balance - price" from a stale figure.
TEST_F(WalletTest, SpendChargesTheStoredBalanceNotAnEarlierCopy) {
    StoreScriptHandler* w = makeWallet();
    w->setTotalEarnedCoins(5000);
    EXPECT_EQ(w->getTotalEarnedCoins(), 5000);  // what this copy's screen shows
    {
        SettingsStore otherCopy(storeFile());
        ASSERT_EQ(otherCopy.takeInt("TotalCoinsEarned", 4000, keys::TotalCoinsEarned.rule()), 1000);
    }
    EXPECT_FALSE(w->spend(5000)) << "only 1000 are left in the store";
    EXPECT_TRUE(w->spend(600));
    restartApp();
    EXPECT_EQ(keys::TotalCoinsEarned.get(), 400);
}

// A stored balance the wallet cannot take as coins reads as 0 with one line,
// and the next payment starts from 0 instead of building on it (past 32
// bits, one level's reward used to turn it into 2147483647); the row itself
// is kept in the quarantine table for a look by hand.
struct RefusedBalance {
    const char* name;
    const char* sql;  // the value another program wrote
};
void PrintTo(const RefusedBalance& c, std::ostream* os) { *os << c.name; }

class WalletRefusedBalance : public WalletTest, public ::testing::WithParamInterface<RefusedBalance> {};

TEST_P(WalletRefusedBalance, ReadsAsZeroOnceAndTheNextPaymentStartsFromZero) {
    StoreScriptHandler* w = makeWallet();
    w->setTotalEarnedCoins(700);
    engine.reset();  // closed; another program changes the row before the next start
    ASSERT_EQ(sqlRun(storeFile(), GetParam().sql), "");
    restartApp();
    LogCapture log;
    w = makeWallet();
    EXPECT_EQ(w->getTotalEarnedCoins(), 0);
    EXPECT_EQ(w->getTotalEarnedCoins(), 0);
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u) << "one line, not one per read";
    EXPECT_NE(errors[0].find("TotalCoinsEarned"), std::string::npos) << errors[0];
    w->AddRandomCoins(100);
    EXPECT_EQ(w->getTotalEarnedCoins(), 100);
    EXPECT_FALSE(w->spend(101));
    restartApp();
    EXPECT_EQ(keys::TotalCoinsEarned.get(), 100);
    EXPECT_NE(sqlRows(storeFile(), "SELECT count(*) FROM settings_quarantine WHERE key = 'TotalCoinsEarned'"), "0\n")
        << "the refused row is kept aside";
}

INSTANTIATE_TEST_SUITE_P(
    Values, WalletRefusedBalance,
    ::testing::Values(RefusedBalance{"Text", "UPDATE settings SET kind = 2, value = '12' WHERE key = 'TotalCoinsEarned'"},
                      RefusedBalance{"Float", "UPDATE settings SET kind = 1, value = 12.5 WHERE key = 'TotalCoinsEarned'"},
                      RefusedBalance{"Negative", "UPDATE settings SET value = -4000 WHERE key = 'TotalCoinsEarned'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace furrow::test
