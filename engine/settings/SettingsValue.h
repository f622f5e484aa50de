#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace furrow {

// One stored setting. The alternative's index is also its type code on disk.
using SettingsValue = std::variant<std::int32_t, float, std::string>;

}  // namespace furrow
