/*
 * Turns words such as "fill=0.5" or "offline" into ad network settings, and settings back into
 * such words. Parsing starts from the defaults and hands the words of a list to apply, which
 * scenario commands also call on settings already in use. A refusal travels back as a text for the
 * user, while an empty optional means the word was accepted.
 */
#include "kits/ads/AdNetworkSettings.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/core/SettingText.h"

namespace furrow::kits::ads {

namespace {
// Both bounds are allowed values. The target is written only after the check, so a refused text
// leaves the old setting in place.
std::optional<std::string> readRange(std::string_view key, std::string_view text, double lo, double hi, double& out) {
    const auto v = wholeNumber(text);
    if (!v || *v < lo || *v > hi) return fmt::format("{} wants a number from {} to {}, not \"{}\"", key, lo, hi, text);
    out = *v;
    return std::nullopt;
}
}  // namespace

std::optional<std::string> AdNetworkSettings::apply(std::string_view word) {
    const size_t eq = word.find('=');
    const std::string_view key = word.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : word.substr(eq + 1);
    // The number settings need a value: a bare "fill" passes all of them by and ends as an unknown
    // setting.
    const bool flag = eq == std::string_view::npos;
    if (key == "fill" && !flag) return readRange(key, value, 0.0, 1.0, fill);
    if (key == "latency" && !flag) return readRange(key, value, 0.0, kMaxLatency, latency);
    if (key == "video" && !flag) return readRange(key, value, kMinVideo, kMaxVideo, videoSeconds);
    if (key == "close" && !flag) return readRange(key, value, 0.0, kMaxCloseDelay, closeDelay);
    if (key == "seed" && !flag) {
        double s = 0.0;
        // Reading into a local first lets a fraction such as 1.5 be refused before seed changes.
        // The upper bound is the largest 32-bit unsigned value, so the cast below fits.
        if (auto e = readRange(key, value, 0.0, 4294967295.0, s)) return e;
        if (s != std::floor(s)) return fmt::format("seed wants a whole number, not \"{}\"", value);
        seed = static_cast<std::uint32_t>(s);
        return std::nullopt;
    }
    // The two arrays are matched by index, so a new switch needs an entry at the same place in
    // both.
    bool* switches[] = {&offline, &failShow, &closeEarly, &rewardTwice, &hang};
    const std::string_view names[] = {"offline", "fail-show", "close-early", "reward-twice", "hang"};
    for (size_t i = 0; i < std::size(names); ++i) {
        if (key != names[i]) continue;
        if (flag || value == "on") *switches[i] = true;
        else if (value == "off") *switches[i] = false;
        else return fmt::format("{} is on or off, not \"{}\"", key, value);
        return std::nullopt;
    }
    return fmt::format("unknown ad network setting \"{}\" (fill=F, latency=S, offline, fail-show, close-early, "
                       "reward-twice, hang, video=S, close=S, seed=N)",
                       word);
}

std::variant<AdNetworkSettings, std::string> AdNetworkSettings::parse(std::string_view text) {
    AdNetworkSettings s;
    // One refused word discards the whole result, and the caller gets its error text instead of
    // half-applied settings.
    if (auto refused = eachListItem(text, [&s](std::string_view word) { return s.apply(word); })) return *refused;
    return s;
}

std::string AdNetworkSettings::describe() const {
    // The numbers are always written out; switches appear only when on, and the seed only when
    // set, since leaving them out already means the default.
    std::string out = fmt::format("fill={},latency={},video={},close={}", fill, latency, videoSeconds, closeDelay);
    if (offline) out += ",offline";
    if (failShow) out += ",fail-show";
    if (closeEarly) out += ",close-early";
    if (rewardTwice) out += ",reward-twice";
    if (hang) out += ",hang";
    if (seed) out += fmt::format(",seed={}", *seed);
    return out;
}

}  // namespace furrow::kits::ads
