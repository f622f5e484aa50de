// What each format does with its ads: the interstitial slots' flags, a
// rewarded video that pays once and only when watched, the rewarded
// interstitial's coins and the level-complete count-down's shared counter,
// and the app-open ad on coming back to the game.
#include "tests/ads/AdsFixture.h"

#include "game/ads/AppOpen.h"

namespace furrow::test {

TEST_F(AdsTest, ClosingOneSlotsInterstitialClearsEverySlotsLoadedFlag) {
    game::keys::LevelsPlayed.set(1);
    auto& slots = part<game::InterstitalScript>();
    // Slot 2 loads, but the network drops before it can show: it stays loaded.
    manager().ShowInterstital_2_Ads(game::BannersHandling::None);
    // The network takes 0.5 s to answer, so after 0.7 s the ad is loaded but not yet on screen.
    // Cutting the network sooner would leave nothing loaded, and cutting it later would let the ad
    // show. The next half second carries the slot past the moment it would have shown.
    advanceReal(0.7);
    Platform::overrideNetwork(NetworkReachability::NotReachable);
    advanceReal(0.5);
    Platform::overrideNetwork(NetworkReachability::ViaLocalArea);
    ASSERT_TRUE(slots.isLoaded(2));
    EXPECT_FALSE(screen());
    EXPECT_FALSE(panelUp()) << "the player is not left behind the panel";
    // Slot 1 goes through its whole course, load, show and close, while slot 2 still holds its ad.
    // The close is what resets both flags.
    manager().ShowInterstital_1_Ads(game::BannersHandling::None);
    run("until 5 expect exists /HouseAd");
    closeAd();
    EXPECT_FALSE(slots.isLoaded(1));
    EXPECT_FALSE(slots.isLoaded(2)) << "closing slot 1's ad clears slot 2's flag too";
    EXPECT_FALSE(panelUp());
}

TEST_F(AdsTest, ALoadedUnshownInterstitialShowsTwoSecondsAfterTheNextRequest) {
    game::keys::LevelsPlayed.set(1);
    manager().ShowInterstital_3_Ads(game::BannersHandling::None);
    advanceReal(0.7);
    Platform::overrideNetwork(NetworkReachability::NotReachable);
    advanceReal(0.5);
    Platform::overrideNetwork(NetworkReachability::ViaLocalArea);
    // Counted after the first load, so an equal count at the end proves that the second request
    // used the ad already held.
    const auto loads = network().sent().size();
    manager().ShowInterstital_3_Ads(game::BannersHandling::None);
    // 1.9 s and then 2.1 s after the request bracket the two-second wait from both sides.
    advanceReal(1.9);
    EXPECT_FALSE(screen());
    advanceReal(0.2);
    EXPECT_TRUE(screen());
    EXPECT_EQ(network().sent().size(), loads) << "the held ad, no new load";
}

TEST_F(AdsTest, AVideoPaysOnceEvenWhenTheNetworkReportsTheRewardTwice) {
    // The fault makes the network report one reward two times; the second report must end in the
    // log and not in a payment.
    run("ads reward-twice");
    manager().ShowRewardedAds(reward(), "You Got 200 Coins", game::BannersHandling::None);
    watchAd();
    EXPECT_EQ(payee().paid, 1);
    EXPECT_TRUE(loggedError("reported this video's reward again"));
}

TEST_F(AdsTest, AVideoLeftBeforeItsEndPaysNothingAndLeavesNoPanel) {
    manager().ShowRewardedAds(reward(), "x", game::BannersHandling::SimpleBannerShowAfterAd);
    run("until 5 expect exists /RewardedVideo");
    // The video runs 4 s but can be closed after 1 s, so this taps close before the end and
    // answers the question that follows with leave.
    closeAd();
    advanceReal(0.3);
    EXPECT_EQ(payee().paid, 0);
    EXPECT_FALSE(panelUp());
    EXPECT_FLOAT_EQ(speed(), 1.0f);
    EXPECT_FLOAT_EQ(volume(), 1.0f);
    EXPECT_TRUE(part<game::BannerScript>().view(1)->shown()) << "the banner code still applies";
}

TEST_F(AdsTest, AVideoClosedByTheNetworkEarlyPaysNothing) {
    run("ads close-early");
    manager().ShowRewardedAds(reward(), "x", game::BannersHandling::None);
    run("until 5 expect exists /RewardedVideo");
    // Less than the video's 4 s, so an ad gone by now was ended by the network and not by running
    // out.
    advanceReal(1.5);
    EXPECT_FALSE(screen());
    EXPECT_FALSE(panelUp());
    EXPECT_EQ(payee().paid, 0);
}

TEST_F(AdsTest, AVideoThatFailsToShowPaysNothingAndSaysSo) {
    run("ads fail-show");
    manager().ShowRewardedAds(reward(), "x", game::BannersHandling::None);
    run("until 5 expect active /Ads/AdsUI/FailedPopup true");
    EXPECT_FALSE(panelUp());
    // Long enough for the failure pop-up to go away; the game's speed must be back to normal after
    // it.
    advanceReal(3.5);
    EXPECT_FLOAT_EQ(speed(), 1.0f);
    EXPECT_EQ(payee().paid, 0);
}

TEST_F(AdsTest, ANewRequestWhileAVideoLoadsReplacesTheRewardPaid) {
    Payee& second = *engine().createObject("Second").addComponent<Payee>();
    // No time passes between the two requests, so the first is still loading when the second
    // arrives. One video then plays, and both the payee and the pop-up text must be those of the
    // second request.
    manager().ShowRewardedAds(reward(), "first", game::BannersHandling::None);
    manager().ShowRewardedAds(game::RewardAction(second, &Payee::Pay), "second", game::BannersHandling::None);
    watchAd();
    EXPECT_EQ(payee().paid, 0);
    EXPECT_EQ(second.paid, 1);
    EXPECT_EQ(game::textOf(frame()._rewardText), "second");
}

TEST_F(AdsTest, AScreenGoneWhileItsVideoPlayedIsNotPaid) {
    Payee& gone = *engine().createObject("Gone").addComponent<Payee>();
    manager().ShowRewardedAds(game::RewardAction(gone, &Payee::Pay), "x", game::BannersHandling::None);
    run("until 5 expect exists /RewardedVideo");
    // The payee goes while the video is still playing, so the reward comes due with nobody to
    // receive it. The reference must not be read after this, which is why the checks look at the
    // panel and the game speed and not at the payee's count.
    engine().destroy(gone.object());
    watchAd();
    advanceReal(3.5);
    EXPECT_FALSE(panelUp());
    EXPECT_FLOAT_EQ(speed(), 1.0f);
}

// Every rewarded format pays in one transaction of the saved game, so a
// reward that writes several values is kept whole or not at all.
TEST_F(AdsTest, ARewardsValuesAreWrittenInOneTransaction) {
    using Ask = void (game::AdsManager::*)(game::RewardAction, std::string, game::BannersHandling);
    // Both formats share one signature, so a member pointer lets the same body run for each.
    for (Ask ask : {Ask{&game::AdsManager::ShowRewardedAds}, Ask{&game::AdsManager::ShowRewaredInterstitaldAds}}) {
        // The payee outlives the loop's passes: the flag is cleared so that the first format's
        // result cannot stand in for the second's, and the count is compared with its value before
        // this pass.
        payee().paidInOneTransaction = false;
        const int paid = payee().paid;
        (manager().*ask)(game::RewardAction(payee(), &Payee::PayTwoValues), "x", game::BannersHandling::None);
        watchAd();
        advanceReal(3.5);  // the pop-up has gone
        ASSERT_EQ(payee().paid, paid + 1);
        EXPECT_TRUE(payee().paidInOneTransaction);
        EXPECT_FALSE(store().inTransaction()) << "the transaction was committed";
        EXPECT_EQ(game::keys::UnlockedPlayer(1).get(), 1);
    }
    // Two formats each paid 200 coins, and the sum also shows that neither payment was lost or
    // made twice.
    EXPECT_EQ(game::keys::Coins.get(), 400);
}

TEST(RewardedInterstitialCoinsTest, TheLevelDecidesTheCoins) {
    // Pairs of level and coins: 0 and 2 give 750, 3 and 9 give 1000, and the other levels tried
    // here give 500.
    const std::pair<int, int> cases[] = {{0, 750}, {2, 750}, {3, 1000}, {9, 1000}, {5, 500}, {1, 500}, {7, 500}};
    for (auto [level, coins] : cases) EXPECT_EQ(game::RewardedInterstitialAdsScript::coinsFor(level), coins) << level;
}

TEST_F(AdsTest, TheRewardedInterstitialPaysItsRewardAndTheCoinsTally) {
    // Level 3 is worth 1000 coins, the amount expected in the saved tally below.
    game::keys::SelectedLevel.set(3);
    auto& script = part<game::RewardedInterstitialAdsScript>();
    // Nothing is loaded ahead of time for this format; the request itself starts the load.
    EXPECT_FALSE(script.CanShowRewardedInterstitialAd());
    manager().ShowRewaredInterstitaldAds({script, &game::RewardedInterstitialAdsScript::RewardedInterstitial_Coins}, "",
                                         game::BannersHandling::None);
    // Read straight after the request with no time advanced, so the slow-down must be applied
    // within the call itself.
    EXPECT_FLOAT_EQ(speed(), 0.000001f) << "the game crawls while the ad loads";
    watchAd();
    EXPECT_EQ(game::keys::Coins.get(), 1000);
    EXPECT_TRUE(active(frame().RewardCanvas)) << "the pop-up shows even with an empty text";
}

TEST_F(AdsTest, TwoCountdownsShareOneCounterAndEachAsksOnce) {
    game::keys::LevelsPlayed.set(1);
    // Without a network each ask ends at the gate's pop-up, which leaves the clock running.
    Platform::overrideNetwork(NetworkReachability::NotReachable);
    // The total lives outside the lambda and grows with each call, which relies on the log handing
    // over a message once. If it kept them, the first ask would be counted again at the next call.
    int n = 0;
    auto asks = [&] {
        for (const std::string& e : logs.errors()) n += e.find("rewardedFailedCanvasPopup") != std::string::npos;
        return n;
    };
    // A count-down takes one off the shared 6 at once and then one each second. With the second
    // starting at 0.5 s, the counter reads 5, 4, 3, 2, 1, 0 at 0, 0.5, 1, 1.5, 2 and 2.5 s. The
    // first then finds 0 at 3 s, which lies between the checks at 2.8 s and 3.2 s.
    manager().LevelCompleteAdController(reward(), "x", game::BannersHandling::None);
    advance(0.5);
    manager().LevelCompleteAdController(reward(), "x", game::BannersHandling::None);
    advance(2.3);
    EXPECT_EQ(asks(), 0);
    EXPECT_EQ(game::textOf(frame().tryingToDoubleText), "IN PROGRESS...");
    advance(0.4);
    EXPECT_EQ(asks(), 1) << "the first to read 0 asks and sets the counter back to 6";
    // Set back to 6 at 3 s, the counter now has one user, which steps at 3.5 s and reaches 0 at
    // 8.5 s. It asks a second later at 9.5 s, between the checks at 9.2 s and 9.7 s.
    advance(6.0);
    EXPECT_EQ(asks(), 1) << "the other counts down again from 6";
    advance(0.5);
    EXPECT_EQ(asks(), 2);
}

TEST_F(AdsTest, TheCountdownStandsStillWithTheGameClockAndStopsWithItsScreen) {
    game::keys::LevelsPlayed.set(1);
    // The hold stops the game clock while real time goes on. The counter still takes its immediate
    // first step from 6 to 5 and then stays there for the three real seconds.
    auto stop = engine().clock().hold(ClockHold::Pause, 0.0f);
    manager().LevelCompleteAdController(reward(), "x", game::BannersHandling::None);
    advanceReal(3.0);
    EXPECT_EQ(manager().rewInterTimer, 5);
    stop.release();
    // One whole second fits into 1.5 s of game time, so one more step brings the counter to 4.
    advance(1.5);
    EXPECT_EQ(manager().rewInterTimer, 4);
    // The payee stands for the screen that asked. The counter is back at 6 within 0.2 s, before
    // its next one-second step is due, so the loss is noticed between steps.
    engine().destroy(payee().object());
    advance(0.2);
    EXPECT_EQ(manager().rewInterTimer, 6);
    advance(1.2);
    EXPECT_FALSE(active(frame().tryingToDoublePanal));
}

TEST_F(AdsTest, TheAppOpenAdShowsOnComingBackAfterTimeAway) {
    std::int64_t now = 1'000'000;
    // Time away is measured on the wall clock, which the test moves by hand in seconds. The lambda
    // refers to a local variable, and TearDown takes it out again.
    Platform::setWallClock([&] { return now; });
    auto* appOpen = manager().getComponent<game::AppOpen>();
    // Waits up to 3 s in small steps, as the load runs on its own after start-up.
    for (int i = 0; i < 30 && !appOpen->appOpenAd; ++i) advanceReal(0.1);
    ASSERT_TRUE(appOpen->appOpenAd) << "loaded as the SDK came up";
    // The clock moves between leaving and returning, so the game sees the whole gap on its return.
    // The two gaps tried, 10 s and 45 s, lie on either side of the limit.
    Platform::setInForeground(false);
    now += 10;
    Platform::setInForeground(true);
    advanceReal(0.2);
    EXPECT_FALSE(screen()) << "ten seconds away is not long enough";
    Platform::setInForeground(false);
    now += 45;
    Platform::setInForeground(true);
    advanceReal(0.2);
    ASSERT_TRUE(screen());
    EXPECT_EQ(network().showing()->format(), kits::ads::AdFormat::AppOpen);
    closeAd();
    advanceReal(1.0);
    EXPECT_TRUE(appOpen->appOpenAd && appOpen->appOpenAd->CanShowAd()) << "a fresh one for the next return";
}

}  // namespace furrow::test
