#pragma once
// The 64-bit date form "LastWatchedTime" is kept in: a signed 64-bit number
// written in decimal, whose top bit marks a local time and whose low 62 bits
// are the moment in UTC as 100-nanosecond ticks since 1 January of year 1,
// 00:00 (so the text is negative). The second bit from the top may also be
// set (a local time in a repeated summer-time hour); it means the same moment.
//
//   dateBinary::write(WallClock::now())   -> "-8584958523712854808"
//   dateBinary::read(text)                -> the moment, or why the text is no such date
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/WallClock.h"

namespace furrow::game::dateBinary {

std::string write(WallClock::TimePoint moment);
// The moment the text names; otherwise a reason for the log ("not a whole
// number", "not marked as a local time", "before year 1 or after 9999").
std::variant<WallClock::TimePoint, std::string> read(std::string_view text);

}  // namespace furrow::game::dateBinary
