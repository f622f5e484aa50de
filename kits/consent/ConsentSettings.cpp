/*
 * Reads the consent service's settings word by word; parse() runs apply() over a comma-separated
 * list and returns either the settings or the refusal.
 */
#include "kits/consent/ConsentSettings.h"

#include <fmt/format.h>

#include "engine/core/SettingText.h"

namespace furrow::kits::consent {

std::optional<std::string> ConsentSettings::apply(std::string_view word) {
    // Obtained is not accepted as a region, since it comes only from the player's stored answer.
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
    // Words apply in order to the defaults: "offline" alone keeps NotRequired, and of two regions
    // the later wins.
    if (auto refused = eachListItem(text, [&s](std::string_view word) { return s.apply(word); })) return *refused;
    return s;
}

}  // namespace furrow::kits::consent
