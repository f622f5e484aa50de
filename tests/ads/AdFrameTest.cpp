// The frame around full-screen ads: the banner code once the panel comes
// down, the pop-ups on the real clock while the game clock stands still, and
// the clock and sound given back as they were.
#include "tests/ads/AdsFixture.h"

namespace furrow::test {

struct BannerCodeCase {
    int code;
    bool shownBefore;  // both kinds of banner showing when the ad starts
    bool simpleAfter;
    bool rectAfter;
    // GoogleTest calls this to name the case in its messages, in place of the struct's raw bytes.
    friend void PrintTo(const BannerCodeCase& c, std::ostream* os) { *os << "code " << c.code; }
};

class BannerCodeTest : public AdsTest, public ::testing::WithParamInterface<BannerCodeCase> {};

// Sets a code, raises and lowers the loading panel, then looks on both sides of the 0.05 s delay:
// unchanged at 0.02 s, applied by 0.07 s.
TEST_P(BannerCodeTest, TheCodeDecidesTheBannersOnceThePanelIsDown) {
    const BannerCodeCase c = GetParam();
    auto& simple = part<game::BannerScript>();
    auto& rect = part<game::RectBannerScript>();
    if (c.shownBefore) {
        simple.ShowSimpleBanner();
        rect.ShowRectBanner();
    }
    frame().handleBanner = c.code;
    frame().handleLoadingCanvas(true);
    frame().handleLoadingCanvas(false);
    advanceReal(0.02);
    EXPECT_EQ(simple.view(1)->shown(), c.shownBefore) << "nothing changes before 0.05 s";
    advanceReal(0.05);
    EXPECT_EQ(simple.view(1)->shown(), c.simpleAfter);
    EXPECT_EQ(simple.view(2)->shown(), c.simpleAfter);
    EXPECT_EQ(rect.view()->shown(), c.rectAfter);
    // The code is used up once applied, so it cannot act again after the next ad.
    EXPECT_EQ(frame().handleBanner, 0);
}

// Codes 1 to 3 start with the banners hidden and 4 to 6 with both showing, so each has something
// to change; 4, for one, takes down the simple banners and leaves the other. 0 and the unknown 9
// must change nothing.
INSTANTIATE_TEST_SUITE_P(Codes, BannerCodeTest,
                         ::testing::Values(BannerCodeCase{0, false, false, false}, BannerCodeCase{1, false, true, false},
                                           BannerCodeCase{2, false, false, true}, BannerCodeCase{3, false, true, true},
                                           BannerCodeCase{4, true, false, true}, BannerCodeCase{5, true, true, false},
                                           BannerCodeCase{6, true, false, false}, BannerCodeCase{9, true, true, true}),
                         [](const auto& info) { return "code_" + std::to_string(info.param.code); });

// A non-zero handleBanner is enough to mark an ad as in progress here; none has to run. No time
// passes between the calls, so the hide has to work at once.
TEST_F(AdsTest, BannerShowsWaitWhileAFullScreenAdIsInProgressAndHidesDoNot) {
    frame().handleBanner = 3;
    manager().ShowSimpleBannerAds();
    manager().ShowRectBannerAds();
    EXPECT_FALSE(part<game::BannerScript>().view(1)->shown());
    EXPECT_FALSE(part<game::RectBannerScript>().view()->shown());
    frame().handleBanner = 0;
    manager().ShowSimpleBannerAds();
    frame().handleBanner = 3;
    manager().HideAllBanners();
    EXPECT_FALSE(part<game::BannerScript>().view(1)->shown());
}

TEST_F(AdsTest, TheRewardPopupRunsOnTheRealClockAndGivesBackOnlyTheAdsHolds) {
    // Stands in for a paused menu with its sound off: the ad must return to these values, not to
    // full speed and volume.
    auto pause = engine().clock().hold(ClockHold::Pause, 0.01f);
    auto mute = AudioListener::hold(VolumeHold::SoundOff, 0.0f);
    const double gameBefore = engine().clock().time();
    manager().ShowRewardedAds(reward(), "You Got 200 Coins", game::BannersHandling::None);
    watchAd();
    EXPECT_EQ(payee().paid, 1);
    ASSERT_TRUE(active(frame().RewardCanvas));
    EXPECT_EQ(game::textOf(frame()._rewardText), "You Got 200 Coins");
    EXPECT_FLOAT_EQ(speed(), 0.0f) << "the game stays still until the pop-up has gone";
    // Still up at 2.9 s and gone by 3.1 s, which pins the pop-up to about three seconds.
    advanceReal(2.9);
    EXPECT_TRUE(active(frame().RewardCanvas));
    advanceReal(0.2);
    EXPECT_FALSE(active(frame().RewardCanvas));
    EXPECT_FLOAT_EQ(speed(), 0.01f) << "the pause the request came from";
    EXPECT_FLOAT_EQ(volume(), 0.0f) << "the menu's sound-off";
    // At a speed of 0.01, even nine real seconds would add only 0.09 s of game time.
    EXPECT_LT(engine().clock().time() - gameBefore, 0.1) << "the game barely moved behind the ad";
    pause.release();
    mute.release();
    // With the test's own holds released, anything below 1 would be a hold the ad had left behind.
    EXPECT_FLOAT_EQ(speed(), 1.0f);
    EXPECT_FLOAT_EQ(volume(), 1.0f);
}

TEST_F(AdsTest, TheFailurePopupLastsThreeRealSecondsWithTheGameClockStopped) {
    // No request is filled, which leads to the failure pop-up instead of an ad.
    run("ads fill 0");
    manager().ShowRewardedAds(reward(), "x", game::BannersHandling::None);
    advanceReal(0.8);
    ASSERT_TRUE(panelUp());
    EXPECT_FLOAT_EQ(speed(), 0.0f);
    // Stepping on until the pop-up is seen makes this the start of its three seconds, whatever
    // time the failed loading took.
    run("until 12 expect active /Ads/AdsUI/FailedPopup true");
    EXPECT_EQ(game::textOf(frame()._rewardFailText), "Ads Not Available");
    EXPECT_FALSE(panelUp());
    advanceReal(2.9);
    EXPECT_TRUE(active(frame().RewardFailedCanvas));
    EXPECT_FLOAT_EQ(speed(), 0.0f);
    advanceReal(0.2);
    EXPECT_FALSE(active(frame().RewardFailedCanvas));
    EXPECT_FLOAT_EQ(speed(), 1.0f);
    EXPECT_FLOAT_EQ(volume(), 1.0f);
    // A failed request must not pay the reward.
    EXPECT_EQ(payee().paid, 0);
}

}  // namespace furrow::test
