#pragma once
// How the stand-in consent service answers: which status the player's region
// gives and whether the service can be reached. Set from the command line
// (`--consent required`, `--consent not-required,offline`) and from scripts
// (`consent required`, `consent offline on`).
//
// Words, separated by commas: required | not-required | unknown (the region's
// answer; default not-required), offline (updates fail with a network error).
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "kits/consent/ConsentTypes.h"

namespace furrow::kits::consent {

struct ConsentSettings {
    ConsentStatus region = ConsentStatus::NotRequired;
    bool offline = false;

    static std::variant<ConsentSettings, std::string> parse(std::string_view text);
    // One word; an error text when it is not one. "offline=off" switches the fault off.
    std::optional<std::string> apply(std::string_view word);
};

}  // namespace furrow::kits::consent
