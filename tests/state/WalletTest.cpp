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
#include "game/state/StoreScriptHandler.h"
#include "tests/platform/LogCapture.h"
#include "tests/state/StateFixture.h"

namespace furrow::test {
namespace {

using namespace furrow::game;

class WalletTest : public StateTest {
protected:
    StoreScriptHandler* makeWallet(const std::string& name = "StoreScript") {
        auto* w = engine->createObject(name).addComponent<StoreScriptHandler>();
        w->rewardPerLevels = {100, 130, 250};
        w->costOfProduct = {0, 1000, 5000, 9000};
        return w;
    }
};

TEST_F(WalletTest, EmptyStoreReadsZeroAndTheLiveWalletIsTheFirst) {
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
    auto secondCopy = std::make_shared<SettingsStore>(storeFile());  // opened before either adds
    w->AddRandomCoins(100);
    engine->setService<SettingsStore>(secondCopy);  // the same wallet code, now in the second copy
    w->AddRandomCoins(100);
    restartApp();
    EXPECT_EQ(keys::TotalCoinsEarned.get(), 200);
}

TEST_F(WalletTest, RewardedVideoAddsExactlyItsAmount) {
    StoreScriptHandler* w = makeWallet();
    w->setTotalEarnedCoins(40);
    w->AddRewardedCoins();
    EXPECT_EQ(w->getTotalEarnedCoins(), 240);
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

TEST_F(WalletTest, AddingWritesTheStoreAtOnceAndLeavesTheShownFigure) {
    StoreScriptHandler* w = makeWallet();
    w->setTotalEarnedCoins(10);
    w->AddRandomCoins(15);
    EXPECT_EQ(keys::TotalCoinsEarned.get(), 25) << "written at once";
    EXPECT_EQ(w->shownTotalEarnedCoins(), 10) << "adding does not refresh the shown figure";
    EXPECT_EQ(w->getTotalEarnedCoins(), 25);
    EXPECT_EQ(w->shownTotalEarnedCoins(), 25);

    // Another screen changing the store is seen on the next read: no caching.
    store().setInt("TotalCoinsEarned", 77);
    EXPECT_EQ(w->getTotalEarnedCoins(), 77);
}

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
    for (int level : {-1, 3, 500}) EXPECT_EQ(w->getRewardOfLevel(level), 0) << level;
    for (int tractor : {-1, 4}) {
        EXPECT_EQ(w->returnCostOfProduct(tractor), 0) << tractor;
        EXPECT_FALSE(w->buyCurrentProduct(tractor)) << tractor;
    }
    EXPECT_EQ(log.errors().size(), 7u) << "each one is reported";
    EXPECT_EQ(w->getTotalEarnedCoins(), 1'000'000);
}

TEST_F(WalletTest, HugeBalancesSaturateInsteadOfWrapping) {
    StoreScriptHandler* w = makeWallet();
    w->setTotalEarnedCoins(std::numeric_limits<int>::max() - 10);
    w->AddRandomCoins(100);
    EXPECT_EQ(w->getTotalEarnedCoins(), std::numeric_limits<int>::max());
    w->setTotalEarnedCoins(-50);  // the setter stores what it is given
    EXPECT_EQ(w->getTotalEarnedCoins(), -50);
    w->AddRandomCoins(std::numeric_limits<int>::min());
    EXPECT_EQ(w->getTotalEarnedCoins(), std::numeric_limits<int>::min());
}

TEST_F(WalletTest, FirstRunGrantPaysOncePerInstall) {
    StoreScriptHandler* w = makeWallet();
    w->firstTimeComing(500);
    EXPECT_EQ(w->getTotalEarnedCoins(), 500);
    EXPECT_EQ(keys::FirstTimeComing_1.get(), 1);
    w->AddRandomCoins(-100);
    w->firstTimeComing(500);
    EXPECT_EQ(w->getTotalEarnedCoins(), 400);

    restartApp();
    StoreScriptHandler* again = makeWallet();
    again->firstTimeComing(900);
    EXPECT_EQ(again->getTotalEarnedCoins(), 400);
}

TEST_F(WalletTest, LateFirstRunGrantKeepsCoinsEarnedBeforeIt) {
    StoreScriptHandler* w = makeWallet();
    w->AddRandomCoins(130);  // a level paid before the grant was made
    w->firstTimeComing(500);
    EXPECT_EQ(w->getTotalEarnedCoins(), 630);
}

TEST_F(WalletTest, LaterCopyRemovesItselfAndTheFirstKeepsItsPrices) {
    StoreScriptHandler* first = makeWallet("MenuWallet");
    first->rewardPerVideo = 300;
    Ref<StoreScriptHandler> firstRef(first);

    engine->switchScene(engine->makeScene("Store", 3));
    ASSERT_TRUE(firstRef) << "the wallet survives scene loads";
    EXPECT_EQ(first->object().scene(), &engine->keptScene());

    Object& laterObject = engine->createObject("StoreWallet");
    auto* later = laterObject.addComponent<StoreScriptHandler>();
    later->rewardPerVideo = 5;
    Ref<StoreScriptHandler> laterRef(later);
    engine->runFrames(1);
    EXPECT_FALSE(laterRef) << "the copy is gone";
    EXPECT_EQ(StoreScriptHandler::storeScript.get(), first);
    StoreScriptHandler::storeScript->AddRewardedCoins();
    EXPECT_EQ(keys::TotalCoinsEarned.get(), 300);
}

TEST_F(WalletTest, ButtonsReachTheWalletByOperationName) {
    StoreScriptHandler* w = makeWallet();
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
    Platform::setAssetFolder(assets);

    SceneLoader loader(*engine, assets.string());
    auto scene = engine->makeScene("MainMenu", 1);
    auto err = loader.loadScene("menu.json", *scene);
    ASSERT_FALSE(err) << *err;
    engine->switchScene(std::move(scene));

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
    keys::Gems.set(7);
    EXPECT_EQ(GameData::Coins(), 40);
    EXPECT_EQ(GameData::Gems(), 0);
    GameData::setCoins(45);
    EXPECT_EQ(keys::totalCoins.get(), 45);
}

}  // namespace
}  // namespace furrow::test
