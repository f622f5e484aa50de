// Every format that puts an ad in front of the player tells the analytics
// client, so the analytics report counts banners and app-open ads beside the
// full-screen ones.
#include <map>

#include "game/ads/AppOpen.h"
#include "game/analytics/AnalyticsReport.h"
#include "kits/analytics/AnalyticsSdk.h"
#include "tests/ads/AdsFixture.h"

namespace furrow::test {
namespace {

class AdImpressionEventsTest : public AdsTest {
public:
    void configure(RuntimeOptions& options) override {
        AdsTest::configure(options);
        options.analytics = std::string();
    }
    // How many "ad_impression" events the spool holds, by format.
    std::map<std::string, int> impressions() const {
        std::map<std::string, int> byFormat;
        for (const auto& e : kits::analytics::EventSpool::read(dir.path()).events)
            if (e.name == "ad_impression" && !e.params.empty()) ++byFormat[std::get<std::string>(e.params[0].value)];
        return byFormat;
    }
};

TEST_F(AdImpressionEventsTest, BannersAndTheAppOpenAdAreLoggedAsAdsShown) {
    manager().ShowSimpleBannerAds();
    advanceReal(0.5);
    EXPECT_GE(impressions()["banner"], 1) << "a simple banner on screen";

    std::int64_t now = 1'000'000;
    Platform::setWallClock([&] { return now; });
    auto* appOpen = manager().getComponent<game::AppOpen>();
    for (int i = 0; i < 30 && !appOpen->appOpenAd; ++i) advanceReal(0.1);
    ASSERT_TRUE(appOpen->appOpenAd);
    Platform::setInForeground(false);
    now += 45;
    Platform::setInForeground(true);
    advanceReal(0.2);
    ASSERT_TRUE(screen());
    closeAd();
    advanceReal(0.5);
    EXPECT_EQ(impressions()["app_open"], 1);

    std::map<std::string, int> shown;
    for (const auto& c : game::AnalyticsReport::ofFolder(dir.path()).adsShown) shown[c.what] = c.count;
    EXPECT_GE(shown["banner"], 1) << "the report counts them";
    EXPECT_EQ(shown["app_open"], 1);
}

}  // namespace
}  // namespace furrow::test
