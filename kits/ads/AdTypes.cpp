/*
 * Gives the network's plain values their few computed parts: format names, the adaptive banner
 * size, the lookup of request extras and a log line.
 */
#include "kits/ads/AdTypes.h"

#include <algorithm>
#include <fmt/format.h>

namespace furrow::kits::ads {

std::string_view formatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::RewardedInterstitial: return "rewarded interstitial";
        case AdFormat::AppOpen: return "app open";
    }
    return "ad";
}

// Width 360 gives a height of 60, 240 is raised to 50 and 640 is held at 90.
AdSize AdSize::AnchoredAdaptive(int widthDp) {
    const int height = std::clamp(widthDp / 6, 50, 90);
    return {widthDp, height, true};
}

// With duplicate keys the first one added wins, since AddExtra appends without replacing.
std::optional<std::string> AdRequest::extra(std::string_view key) const {
    for (const auto& [k, v] : extras)
        if (k == key) return v;
    return std::nullopt;
}

std::string ResponseInfo::ToString() const {
    return fmt::format("{{ \"responseId\": \"{}\", \"adapter\": \"{}\", \"creative\": \"{}\" }}", responseId, adapter, creative);
}

}  // namespace furrow::kits::ads
