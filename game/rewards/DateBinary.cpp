/*
 * Converts between a wall-clock moment and the decimal text of a 64-bit tick count with a marker
 * bit on top. write and read mirror each other through the same constants, so a change to the form
 * must be made in both. Parts of a microsecond in a text are dropped on reading.
 */
#include "game/rewards/DateBinary.h"

#include <charconv>
#include <cstdint>

namespace furrow::game::dateBinary {

namespace {
constexpr std::uint64_t kLocalMarker = 0x8000000000000000ull;
constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
// Ticks from 1 January of year 1 to 1 January 1970, and to the end of year 9999.
constexpr std::int64_t kTicksAt1970 = 621355968000000000;
constexpr std::int64_t kLastTick = 3155378975999999999;
constexpr std::int64_t kTicksPerMicrosecond = 10;
}  // namespace

std::string write(WallClock::TimePoint moment) {
    std::int64_t ticks = moment.time_since_epoch().count() * kTicksPerMicrosecond + kTicksAt1970;
    // Clamped before the marker is set, since a negative count already has its top bit set. Moment
    // 0 gives 621355968000000000 ticks and the text -8602016068854775808.
    if (ticks < 0) ticks = 0;
    if (ticks > kLastTick) ticks = kLastTick;
    return std::to_string(static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kLocalMarker));
}

std::variant<WallClock::TimePoint, std::string> read(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end is checked too: "12x"
    // parses as 12 but is refused.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::string("not a whole number");
    const auto bits = static_cast<std::uint64_t>(value);
    if (!(bits & kLocalMarker)) return std::string("not marked as a local time");
    const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if (ticks > kLastTick) return std::string("before year 1 or after 9999");
    return WallClock::TimePoint(WallClock::Duration((ticks - kTicksAt1970) / kTicksPerMicrosecond));
}

}  // namespace furrow::game::dateBinary
