// The main menu: the wallet's balance, its panels and the back key, the
// music switch, the links and the free-coins video.
#include "engine/audio/AudioSource.h"
#include "game/state/PrefKeys.h"
#include "game/state/StoreScriptHandler.h"
#include "tests/frontend/FrontEndFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

const std::string kMain = "/MenuUI/Main/Safe";
const std::string kPanels = "/MenuUI/Panels";

TEST_F(FrontEndTest, TheBackKeyClosesTheTopPanelThenAsksBeforeLeaving) {
    open("MainMenu");
    run("click " + kMain + "/SettingsButton");
    ASSERT_TRUE(active(kPanels + "/SettingsPanel"));
    run("key Escape");
    EXPECT_FALSE(active(kPanels + "/SettingsPanel")) << "the top panel closes first";
    EXPECT_FALSE(active(kPanels + "/ExitPanel"));
    run("key Escape");
    EXPECT_TRUE(active(kPanels + "/ExitPanel")) << "then the exit question";
    run("key Escape");
    EXPECT_FALSE(active(kPanels + "/ExitPanel")) << "the back key answers it with no";
    EXPECT_FALSE(Platform::quitRequested());
    run("key Escape\nclick " + kPanels + "/ExitPanel/Safe/Window/YesButton");
    EXPECT_TRUE(Platform::quitRequested());
}

// PLAY raises the loading panel; its bar leads to mode selection in about
// 2.5 s, once, however often PLAY is pressed meanwhile.
TEST_F(FrontEndTest, PlayLoadsModeSelectionOnceAfterTheBar) {
    open("MainMenu");
    const auto start = switches();
    run("click " + kMain + "/PlayButton");
    EXPECT_TRUE(active("/MenuUI/LoadingPanel"));
    run("call /Menu MainMenu_Manager.Play");
    advance(2.2);
    EXPECT_EQ(scene(), "MainMenu");
    advance(0.5);
    EXPECT_EQ(scene(), "Selection");
    EXPECT_EQ(switches(), start + 1);
}

