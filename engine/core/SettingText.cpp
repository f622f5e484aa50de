/*
 * Parses numbers and splits comma-separated lists in place, without copying the text.
 */
#include "engine/core/SettingText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace furrow {

std::optional<double> wholeNumber(std::string_view text) {
    double v = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also accepts "inf" and "nan", so finiteness needs its own check.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::string> eachListItem(std::string_view list,
                                        const std::function<std::optional<std::string>(std::string_view)>& apply) {
    size_t start = 0;
    while (start <= list.size()) {
        // For "a,b" the second search finds no comma, so min gives 3, the item is "b", and start
        // becomes 4, past the size, which ends the loop.
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view item = list.substr(start, comma - start);
        if (!item.empty())
            if (auto refused = apply(item)) return refused;
        start = comma + 1;
    }
    return std::nullopt;
}

}  // namespace furrow
