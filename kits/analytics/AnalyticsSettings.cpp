/*
 * Turns a comma-separated settings text into AnalyticsSettings and back. parse starts from the
 * defaults and gives each word to apply, which checks the value before storing it; describe writes
 * the same form.
 */
#include "kits/analytics/AnalyticsSettings.h"

#include <fmt/format.h>

#include "engine/core/SettingText.h"

namespace furrow::kits::analytics {

namespace {
// "64k", "2m" or a plain number of bytes.
std::optional<std::uint64_t> bytes(std::string_view text) {
    // The suffix sets the multiplier and is cut off before the number is read: "64k" becomes 64 *
    // 1024 = 65536.
    double unit = 1.0;
    if (!text.empty() && (text.back() == 'k' || text.back() == 'm')) {
        unit = text.back() == 'k' ? 1024.0 : 1024.0 * 1024.0;
        text.remove_suffix(1);
    }
    const auto v = wholeNumber(text);
    if (!v || *v < 0) return std::nullopt;
    return static_cast<std::uint64_t>(*v * unit);
}
}  // namespace

std::optional<std::string> AnalyticsSettings::apply(std::string_view word) {
    const size_t eq = word.find('=');
    if (eq == std::string_view::npos) return fmt::format("unknown analytics setting \"{}\" (deps=STATUS, latency=S, spool=SIZE)", word);
    const std::string_view key = word.substr(0, eq), value = word.substr(eq + 1);
    if (key == "deps") {
        // statusFromName writes only on a match, so a refused name leaves the status as it was.
        if (!statusFromName(value, dependencies))
            return fmt::format("deps wants a dependency status (Available, UnavailableMissing, UnavailableUpdating, ...), not \"{}\"", value);
        return std::nullopt;
    }
    if (key == "latency") {
        const auto v = wholeNumber(value);
        if (!v || *v < 0 || *v > kMaxLatency) return fmt::format("latency wants a number of seconds from 0 to {}, not \"{}\"", kMaxLatency, value);
        latency = *v;
        return std::nullopt;
    }
    if (key == "spool") {
        const auto v = bytes(value);
        // Both bounds are included: "8k" gives 8192, exactly kMinSpool, and passes.
        if (!v || *v < kMinSpool || *v > kMaxSpool) return fmt::format("spool wants a size from 8k to 256m, not \"{}\"", value);
        spoolBytes = *v;
        return std::nullopt;
    }
    return fmt::format("unknown analytics setting \"{}\" (deps=STATUS, latency=S, spool=SIZE)", word);
}

std::variant<AnalyticsSettings, std::string> AnalyticsSettings::parse(std::string_view text) {
    AnalyticsSettings s;
    // On a refusal only the error text is returned, so the caller never gets partly applied
    // settings.
    if (auto refused = eachListItem(text, [&s](std::string_view word) { return s.apply(word); })) return *refused;
    return s;
}

std::string AnalyticsSettings::describe() const {
    // The spool size is written in plain bytes, so the defaults read
    // deps=Available,latency=0.25,spool=1048576.
    return fmt::format("deps={},latency={},spool={}", statusName(dependencies), latency, spoolBytes);
}

}  // namespace furrow::kits::analytics