// The reward panels open and close safely; the spin wheel and the reward box
// take the menu's place while they are up.
TEST_F(FrontEndTest, TheRewardEntryPointsOpenPanelsThatCloseAgain) {
    open("MainMenu");
    struct Case {
        const char* button;
        const char* panel;
        bool hidesMenu;
    } cases[] = {{"SpinButton", "SpinWheelPanel", true}, {"RewardBoxButton", "RewardBoxPanel", true},
                 {"DailyButton", "DailyRewardsPanel", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        run("click " + kMain + "/" + c.button);
        EXPECT_TRUE(active(kPanels + "/" + c.panel));
        EXPECT_EQ(active("/MenuUI/Main"), !c.hidesMenu);
        run("click " + kPanels + "/" + c.panel + "/Safe/Window/CloseButton");
        EXPECT_FALSE(active(kPanels + "/" + c.panel));
        EXPECT_TRUE(active("/MenuUI/Main"));
    }
}

// The switch shows what the player hears, also in a menu opened after the
// sound was switched off (the master volume outlives the menu).
TEST_F(FrontEndTest, TheMusicSwitchFollowsTheMasterVolumeAcrossMenus) {
    open("MainMenu");
    EXPECT_TRUE(active(kMain + "/SoundButton/On"));
    run("click " + kMain + "/SoundButton");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_TRUE(active(kMain + "/SoundButton/Off"));
    open("MainMenu");
    EXPECT_TRUE(active(kMain + "/SoundButton/Off")) << "a new menu does not claim the sound is on";
    run("click " + kMain + "/SoundButton");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_TRUE(active(kMain + "/SoundButton/On"));
}

// An advert mutes the game while it is fetched and gives back only its own
// mute: a player who switched sound off stays in silence after a video.
TEST_F(FrontEndTest, SoundOffInTheMenuStaysOffAfterAVideo) {
    TestAds& ads = withAds();
    open("MainMenu");
    run("click " + kMain + "/SoundButton");
    ads.coverGame();
    EXPECT_FLOAT_EQ(engine().clock().speed(), 0.0f);
    ads.uncoverGame();
    EXPECT_FLOAT_EQ(engine().clock().speed(), 1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f) << "the video does not switch the sound back on";
    EXPECT_TRUE(active(kMain + "/SoundButton/Off"));
    run("click " + kMain + "/SoundButton");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    ads.coverGame();
    run("click " + kMain + "/SoundButton\nclick " + kMain + "/SoundButton");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f) << "switching sound on does not unmute an advert";
    ads.uncoverGame();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(FrontEndTest, TheLinksGoThroughThePlatformOpener) {
    open("MainMenu");
    const size_t before = Platform::openedUrls().size();
    run("click " + kMain + "/RateButton\nclick " + kMain + "/MoreGamesButton\nclick " + kMain +
        "/SettingsButton\nclick " + kPanels + "/SettingsPanel/Safe/Window/PrivacyButton");
    const auto& opened = Platform::openedUrls();
    ASSERT_EQ(opened.size(), before + 3);
    EXPECT_EQ(opened[before], "https://play.google.com/store/apps/details?id=" + std::string(Platform::kAppId));
    EXPECT_EQ(opened[before + 1].rfind("https://", 0), 0u);
    EXPECT_EQ(opened[before + 2].rfind("https://", 0), 0u);
}

// Without an ad manager the offer is not on screen; with one the video is
// asked for and only a watched video pays, through the wallet.
TEST_F(FrontEndTest, FreeCoinsAreOfferedOnlyWithAnAdManagerAndPaidOnlyForAWatchedVideo) {
    game::keys::TotalCoinsEarned.set(50);
    open("MainMenu");
    EXPECT_EQ(text(kMain + "/CoinsCounter/Value"), "50");
    EXPECT_FALSE(active(kMain + "/FreeCoinsButton"));
    TestAds& ads = withAds();
    open("MainMenu");
    ASSERT_TRUE(active(kMain + "/FreeCoinsButton"));
    run("click " + kMain + "/FreeCoinsButton\nclick " + kPanels + "/FreeCoinsPanel/Safe/Window/WatchButton");
    ASSERT_FALSE(ads.requests.empty());
    EXPECT_EQ(ads.requests.back().what, "rewarded");
    EXPECT_EQ(ads.requests.back().text, "You Got 200 Coins");
    EXPECT_EQ(ads.requests.back().banners, game::BannersHandling::SimpleBannerShowAfterAd);
    EXPECT_EQ(game::keys::TotalCoinsEarned.get(), 50) << "nothing before the video is watched";
    EXPECT_TRUE(active(kPanels + "/FreeCoinsPanel"));
    EXPECT_TRUE(ads.watchVideo());
    EXPECT_EQ(game::keys::TotalCoinsEarned.get(), 250);
    EXPECT_EQ(text(kMain + "/CoinsCounter/Value"), "250");
    EXPECT_FALSE(active(kPanels + "/FreeCoinsPanel"));
}

// The shop: opened by the "+" beside the coins and closed by its button or
// the back key; its tractors row leads on as PLAY does, and its free-coins
// row (only with an ad manager) pays for a watched video.
TEST_F(FrontEndTest, TheShopPanelOpensFromTheCoinsAndItsOffersWork) {
    const std::string shop = kPanels + "/ShopPanel";
    open("MainMenu");
    EXPECT_FALSE(active(shop));
    run("click " + kMain + "/ShopButton");
    ASSERT_TRUE(active(shop));
    EXPECT_TRUE(active(shop + "/Safe/Window/Tractors/GarageButton"));
    EXPECT_FALSE(active(shop + "/Safe/Window/FreeCoins")) << "no video offer without an ad manager";
    run("click " + shop + "/Safe/Window/Top/CloseButton");
    EXPECT_FALSE(active(shop));
    run("click " + kMain + "/ShopButton\nkey Escape");
    EXPECT_FALSE(active(shop)) << "the back key closes the shop first";
    EXPECT_FALSE(active(kPanels + "/ExitPanel"));

    game::keys::TotalCoinsEarned.set(10);
    TestAds& ads = withAds();
    open("MainMenu");
    run("click " + kMain + "/ShopButton\nclick " + shop + "/Safe/Window/FreeCoins/WatchButton");
    ASSERT_FALSE(ads.requests.empty());
    EXPECT_EQ(ads.requests.back().text, "You Got 200 Coins");
    EXPECT_TRUE(ads.watchVideo());
    EXPECT_EQ(game::keys::TotalCoinsEarned.get(), 210);
    EXPECT_EQ(text(kMain + "/CoinsCounter/Value"), "210");

    const auto start = switches();
    run("click " + shop + "/Safe/Window/Tractors/GarageButton");
    EXPECT_TRUE(active("/MenuUI/LoadingPanel"));
    run("until 4 expect scene Selection");
    EXPECT_EQ(switches(), start + 1);
}

}  // namespace
