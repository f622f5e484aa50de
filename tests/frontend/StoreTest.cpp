// The vehicle store: tractor 0 always owned, browsing, buying with enough
// and too few coins, the video unlock, choosing the tractor to drive.
#include "engine/scene/SceneLoader.h"
#include "game/frontend/SelectionStoreHandler.h"
#include "game/state/PrefKeys.h"
#include "kits/vehicle/VehicleController.h"
#include "tests/frontend/FrontEndFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

// Works the Store scene through its buttons, and through direct calls to SelectionStoreHandler
// where a button is hidden, then compares the screen with the ownership and coin keys. One index
// ties everything together: UnlockedPlayer(i), Tractor i on the turntable, entry i of AllBusses
// and the model tractor_i mean the same tractor. Balances and ownership are stored before open().
// Two clocks matter: the pop-up is timed with advance(), the switch to the level with
// advanceReal() while the game clock stands still.
const std::string kUi = "/StoreUI/Main/Safe";

class StoreTest : public FrontEndTest {
public:
    // Looks the handler up on each call, so no reference is kept across a scene change; the Store
    // scene has to be open.
    game::SelectionStoreHandler& shop() { return *engine().findComponent<game::SelectionStoreHandler>(); }
    // Clicks the right arrow once per step; from tractor 0, browse(2) ends on tractor 2, and a
    // step past tractor 3 returns to 0.
    void browse(int steps) {
        for (int i = 0; i < steps; ++i) run("click " + kUi + "/RightArrow");
    }
};

TEST_F(StoreTest, TractorZeroIsAlwaysOwnedAndBrowsingWrapsBothWays) {
    // Stored as not owned on purpose, so the 1 read back below can only come from opening the
    // store.
    game::keys::UnlockedPlayer(0).set(0);
    open("Store");
    EXPECT_EQ(game::keys::UnlockedPlayer(0).get(), 1);
    EXPECT_TRUE(active(kUi + "/SelectButton"));
    EXPECT_FALSE(active(kUi + "/BuyButton"));
    EXPECT_FALSE(active(kUi + "/LockBadge"));
    EXPECT_TRUE(active("/World/Turntable/Tractor0"));
    run("click " + kUi + "/LeftArrow");
    EXPECT_EQ(shop().currentSelected, 3) << "left of the first is the last";
    EXPECT_TRUE(active("/World/Turntable/Tractor3"));
    EXPECT_FALSE(active("/World/Turntable/Tractor0"));
    browse(1);
    EXPECT_EQ(shop().currentSelected, 0) << "right of the last is the first";
    browse(1);
    EXPECT_EQ(text(kUi + "/Board/Header/Name"), "GREEN WORKER");
    EXPECT_EQ(text(kUi + "/Board/Speed/Percent"), "60 %");
    EXPECT_EQ(text(kUi + "/BuyButton/Price/Cost"), "5000");
    EXPECT_TRUE(active(kUi + "/LockBadge"));
    EXPECT_FALSE(active(kUi + "/SelectButton"));
}

// What the board shows is what the tractor drives like.
TEST_F(StoreTest, TheRatingsAreTheTractorsOwnDrivingValues) {
    open("Store");
    Object& holder = engine().createObject("Holder");
    // The parent is switched off before the tractors are built under it; only their component
    // values are read.
    holder.setActive(false);
    for (size_t i = 0; i < shop().AllBusses.size(); ++i) {
        SCOPED_TRACE(i);
        Object* tractor = runtime->loader().instantiate("tractor_" + std::to_string(i), &holder);
        ASSERT_NE(tractor, nullptr);
        auto* drive = tractor->getComponent<VehicleController>();
        ASSERT_NE(drive, nullptr);
        EXPECT_FLOAT_EQ(shop().AllBusses[i].speed, drive->speed);
        EXPECT_FLOAT_EQ(shop().AllBusses[i].brakes, drive->brakes);
        EXPECT_FLOAT_EQ(shop().AllBusses[i].sensitivity, drive->sensitivity);
    }
}

// A wallet on one side of the price and the result: 5000 buys the 5000-coin tractor and leaves 0,
// 4999 buys nothing and stays 4999.
struct BuyCase {
    const char* name;
    int balance;
    bool bought;
    int balanceAfter;
};

