#pragma once
// Reading the settings words given on the command line and in scripts
// ("fill=0.8,latency=1.5,offline"): the list's items and the numbers in them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace furrow {

// The whole text as one finite number; nothing for anything else ("1.5x", "", "inf").
std::optional<double> wholeNumber(std::string_view text);

// Gives `apply` each non-empty item of a comma-separated list in turn and
// stops at the first item it refuses, with its reason.
std::optional<std::string> eachListItem(std::string_view list,
                                        const std::function<std::optional<std::string>(std::string_view)>& apply);

}  // namespace furrow
