/*
 * Exposes the ad settings to scene data, builds requests that carry the fixed extra pair, and
 * swaps in the sample ad units for test mode. The strings in reflect() are the names scene data
 * uses, so a renamed member has to keep its old string or existing scenes lose the value.
 */
#include "game/ads/AdSettings.h"

#include "kits/ads/SampleAdUnits.h"

namespace furrow::game {

void AdSettings::reflect(Reflector<AdSettings>& r) {
    r.field("Test_ads", &AdSettings::Test_ads)
        .field("show_AppOpen", &AdSettings::show_AppOpen)
        .field("show_Banner", &AdSettings::show_Banner)
        .field("show_RectBanner", &AdSettings::show_RectBanner)
        .field("show_AdaptiveBanner", &AdSettings::show_AdaptiveBanner)
        .field("show_Interstital", &AdSettings::show_Interstital)
        .field("Admob_AppOpen", &AdSettings::Admob_AppOpen)
        .field("Admob_Banner_1", &AdSettings::Admob_Banner_1)
        .field("Admob_Banner_2", &AdSettings::Admob_Banner_2)
        .field("Admob_RectBanner", &AdSettings::Admob_RectBanner)
        .field("Admob_AdaptiveBanner", &AdSettings::Admob_AdaptiveBanner)
        .field("Admob_Interstital_1", &AdSettings::Admob_Interstital_1)
        .field("Admob_Interstital_2", &AdSettings::Admob_Interstital_2)
        .field("Admob_Interstital_3", &AdSettings::Admob_Interstital_3)
        .field("Admob_RewardedAds", &AdSettings::Admob_RewardedAds)
        .field("Admob_RewardedInterstital", &AdSettings::Admob_RewardedInterstital)
        .field("bannerAdPosition_1", &AdSettings::bannerAdPosition_1)
        .field("bannerAdPosition_2", &AdSettings::bannerAdPosition_2)
        .field("adaptiveBannerAdPosition", &AdSettings::adaptiveBannerAdPosition)
        .field("rectBannerAdPosition", &AdSettings::rectBannerAdPosition)
        .field("IsAdsIntitialized", &AdSettings::IsAdsIntitialized);
}

kits::ads::AdRequest AdSettings::request() {
    kits::ads::AdRequest r;
    // Each call builds a new request, so extras one caller adds do not reach another.
    r.AddExtra(kPrivacyKey, kPrivacyValue);
    return r;
}

void AdSettings::useSampleUnits() {
    namespace samples = kits::ads::samples;
    // Overwrites what scene data gave, with one identifier for all four banners and one for the
    // three interstitials; nothing here puts the old ones back, so it has to run before a format
    // reads its identifier.
    Admob_Banner_1 = Admob_Banner_2 = Admob_RectBanner = Admob_AdaptiveBanner = std::string(samples::kBanner);
    Admob_AppOpen = std::string(samples::kAppOpen);
    Admob_Interstital_1 = Admob_Interstital_2 = Admob_Interstital_3 = std::string(samples::kInterstitial);
    Admob_RewardedAds = std::string(samples::kRewarded);
}

}  // namespace furrow::game