void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.name; }

class Buying : public StoreTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(Buying, TakesThePriceOnlyWhenTheWalletHoldsIt) {
    const BuyCase& c = GetParam();
    game::keys::TotalCoinsEarned.set(c.balance);
    withAds();
    open("Store");
    browse(1);  // the Green Worker, 5000 coins
    // Makes sure the video offer was there before the purchase, so that its absence afterwards is
    // the purchase's doing.
    ASSERT_TRUE(active(kUi + "/UnlockByAdButton"));
    run("click " + kUi + "/BuyButton");
    EXPECT_EQ(game::keys::TotalCoinsEarned.get(), c.balanceAfter);
    EXPECT_EQ(game::keys::UnlockedPlayer(1).get(), c.bought ? 1 : 0);
    EXPECT_EQ(text(kUi + "/CoinsCounter/Value"), std::to_string(c.balanceAfter));
    EXPECT_EQ(active(kUi + "/SelectButton"), c.bought);
    EXPECT_EQ(active(kUi + "/LockBadge"), !c.bought);
    EXPECT_EQ(active(kUi + "/UnlockByAdButton"), !c.bought) << "no video offer for a tractor already owned";
    EXPECT_EQ(active("/StoreUI/NotEnoughCoinsPanel"), !c.bought);
    // Checked at 2.9 s and again at 3.1 s; in the bought case the same lines show that the pop-up
    // never came up.
    advance(2.9);
    EXPECT_EQ(active("/StoreUI/NotEnoughCoinsPanel"), !c.bought);
    advance(0.2);
    EXPECT_FALSE(active("/StoreUI/NotEnoughCoinsPanel")) << "the pop-up closes by itself after 3 s";
}

INSTANTIATE_TEST_SUITE_P(Store, Buying,
                         ::testing::Values(BuyCase{"ExactlyThePrice", 5000, true, 0},
                                           BuyCase{"OneCoinShort", 4999, false, 4999}),
                         [](const auto& info) { return std::string(info.param.name); });

// The video pays the tractor it was asked for, even if the player browsed on.
TEST_F(StoreTest, AWatchedUnlockVideoOwnsTheTractorItWasAskedFor) {
    TestAds& ads = withAds();
    open("Store");
    browse(2);
    run("click " + kUi + "/UnlockByAdButton\nclick /StoreUI/UnlockPanel/Safe/Window/WatchButton");
    ASSERT_EQ(ads.requests.back().text, "You have successfully unlocked a new Bus");
    EXPECT_EQ(ads.requests.back().banners, game::BannersHandling::None);
    run("call /Store SelectionStoreHandler.leftRightState true");  // the store moved on meanwhile
    EXPECT_TRUE(ads.watchVideo());
    EXPECT_EQ(game::keys::UnlockedPlayer(2).get(), 1);
    // Tractor 3 comes after the one asked for, so a reward paid to whichever tractor is on show
    // would land there.
    EXPECT_EQ(game::keys::UnlockedPlayer(3).get(), 0);
    EXPECT_FALSE(active("/StoreUI/UnlockPanel"));
}

TEST_F(StoreTest, SelectStoresTheTractorAndOpensTheLevelAfterThreeSecondsOfRealTime) {
    game::keys::UnlockedPlayer(2).set(1);
    open("Store");
    browse(1);
    // Called directly because an unowned tractor has no select button on show; the handler must
    // refuse by itself.
    run("call /Store SelectionStoreHandler.selectedPlayer");
    EXPECT_TRUE(loggedError("tractor 1 is not owned"));
    // present() tells a key that was never written from one that holds 0, which would mean tractor
    // 0.
    EXPECT_FALSE(game::keys::currentSelectedPlayer.present());
    browse(1);
    run("click " + kUi + "/SelectButton");
    EXPECT_EQ(game::keys::currentSelectedPlayer.get(), 2);
    // Stops the game clock after the click, so only real time can finish the wait: still in the
    // store at 2.9 s, in the level at 3.1 s.
    engine().clock().setBaseSpeed(0.0f);
    advanceReal(2.9);
    EXPECT_EQ(scene(), "Store");
    advanceReal(0.2);
    EXPECT_EQ(scene(), "Gameplay");
}

}  // namespace
