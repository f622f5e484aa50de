// Whatever the network does, the player waits behind the loading panel no
// longer than the format's watchdog allows, and then hears there is no ad.
#include "tests/ads/AdsFixture.h"

namespace furrow::test {

// Runs one scenario over a table of ad formats and network faults: request an ad, wait for the
// loading panel to fall, then check the popup, the restored speed and volume, and that nothing was
// paid. Each table row gives the time window in which its panel must fall. A separate test follows
// a video that arrives after its watchdog and is used by the next request.
enum class Format { Rewarded, Interstitial, RewardedInterstitial };

// Rows are filled by position, so the field order matters. The two times bracket the fall of the
// panel: with 10.0 and 10.2 it must still be up at 10.0 s and be gone by 10.2 s.
struct WatchdogCase {
    const char* name;
    Format format;
    const char* fault;   // an `ads` command
    double stillUpAt;    // real seconds after the request
    double downBy;
    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name instead
    // of its raw bytes.
    friend void PrintTo(const WatchdogCase& c, std::ostream* os) { *os << c.name; }
};

class WatchdogTest : public AdsTest, public ::testing::WithParamInterface<WatchdogCase> {};

TEST_P(WatchdogTest, ThePanelComesDownInTimeWithAdsNotAvailable) {
    const WatchdogCase c = GetParam();
    // Interstitials are refused until a level has been played, so without this their rows would
    // not raise a panel at all.
    game::keys::LevelsPlayed.set(1);
    run(std::string("ads ") + c.fault);
    switch (c.format) {
        case Format::Rewarded: manager().ShowRewardedAds(reward(), "x", game::BannersHandling::None); break;
        case Format::Interstitial: manager().ShowInterstital_3_Ads(game::BannersHandling::BothBannerShowAfterAd); break;
        case Format::RewardedInterstitial: manager().ShowRewaredInterstitaldAds(reward(), "x", game::BannersHandling::None); break;
    }
    const double start = engine().clock().realTime();
    if (c.stillUpAt > 0) {
        advanceReal(c.stillUpAt);
        EXPECT_TRUE(panelUp()) << "still waiting at " << c.stillUpAt << " s";
    }
    while (panelUp() && engine().clock().realTime() - start < c.downBy + 1.0) advanceReal(0.05);
    // The loop gives up 1 s after the limit, so a stuck panel fails here instead of hanging the
    // run: with a limit of 10.2 s it leaves at about 11.2 s and fails this check and the next.
    EXPECT_LE(engine().clock().realTime() - start, c.downBy);
    EXPECT_FALSE(panelUp());
    EXPECT_TRUE(active(frame().RewardFailedCanvas));
    EXPECT_EQ(game::textOf(frame()._rewardFailText), "Ads Not Available");
    advanceReal(3.5);
    EXPECT_FLOAT_EQ(speed(), 1.0f);
    EXPECT_FLOAT_EQ(volume(), 1.0f);
    EXPECT_EQ(payee().paid, 0);
    EXPECT_FALSE(screen()) << "no ad jumps on screen afterwards";
    // With the fault lifted, 3 s more on a normal network must still bring no ad for the request
    // that was given up.
    run("ads normal");
    advanceReal(3.0);
    EXPECT_FALSE(screen());
}

// The last argument turns each row's name into the test's name, so names may hold just letters,
// digits and underscores and must differ from one another.
INSTANTIATE_TEST_SUITE_P(
    Faults, WatchdogTest,
    ::testing::Values(WatchdogCase{"video_never_answered", Format::Rewarded, "hang", 10.0, 10.2},
                      WatchdogCase{"video_not_filled", Format::Rewarded, "fill 0", 10.3, 10.9},
                      WatchdogCase{"interstitial_never_answered", Format::Interstitial, "hang", 10.0, 10.2},
                      WatchdogCase{"interstitial_not_filled", Format::Interstitial, "fill 0", 10.3, 10.9},
                      WatchdogCase{"rewarded_interstitial_never_answered", Format::RewardedInterstitial, "hang", 20.0, 20.2},
                      WatchdogCase{"rewarded_interstitial_not_filled", Format::RewardedInterstitial, "fill 0", 0.2, 0.7},
                      WatchdogCase{"late_answer_after_the_watchdog", Format::Rewarded, "latency 16", 10.0, 10.2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, AnAdThatCameTooLateWaitsForTheNextRequest) {
    run("ads latency 16");  // answers 12 to 20 s later
    manager().ShowRewardedAds(reward(), "x", game::BannersHandling::None);
    // Past both the 10 s watchdog and the latest possible answer at 20 s, so the video has arrived
    // by now.
    advanceReal(21.0);
    EXPECT_FALSE(screen());
    EXPECT_TRUE(part<game::RewardedAdsScript>()._isAdAvailable);
    // The network is still set to answer after 12 s at the earliest, so an ad on screen within 2.2
    // s can only be the video already held.
    manager().ShowRewardedAds(reward(), "x", game::BannersHandling::None);
    advanceReal(1.9);
    EXPECT_FALSE(screen()) << "a held video shows 2 s after the request";
    advanceReal(0.3);
    EXPECT_TRUE(screen());
}

}  // namespace furrow::test
