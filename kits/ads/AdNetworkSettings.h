#pragma once
// How the stand-in ad network behaves, so that every way a real one fails
// can be played and tested: how often a load fills, how long it takes, and
// the faults a show can meet. Set from the command line
// (`--ads fill=0.8,latency=1.5,offline`) and from scenario scripts
// (`ads fill 0`, `ads fail-show`, ...; docs/scripting.md).
//
// Words of the text form, separated by commas:
//   fill=F         share of loads that get an ad, 0 to 1 (default 1)
//   latency=S      seconds of real time before a load answers, 0 to 600 (default 0.8)
//   offline        the network's servers are out of reach: loads fail with a network error
//   fail-show      every show fails to open
//   close-early    full-screen ads close by themselves before their end (no reward)
//   reward-twice   rewarded ads report their reward twice
//   hang           loads never answer
//   video=S        length of a rewarded video, 1 to 120 s (default 15)
//   close=S        seconds before a full-screen ad offers its close button, 0 to 30 (default 3)
//   seed=N         seed of the fill draws (default: from the time)
// A fault word may also be written fail-show=on or fail-show=off.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace furrow::kits::ads {

struct AdNetworkSettings {
    double fill = 1.0;
    double latency = 0.8;
    bool offline = false;
    bool failShow = false;
    bool closeEarly = false;
    bool rewardTwice = false;
    bool hang = false;
    double videoSeconds = 15.0;
    double closeDelay = 3.0;
    std::optional<std::uint32_t> seed;

    static constexpr double kMaxLatency = 600.0;
    static constexpr double kMinVideo = 1.0, kMaxVideo = 120.0;
    static constexpr double kMaxCloseDelay = 30.0;

    // The settings a text names, starting from the defaults; or why it is refused.
    static std::variant<AdNetworkSettings, std::string> parse(std::string_view text);
    // Applies one word ("fill=0.5", "offline"); an error text when it is not one.
    std::optional<std::string> apply(std::string_view word);
    // The text form of these settings (parse gives them back).
    std::string describe() const;
};

}  // namespace furrow::kits::ads
