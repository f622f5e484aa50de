// The wall clock: its source and shift, the player's local calendar day and
// the local date-and-time text it writes and reads back.
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/platform/WallClock.h"

using namespace furrow;
using namespace std::chrono;

namespace {

// The clock's source, shift and UTC offset are static state shared by the whole process, so each
// test's settings are undone in TearDown, even after a failed assertion.
class WallClockTest : public ::testing::Test {
protected:
    void TearDown() override { WallClock::reset(); }
    static WallClock::TimePoint utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
        // The conversion to sys_days does not reject a bad day: April 31 would silently become May
        // 1, so pass real dates.
        return sys_days(year_month_day{year(y), month(mo), day(d)}) + hours(h) + minutes(mi) + seconds(s);
    }
};

TEST_F(WallClockTest, ASourceAndAShiftMakeNow) {
    const WallClock::TimePoint t0 = utc(2025, 3, 1, 12, 0, 0);
    // The source holds t0 by reference, so it has to be replaced before this test returns.
    WallClock::setSource([&] { return t0; });
    EXPECT_EQ(WallClock::now(), t0);
    WallClock::shift(hours(2));
    WallClock::shift(-minutes(30));
    EXPECT_EQ(WallClock::now(), t0 + minutes(90));
    WallClock::setSource(nullptr);
    // Two hours forward and thirty minutes back leave 90 minutes; the one-second tolerance covers
    // the gap between the two clock reads.
    EXPECT_NEAR(double(duration_cast<seconds>(WallClock::now() - WallClock::systemNow()).count()), 90 * 60, 1)
        << "the shift stays on the system clock";
    Platform::setWallClock([] { return std::int64_t{1798000000}; });
    EXPECT_EQ(Platform::wallClockSeconds(), 1798000000 + 90 * 60) << "the platform's seconds are the same clock";
}

// A day begins at local midnight: two hours east of Greenwich, 22:30 UTC is
// already the next day.
TEST_F(WallClockTest, TheLocalDayTurnsAtLocalMidnight) {
    WallClock::setUtcOffset(hours(2));
    const WallClock::TimePoint lateUtc = utc(2025, 3, 1, 22, 30, 0);
    EXPECT_EQ(WallClock::localText(lateUtc), "2025-03-02 00:30:00");
    // At +2 hours, 21:59:59 UTC is 23:59:59 on March 1 and 22:30 is 00:30 on March 2, hence one
    // day apart.
    EXPECT_EQ(WallClock::localDay(lateUtc), WallClock::localDay(utc(2025, 3, 1, 21, 59, 59)) + 1);
    // A new offset replaces the old one: 22:30 less five hours is 17:30, with nothing left of the
    // earlier two.
    WallClock::setUtcOffset(hours(-5));
    EXPECT_EQ(WallClock::localText(lateUtc), "2025-03-01 17:30:00");
    EXPECT_EQ(WallClock::localDay(lateUtc), sys_days(year_month_day{year(2025), month(3), day(1)}).time_since_epoch().count());
}

TEST_F(WallClockTest, LocalTextReadsBackToTheSameSecond) {
    WallClock::setUtcOffset(seconds(5 * 3600 + 30 * 60));
    // At +5:30 the first case crosses into 2026 locally, so reading back must undo a change of
    // year.
    for (const WallClock::TimePoint t : {utc(2025, 12, 31, 23, 59, 59), utc(2024, 2, 29, 0, 0, 0), utc(1, 1, 1, 6, 0, 0)}) {
        const std::string text = WallClock::localText(t);
        const auto back = WallClock::parseLocalText(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, floor<seconds>(t)) << text;
    }
}

TEST_F(WallClockTest, TextThatIsNotADateAndTimeReadsAsNothing) {
    // "+025" fills four characters, so a length check alone would let it through; year 0000 is
    // refused although chrono accepts it.
    for (const char* text : {"", "2025-04-31 10:00:00", "2025-02-29 10:00:00", "2025-13-01 10:00:00",
                             "2025-01-01 24:00:00", "2025-01-01 10:60:00", "2025-01-01 10:00:60", "0000-01-01 00:00:00",
                             "2025-01-01T10:00:00", "2025-1-01 10:00:00", "+025-01-01 10:00:00", "2025-01-01 10:00:00 ",
                             "-638412345678901234", "yesterday"})
        EXPECT_FALSE(WallClock::parseLocalText(text).has_value()) << text;
}

}  // namespace
