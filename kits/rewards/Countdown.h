#pragma once
#include <cstdint>
#include <string>

namespace furrow::kits {

// A wait as the rewards screens show it: "1:05:09" from an hour on, "5:09"
// below it, "0:00" when over (negative waits too).
std::string countdownText(std::int64_t seconds);

}  // namespace furrow::kits
