/*
 * Formats a wait in whole seconds as clock text.
 */
#include "kits/rewards/Countdown.h"

#include <fmt/format.h>

namespace furrow::kits {

std::string countdownText(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    // 3909 s gives h 1, m 65 % 60 = 5, s 9.
    const std::int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0) return fmt::format("{}:{:02}:{:02}", h, m, s);
    return fmt::format("{}:{:02}", m, s);
}

}  // namespace furrow::kits
