// The request gate every full-screen request passes first: no network, an
// SDK that is not up yet, then the banners, the banner code and the panel.
#include "tests/ads/AdsFixture.h"

namespace furrow::test {

// Sends full-screen ad requests through the manager of the running game and judges them by what
// follows: the loading panel, the failure popup, the clock's speed and the list of requests the
// network was sent. Refused requests are checked by comparing the length of that list before and
// after. Waits are given in real seconds, because a passed request brings the game's speed down to
// 0.
TEST_F(AdsTest, WithoutNetworkOnlyTheFailurePopupShowsAndTheClockComesBackAsItWas) {
    const auto loadsBefore = network().sent().size();
    // Held to the end of the test, so the final speed check must find this 0.01 and neither the 0
    // of an ad nor the normal 1.
    auto pause = engine().clock().hold(ClockHold::Pause, 0.01f);
    Platform::overrideNetwork(NetworkReachability::NotReachable);
    manager().ShowRewardedAds(reward(), "You Got 200 Coins", game::BannersHandling::SimpleBannerShowAfterAd);
    EXPECT_TRUE(active(frame().RewardFailedCanvas));
    EXPECT_EQ(game::textOf(frame()._rewardFailText), "Please Check Internet Connection !");
    // A passed request raises its panel after about 0.1 s, so by 0.5 s a panel that was merely
    // late would show.
    advanceReal(0.5);
    EXPECT_FALSE(panelUp()) << "no loading panel without a network";
    EXPECT_EQ(network().sent().size(), loadsBefore) << "the format is not asked";
    advanceReal(3.0);
    EXPECT_FALSE(active(frame().RewardFailedCanvas));
    EXPECT_FLOAT_EQ(speed(), 0.01f) << "the pause the player was in is still there";
    EXPECT_EQ(payee().paid, 0);
}

TEST_F(AdsTest, ARequestBeforeTheSdkIsUpIsDroppedAndStartsItAgain) {
    // Puts the gate back in the state before initialisation without restarting the game.
    part<game::AdSettings>().IsAdsIntitialized = false;
    const auto loadsBefore = network().sent().size();
    manager().ShowInterstital_2_Ads(game::BannersHandling::SimpleBannerShowAfterAd);
    manager().ShowRewardedAds(reward(), "x", game::BannersHandling::None);
    advanceReal(0.3);
    EXPECT_FALSE(panelUp());
    EXPECT_EQ(network().sent().size(), loadsBefore) << "nothing is queued or sent";
    advanceReal(1.0);
    EXPECT_TRUE(manager().IsAdsIntitialized()) << "the new initialisation answered";
    manager().ShowRewardedAds(reward(), "x", game::BannersHandling::None);
    advanceReal(0.2);
    EXPECT_TRUE(panelUp());
    // One more than at the start: the request just made. A dropped request that had been kept and
    // replayed would push the count higher.
    EXPECT_EQ(network().sent().size(), loadsBefore + 1);
}

TEST_F(AdsTest, APassedRequestHidesTheBannersAndRaisesThePanelATenthOfASecondLater) {
    manager().ShowSimpleBannerAds();
    advanceReal(0.2);
    // Without a banner on screen here, finding none later would prove nothing.
    ASSERT_FALSE(network().bannersOnScreen().empty());
    manager().ShowRewardedAds(reward(), "x", game::BannersHandling::SimpleBannerShowAfterAd);
    // The banner choice is stored within the call itself, before any time passes.
    EXPECT_EQ(frame().handleBanner, 1);
    // At 0.05 s the banners are already gone but the panel is not yet due; the next step brings
    // the total to 0.15 s.
    advanceReal(0.05);
    EXPECT_TRUE(network().bannersOnScreen().empty());
    EXPECT_FALSE(panelUp());
    advanceReal(0.1);
    EXPECT_TRUE(panelUp());
    EXPECT_FLOAT_EQ(speed(), 0.0f);
    EXPECT_FLOAT_EQ(volume(), 0.0f);
    const auto& last = network().sent().back();
    EXPECT_EQ(last.request.extra("IABUSPrivacy_String"), std::optional<std::string>("IAB_STRING"));
}

TEST_F(AdsTest, InterstitialsWaitForAPlayedLevelAndComeAtMostOnceIn90Seconds) {
    manager().ShowInterstital_2_Ads(game::BannersHandling::None);
    advanceReal(0.3);
    EXPECT_FALSE(panelUp()) << "no level has been played yet";
    game::keys::LevelsPlayed.set(1);
    manager().ShowInterstital_2_Ads(game::BannersHandling::None);
    run("until 5 expect exists /HouseAd");
    closeAd();
    // Refused because of the ad shown through the other interstitial call, so the two calls share
    // one limit.
    manager().ShowInterstital_3_Ads(game::BannersHandling::None);
    advanceReal(0.3);
    EXPECT_FALSE(panelUp()) << "one came less than 90 s ago";
    // With the 0.3 s already waited this is 90.3 s after the first ad was closed, past the limit
    // whether it counts from showing or from closing.
    advanceReal(90.0);
    manager().ShowInterstital_3_Ads(game::BannersHandling::None);
    run("until 5 expect exists /HouseAd");
}

}  // namespace furrow::test
