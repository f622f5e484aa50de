// The analytics spool on disk: bounded with the oldest lines dropped first,
// read back in order, a line cut short skipped without costing the next
// one, and a folder that cannot hold it reported once.
#include <gtest/gtest.h>

#include <filesystem>

#include "kits/analytics/EventSpool.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempDir.h"

using namespace furrow;
using namespace furrow::kits::analytics;

namespace {

// Writes numbered events into spools in temporary folders, reads them back and compares what
// survived. The number goes into both the name and a parameter, so a gap or a wrong order can be
// seen. Several tests let one spool go out of scope and open another on the same folder, as two
// runs of the game would.
SpoolEvent event(int n) { return {"2027-01-01T00:00:00Z", "event_" + std::to_string(n), {{"n", n}}, "abc"}; }

// The bound covers the current and the older file together. The error_code form of file_size lets
// a file that does not exist yet count as 0 instead of throwing.
std::uintmax_t sizeOnDisk(const std::filesystem::path& dir) {
    std::uintmax_t total = 0;
    for (std::string_view name : {EventSpool::kFileName, EventSpool::kOlderFileName}) {
        std::error_code ec;
        const auto n = std::filesystem::file_size(dir / name, ec);
        if (!ec) total += n;
    }
    return total;
}

TEST(EventSpoolTest, KeepsWithinItsBoundDroppingTheOldestFirst) {
    test::TempDir dir;
    constexpr std::uint64_t kBound = 16 * 1024;
    // 88 bytes with the newline. The length of a four-digit event is the right one, since at most
    // 186 such lines fit in 16384 bytes and the survivors of 2000 are thus all numbered above
    // 1000.
    const size_t line = EventSpool::lineOf(event(1000)).size() + 1;
    {
        EventSpool spool(dir.path(), kBound);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_TRUE(spool.write(event(i)));
            ASSERT_LE(sizeOnDisk(dir.path()), kBound) << "after event " << i;
        }
    }
    const auto kept = EventSpool::read(dir.path());
    EXPECT_EQ(kept.unreadable, 0);
    ASSERT_FALSE(kept.events.empty());
    EXPECT_EQ(kept.events.back().name, "event_1999") << "the newest is always there";
    // In numbers: at least 8192 - 88 = 8104 bytes, which is 93 events or more.
    EXPECT_GE(kept.events.size() * line, kBound / 2 - line) << "at least half the bound is kept";
    for (size_t i = 1; i < kept.events.size(); ++i)
        ASSERT_EQ(std::get<std::int64_t>(kept.events[i].params[0].value), std::get<std::int64_t>(kept.events[i - 1].params[0].value) + 1)
            << "oldest first, nothing missing in between";
}

TEST(EventSpoolTest, ALaterRunAppendsToWhatAnEarlierOneKept) {
    test::TempDir dir;
    {
        EventSpool spool(dir.path(), 1 << 20);
        spool.write(event(1));
    }
    {
        EventSpool spool(dir.path(), 1 << 20);
        spool.write(event(2));
    }
    const auto kept = EventSpool::read(dir.path());
    ASSERT_EQ(kept.events.size(), 2u);
    EXPECT_EQ(kept.events[0].name, "event_1");
    EXPECT_EQ(kept.events[1].name, "event_2");
}

TEST(EventSpoolTest, ALineCutShortIsSkippedAndTheNextOneKept) {
    test::TempDir dir;
    const std::string whole = EventSpool::lineOf(event(1));
    // One whole line, then half a line without its newline, as a run that was stopped in the
    // middle of a write leaves it.
    test::writeFile(dir / std::string(EventSpool::kFileName), whole + "\n" + whole.substr(0, whole.size() / 2));
    {
        // The new writer has to begin on a fresh line; appended straight to the torn half, event 2
        // would be unreadable too.
        EventSpool spool(dir.path(), 1 << 20);
        spool.write(event(2));
    }
    const auto kept = EventSpool::read(dir.path());
    EXPECT_EQ(kept.unreadable, 1);
    ASSERT_EQ(kept.events.size(), 2u);
    EXPECT_EQ(kept.events[1].name, "event_2");
}

TEST(EventSpoolTest, LinesThatAreNotEventsAreCountedNotRead) {
    test::TempDir dir;
    // Four bad lines: no JSON, an object without fields, a time that is a number, and a parameter
    // that is a list. The good line after them must still be read.
    test::writeFile(dir / std::string(EventSpool::kFileName),
                    "not json\n{}\n{\"time\":1,\"name\":\"x\",\"params\":{},\"session\":\"s\"}\n"
                    "{\"time\":\"t\",\"name\":\"x\",\"params\":{\"a\":[1]},\"session\":\"s\"}\n" +
                        EventSpool::lineOf(event(7)) + "\n");
    const auto kept = EventSpool::read(dir.path());
    EXPECT_EQ(kept.unreadable, 4);
    ASSERT_EQ(kept.events.size(), 1u);
    EXPECT_EQ(kept.events[0].name, "event_7");
}

TEST(EventSpoolTest, AFolderThatCannotHoldItIsReportedOnceAndNothingElseBreaks) {
    test::TempDir dir;
    test::LogCapture logs;
    // A plain file in place of a parent folder makes creating the spool's folder impossible,
    // whatever rights the test runs with.
    test::writeFile(dir / "file", "a file where the folder should be");
    EventSpool spool(dir / "file" / "spool", 1 << 20);
    EXPECT_FALSE(spool.write(event(1)));
    EXPECT_FALSE(spool.write(event(2)));
    const auto errors = logs.errors();
    // Two failed writes, one error line.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot be opened"), std::string::npos) << errors[0];
}

TEST(EventSpoolTest, ReadingAFolderWithoutASpoolFindsNothing) {
    test::TempDir dir;
    const auto kept = EventSpool::read(dir.path());
    EXPECT_TRUE(kept.events.empty());
    EXPECT_EQ(kept.unreadable, 0);
}

}  // namespace
