#pragma once
// The advertising settings the ad manager and its format components share:
// which formats run, the ad-unit identifiers, the banner positions and the
// test switch (scene data), and whether the ad SDK has finished its
// initialisation (set once by the manager, never cleared). It sits on the
// manager's object, below the formats and the manager, so each reads it
// without reaching up.
//
//   {"type": "AdSettings", "show_Banner": true, "Admob_Banner_1": "furrow/banner-menu",
//    "bannerAdPosition_1": "Top", ...}
#include <string>

#include "engine/core/Component.h"
#include "kits/ads/AdTypes.h"

namespace furrow::game {

using AdPosition = kits::ads::AdPosition;

class AdSettings : public Component {
public:
    // Every request's one extra pair (the same for every player and outcome).
    static constexpr const char* kPrivacyKey = "IABUSPrivacy_String";
    static constexpr const char* kPrivacyValue = "IAB_STRING";

    bool Test_ads = false;
    bool show_AppOpen = true;
    bool show_Banner = true;
    bool show_RectBanner = true;
    bool show_AdaptiveBanner = false;
    bool show_Interstital = true;

    std::string Admob_AppOpen;
    std::string Admob_Banner_1, Admob_Banner_2;
    std::string Admob_RectBanner;
    std::string Admob_AdaptiveBanner;
    std::string Admob_Interstital_1, Admob_Interstital_2, Admob_Interstital_3;
    std::string Admob_RewardedAds;
    std::string Admob_RewardedInterstital;

    AdPosition bannerAdPosition_1 = AdPosition::Top;
    AdPosition bannerAdPosition_2 = AdPosition::Bottom;
    AdPosition adaptiveBannerAdPosition = AdPosition::Bottom;
    AdPosition rectBannerAdPosition = AdPosition::BottomRight;

    // The ad SDK has reported its initialisation complete.
    bool IsAdsIntitialized = false;

    // A request carrying the extra pair.
    static kits::ads::AdRequest request();
    // Test mode: the network's sample identifiers for every format but the
    // rewarded interstitial, which keeps its own.
    void useSampleUnits();

    static void reflect(Reflector<AdSettings>& r);
};

}  // namespace furrow::game
