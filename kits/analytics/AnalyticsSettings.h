#pragma once
// How the stand-in analytics SDK behaves on this device, so a start-up that
// fails and a full spool can be played and tested. Set from the command line
// (`--analytics deps=UnavailableMissing,latency=2`) and from scenario scripts
// (`analytics deps UnavailableUpdating`; docs/scripting.md).
//
// Words of the text form, separated by commas:
//   deps=STATUS   what the dependency check answers: Available (default),
//                 UnavailableMissing, UnavailableUpdating, ... (AnalyticsTypes.h)
//   latency=S     seconds of real time before the check answers, 0 to 60 (default 0.25)
//   spool=SIZE    the most the event spool keeps on disk, in bytes, or with k or m
//                 (kibibytes, mebibytes), 8k to 256m (default 1m)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "kits/analytics/AnalyticsTypes.h"

namespace furrow::kits::analytics {

struct AnalyticsSettings {
    DependencyStatus dependencies = DependencyStatus::Available;
    double latency = 0.25;
    std::uint64_t spoolBytes = 1u << 20;

    static constexpr double kMaxLatency = 60.0;
    static constexpr std::uint64_t kMinSpool = 8u << 10;
    static constexpr std::uint64_t kMaxSpool = 256u << 20;

    // The settings a text names, starting from the defaults; or why it is refused.
    static std::variant<AnalyticsSettings, std::string> parse(std::string_view text);
    // Applies one word ("deps=UnavailableMissing"); an error text when it is not one.
    std::optional<std::string> apply(std::string_view word);
    // The text form of these settings (parse gives them back).
    std::string describe() const;
};

}  // namespace furrow::kits::analytics
