#pragma once
// The device's calendar clock: the date and time the phone shows, for
// everything the game measures in hours and days of the player's life (a
// daily prize, the spin wheel's cooldown, the reward box's wait). Unlike the
// game's Clock it runs on while the game is closed, and the player can set
// it back or forward in the phone's settings; whoever reads it must expect
// both.
//
// There is one wall clock in the process. The game window reads the system
// clock; a headless run (scripts, tests) starts it at the system time and
// lets it run with the engine's simulated real time (Runtime does that), so
// a simulated hour is an hour on the wall too. On top of whatever the source
// says sits a shift, moved by the scenario driver (`clock wall +2h`) and by
// tests; a test may also give a source of its own (before the game starts:
// a headless run then leaves it alone) and a fixed time zone.
//
//   const WallClock::TimePoint now = WallClock::now();
//   const std::int64_t day = WallClock::localDay(now);   // the player's calendar day
//   WallClock::shift(std::chrono::hours(2));             // two hours later, at once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace furrow {

class WallClock {
public:
    using Duration = std::chrono::microseconds;
    // A moment in UTC.
    using TimePoint = std::chrono::sys_time<Duration>;
    using Source = std::function<TimePoint()>;

    // Now, as the source says, plus the shift.
    static TimePoint now();
    // The system clock.
    static TimePoint systemNow();

    // Where the time comes from; nothing: the system clock. The shift stays.
    static void setSource(Source source);
    static bool hasSource();
    // Moves the clock by `by` (negative: back), at once and for good.
    static void shift(Duration by);
    static Duration shifted();
    // The system clock, no shift, the system's time zone.
    static void reset();

    // How far local time is ahead of UTC at `t`: the phone's time zone with
    // its summer time, or the fixed offset a test set.
    static std::chrono::seconds utcOffset(TimePoint t);
    static void setUtcOffset(std::optional<std::chrono::seconds> fixed);

    // The local calendar day of `t`, counted from 1 January 1970 (a day
    // begins at local midnight).
    static std::int64_t localDay(TimePoint t);
    // Local date and time as "YYYY-MM-DD HH:MM:SS".
    static std::string localText(TimePoint t);
    // The moment such a text names, read strictly: nothing for any other
    // text, a date that does not exist (31 April) or a year outside 1 to 9999.
    static std::optional<TimePoint> parseLocalText(std::string_view text);
};

}  // namespace furrow
