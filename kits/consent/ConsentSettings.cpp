#include "kits/consent/ConsentSettings.h"

#include <fmt/format.h>

namespace furrow::kits::consent {

std::optional<std::string> ConsentSettings::apply(std::string_view word) {
    for (ConsentStatus s : {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required})
        if (word == statusName(s)) {
            region = s;
            return std::nullopt;
        }
    if (word == "offline" || word == "offline=on") {
        offline = true;
        return std::nullopt;
    }
    if (word == "offline=off") {
        offline = false;
        return std::nullopt;
    }
    return fmt::format("unknown consent setting \"{}\" (required, not-required, unknown, offline)", word);
}

std::variant<ConsentSettings, std::string> ConsentSettings::parse(std::string_view text) {
    ConsentSettings s;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view word = text.substr(start, comma - start);
        if (!word.empty())
            if (auto error = s.apply(word)) return *error;
        start = comma + 1;
    }
    return s;
}

}  // namespace furrow::kits::consent
