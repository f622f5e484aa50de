// Every coin label listens to the wallet: coins paid by anybody (a reward
// box, a spin wheel, a video) show at once, and a screen that is gone is
// never called. The four free-coins offers are one offer.
#include "game/state/StoreScriptHandler.h"
#include "tests/frontend/FrontEndFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

// One row of the test below: the scene to load and the full path of the text that shows the
// balance there.
struct LabelCase {
    const char* scene;
    const char* label;
};

TEST_F(FrontEndTest, EveryMenuCoinLabelShowsCoinsPaidFromElsewhere) {
    const LabelCase cases[] = {
        {"MainMenu", "/MenuUI/Main/Safe/CoinsCounter/Value"},
        {"Selection", "/SelectionUI/TopBar/Safe/CoinsCounter/Value"},
        {"Store", "/StoreUI/Main/Safe/CoinsCounter/Value"},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.scene);
        // Written before the scene loads, so the first check covers what a label reads when it
        // opens. It also undoes the 7 that the previous row leaves in the wallet.
        game::keys::TotalCoinsEarned.set(100);
        open(c.scene);
        EXPECT_EQ(text(c.label), "100");
        // Despite its name the call pays exactly the amount passed: 100 + 40 must read 140.
        wallet().AddRandomCoins(40);
        EXPECT_EQ(text(c.label), "140") << "shown without a refresh call";
        wallet().setTotalEarnedCoins(7);
        EXPECT_EQ(text(c.label), "7");
    }
}

TEST_F(FrontEndTest, AScreenThatIsGoneIsNoLongerALabel) {
    open("MainMenu");
    // An exact count matters here: a label that stayed subscribed after its scene was unloaded
    // would make this 2 once Selection has opened.
    EXPECT_EQ(wallet().balanceChanged.listenerCount(), 1u);
    open("Selection");
    EXPECT_EQ(wallet().balanceChanged.listenerCount(), 1u) << "the main menu's label went with its scene";
    wallet().AddRandomCoins(5);
    EXPECT_EQ(text("/SelectionUI/TopBar/Safe/CoinsCounter/Value"), std::to_string(wallet().getTotalEarnedCoins()));
}

TEST_F(GameplayTest, TheCoinBarShowsPaymentsButLetsACheckpointCountUp) {
    startLevel(0);
    closeInstruction();
    const std::string bar = "/UI/TopBar/CoinsBar/Value";
    const int start = wallet().getTotalEarnedCoins();
    // A plain payment must reach the bar at once, so no time passes before it is read.
    wallet().AddRandomCoins(40);
    EXPECT_EQ(text(bar), std::to_string(start + 40));
    gm().delayedCoinAdder(15);
    // The wallet held start + 40 before the checkpoint. After 1.85 s the bar may be one coin above
    // that at most; by 2.85 s it must have reached start + 40 + 15, and the last wait shows that
    // it does not count past it.
    advance(1.85);
    EXPECT_LE(std::stoi(text(bar)), start + 41) << "the bar counts up from the old balance";
    advance(1.0);
    EXPECT_EQ(text(bar), std::to_string(start + 55));
    advance(2.1);
    EXPECT_EQ(text(bar), std::to_string(start + 55));
}

struct OfferCase {
    const char* scene;  // empty: the level's result screens
    const char* call;   // the offer, then its reward
    const char* text;
    game::BannersHandling banners;
    const char* panel;  // closed by the reward; empty when the screen has none
};

TEST_F(FrontEndTest, EveryFreeCoinsOfferAsksTheSameAndPaysOneVideo) {
    using game::BannersHandling;
    const OfferCase cases[] = {
        {"MainMenu", "/Menu MainMenu_Manager", "You Got 200 Coins", BannersHandling::SimpleBannerShowAfterAd,
         "/MenuUI/Panels/FreeCoinsPanel"},
        {"Selection", "/Selection ModeSelection_Handler", "You Got 200 Coins", BannersHandling::SimpleBannerShowAfterAd, ""},
        {"Store", "/Store SelectionStoreHandler", "You Got 200 Coins", BannersHandling::SimpleBannerShowAfterAd, ""},
        {"", "/Game LevelResults", "YOU GOT 200 COINS", BannersHandling::None, ""},
    };
    // Created once, ahead of the loop, because the ad manager survives scene loads. Its request
    // list therefore grows from row to row, and each row compares it with the size noted in
    // `asked`.
    TestAds& ads = withAds();
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.call);
        if (*c.scene) open(c.scene);
        else startLevel(0);
        const std::string target = c.call;
        // The first space divides the entry: "/Menu MainMenu_Manager" gives the path "/Menu" and
        // the type "MainMenu_Manager", and the script line becomes "call /Menu
        // MainMenu_Manager.ShowCoinsRewardVideo".
        const std::string path = target.substr(0, target.find(' '));
        const std::string type = target.substr(target.find(' ') + 1);
        // The panel is opened first so that finding it closed at the end is the reward's doing.
        if (*c.panel) run("call " + path + " " + type + ".FreeCOINS_Panel_Status true");
        const int before = wallet().getTotalEarnedCoins();
        const size_t asked = ads.requests.size();
        run("call " + path + " " + type + (*c.scene ? ".ShowCoinsRewardVideo" : ".ShowRewardedCoinsVideo"));
        // Has to stop the test on failure, since back() on an empty list is undefined.
        ASSERT_EQ(ads.requests.size(), asked + 1);
        EXPECT_EQ(ads.requests.back().what, "rewarded");
        EXPECT_EQ(ads.requests.back().text, c.text);
        EXPECT_EQ(ads.requests.back().banners, c.banners);
        EXPECT_EQ(wallet().getTotalEarnedCoins(), before) << "nothing before the video";
        EXPECT_TRUE(ads.watchVideo());
        EXPECT_EQ(wallet().getTotalEarnedCoins(), before + 200);
        if (*c.panel) {
            EXPECT_FALSE(active(c.panel));
        }
    }
}

}  // namespace
