// The network's own screens: a house card closable after a short delay, a
// video that pays only at its end, waits while the network is down, and a
// tap on the ad that counts as a click.
#include "tests/ads/AdsFixture.h"

namespace furrow::test {

TEST_F(AdsTest, TheHouseCardOffersItsCloseButtonOnlyAfterTheDelay) {
    game::keys::LevelsPlayed.set(1);
    manager().ShowInterstital_2_Ads(game::BannersHandling::SimpleBannerShowAfterAd);
    run("until 5 expect exists /HouseAd");
    EXPECT_FALSE(screen()->closable());
    advanceReal(0.2);
    EXPECT_FALSE(panelUp()) << "the panel comes down once the ad is on screen";
    EXPECT_FLOAT_EQ(speed(), 0.0f) << "the game stands still behind the ad";
    EXPECT_FLOAT_EQ(volume(), 0.0f);
    // The card can be closed after 1 s. The waits add up to 0.8 s here, still too early, and to
    // 1.1 s after the next one.
    advanceReal(0.6);
    EXPECT_FALSE(screen()->closable());
    advanceReal(0.3);
    EXPECT_TRUE(screen()->closable());
    closeAd();
    EXPECT_FALSE(screen());
    EXPECT_FLOAT_EQ(speed(), 1.0f);
    EXPECT_FLOAT_EQ(volume(), 1.0f);
}

TEST_F(AdsTest, ATapOnTheAdIsAClick) {
    game::keys::LevelsPlayed.set(1);
    manager().ShowInterstital_2_Ads(game::BannersHandling::None);
    run("until 5 expect exists /HouseAd");
    run("ads tap-ad\nframes 2\nexpect log Interstitial ad was clicked.");
}

TEST_F(AdsTest, AVideoWaitsWhileTheNetworkIsDownAndPaysOnlyAtItsEnd) {
    manager().ShowRewardedAds(reward(), "x", game::BannersHandling::None);
    run("until 5 expect exists /RewardedVideo");
    // The 4 s video has played about 1 s when the network goes. Ten seconds offline must add
    // nothing, so 2.5 s more brings it to about 3.5 s, still unpaid, and the last second takes it
    // past the end.
    advanceReal(1.0);
    run("ads offline on");
    const double played = screen()->played();
    advanceReal(10.0);
    EXPECT_NEAR(screen()->played(), played, 0.05);
    EXPECT_TRUE(active(screen()->status)) << "the player is told why";
    EXPECT_TRUE(screen()->closable()) << "and can leave";
    EXPECT_EQ(payee().paid, 0);
    run("ads offline off");
    advanceReal(2.5);
    EXPECT_FALSE(screen()->watched());
    EXPECT_EQ(payee().paid, 0);
    advanceReal(1.0);
    EXPECT_TRUE(screen()->watched());
    // Paid while the ad is still on screen: the reward comes with the end of the video, not with
    // the closing of it.
    EXPECT_EQ(payee().paid, 1);
    EXPECT_EQ(game::textOf(screen()->countdown), "Reward granted");
}

TEST_F(AdsTest, LeavingTheQuestionOpenKeepsTheVideoGoing) {
    manager().ShowRewardedAds(reward(), "x", game::BannersHandling::None);
    run("until 5 expect exists /RewardedVideo");
    // Past the 1 s after which the ad can be closed but well short of the 4 s end, so the tap on
    // close brings up the question instead of ending the ad.
    advanceReal(1.2);
    run("ads tap-close");
    ASSERT_TRUE(screen()->asking());
    const double played = screen()->played();
    advanceReal(2.0);
    EXPECT_NEAR(screen()->played(), played, 0.05) << "the video waits for the answer";
    run("ads resume");
    // The ad is already up, so this passes its wait at once, plays the remaining part and closes
    // it. The earlier tap on close must not have cost the reward.
    watchAd();
    EXPECT_EQ(payee().paid, 1);
}

}  // namespace furrow::test
