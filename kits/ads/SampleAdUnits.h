#pragma once
// The ad-unit identifiers the stand-in network publishes for testing: they
// always serve its sample house ads, whatever the game's own units are.
#include <string_view>

namespace furrow::kits::ads::samples {

inline constexpr std::string_view kBanner = "house-sample/banner";
inline constexpr std::string_view kInterstitial = "house-sample/interstitial";
inline constexpr std::string_view kRewarded = "house-sample/rewarded";
inline constexpr std::string_view kAppOpen = "house-sample/app-open";

}  // namespace furrow::kits::ads::samples
