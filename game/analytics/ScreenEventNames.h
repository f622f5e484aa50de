#pragma once
// How analytics event names spell the player's mode and level: the stored
// "CurrentMode" and the stored "SelectedLevel" + 1 (the level's number as
// the player sees it), both read from the store at the moment they are
// asked for, never from the choice a scene read when it started. The ad
// formats name their interstitial events with the same rule.
#include <string>
#include <string_view>

namespace furrow::game::eventNames {

// An ad shown, whatever its format, and its parameters: the format
// ("interstitial", "rewarded", ...) and the ad unit.
inline constexpr std::string_view kAdImpression = "ad_impression";
inline constexpr std::string_view kAdFormat = "ad_format";
inline constexpr std::string_view kAdUnit = "ad_unit_name";
// The impressions the interstitial and rewarded formats also log under
// names of their own: "Mode_<M>_Level_<L>" + the first, and the second.
inline constexpr std::string_view kInterstitialImpressionEnd = "_Interstitial_ADImpression";
inline constexpr std::string_view kRewardedImpression = "Rewarded_ADImpression";

int modeNow();
int levelNow();
// "Mode_<mode>_Level_<level>_<what>".
std::string levelEvent(int mode, int level, std::string_view what);
// The same with the stored mode and level: "Mode_2_Level_5_Interstitial_ADImpression".
std::string levelEventNow(std::string_view what);

}  // namespace furrow::game::eventNames
