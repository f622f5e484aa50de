/*
 * Tells the time as a source function or the system clock gives it, plus an adjustable shift, and
 * converts such moments to and from local dates. Source, shift and fixed offset share one
 * process-wide state, so a change made anywhere shows in the next reading. Local days, printed
 * text and parsed text all take their offset from utcOffset, which keeps them in agreement under a
 * fixed zone too.
 */
#include "engine/platform/WallClock.h"

#include <fmt/format.h>

#include <charconv>
#include <ctime>

namespace furrow {

namespace {

using namespace std::chrono;

struct WallClockState {
    WallClock::Source source;
    WallClock::Duration shift{0};
    std::optional<seconds> fixedOffset;
};

WallClockState& state() {
    static WallClockState s;
    return s;
}

// The digits text[from, from + n) as a number; nothing unless all are digits.
std::optional<int> digits(std::string_view text, size_t from, size_t n) {
    int v = 0;
    const char* first = text.data() + from;
    const auto [end, ec] = std::from_chars(first, first + n, v);
    // from_chars accepts a leading minus and stops quietly at the first non-digit, so "-1" and
    // "1a" both need these extra checks.
    if (ec != std::errc() || end != first + n || *first == '+' || *first == '-') return std::nullopt;
    return v;
}

}  // namespace

WallClock::TimePoint WallClock::systemNow() { return time_point_cast<Duration>(system_clock::now()); }

WallClock::TimePoint WallClock::now() {
    const WallClockState& s = state();
    return (s.source ? s.source() : systemNow()) + s.shift;
}

void WallClock::setSource(Source source) { state().source = std::move(source); }
bool WallClock::hasSource() { return bool(state().source); }
void WallClock::shift(Duration by) { state().shift += by; }
WallClock::Duration WallClock::shifted() { return state().shift; }
// Replacing the whole state drops the source, the shift and the fixed offset together.
void WallClock::reset() { state() = WallClockState{}; }

seconds WallClock::utcOffset(TimePoint t) {
    if (state().fixedOffset) return *state().fixedOffset;
    // floor, unlike a plain cast, also rounds down before 1970: -0.5 s becomes -1, not 0.
    const std::time_t when = static_cast<std::time_t>(floor<seconds>(t).time_since_epoch().count());
    std::tm local{};
    if (!localtime_r(&when, &local)) return seconds(0);
    return seconds(local.tm_gmtoff);
}

void WallClock::setUtcOffset(std::optional<seconds> fixed) { state().fixedOffset = fixed; }

std::int64_t WallClock::localDay(TimePoint t) {
    // With an offset of +1 h, 23:30 UTC becomes 00:30 and counts as the next day.
    return floor<days>(t + utcOffset(t)).time_since_epoch().count();
}

std::string WallClock::localText(TimePoint t) {
    const auto local = floor<seconds>(t + utcOffset(t));
    const auto day = floor<days>(local);
    const year_month_day date(day);
    const hh_mm_ss<seconds> time(local - day);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", int(date.year()), unsigned(date.month()),
                       unsigned(date.day()), time.hours().count(), time.minutes().count(), time.seconds().count());
}

std::optional<WallClock::TimePoint> WallClock::parseLocalText(std::string_view text) {
    // The length test comes first because the indexing here and the reads in digits rely on 19
    // characters.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const auto y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
    const auto h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s || *y < 1 || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    const year_month_day date{year(*y), month(unsigned(*mo)), day(unsigned(*d))};
    if (!date.ok()) return std::nullopt;
    const TimePoint asIfUtc = sys_days(date) + hours(*h) + minutes(*mi) + seconds(*s);
    // The offset that holds at the moment itself, found from a first guess.
    const TimePoint guess = asIfUtc - utcOffset(asIfUtc);
    // Say the offset goes from +1 h to +2 h at 01:00 UTC and the text says 01:30. The guess uses
    // +2 h and gives 23:30 UTC the day before, where +1 h holds, so the result is 00:30 UTC.
    return asIfUtc - utcOffset(guess);
}

}  // namespace furrow
