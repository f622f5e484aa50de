#pragma once
// The analytics SDK's spool on the device: every event the SDK accepts, one
// JSON line each, in the data folder, oldest first:
//
//   {"time":"2027-01-01T09:15:02Z","name":"Mode_1_Level_3_Started","params":{},"session":"5f0c9a31d2e4b877"}
//
// The spool is bounded: the newest lines go to analytics.jsonl; when it
// would pass half the bound it becomes analytics.1.jsonl (replacing the one
// before, so the oldest half is what goes) and a fresh file starts. On disk
// there is never more than the bound, and never less than half of it once
// that much was written. Each line is written whole and flushed to the file
// before write() returns, so a killed game loses nothing already written; a
// line cut short (a full disk) is skipped when the spool is read.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kits/analytics/AnalyticsTypes.h"

namespace furrow::kits::analytics {

struct SpoolEvent {
    std::string time;     // UTC, "YYYY-MM-DDTHH:MM:SSZ"
    std::string name;
    Parameters params;
    std::string session;  // the run of the game that logged it
};

class EventSpool {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    static constexpr std::string_view kOlderFileName = "analytics.1.jsonl";

    // A spool in `folder` keeping at most `maxBytes` on disk. Nothing is
    // opened until the first write.
    EventSpool(std::filesystem::path folder, std::uint64_t maxBytes);
    ~EventSpool();
    EventSpool(const EventSpool&) = delete;
    EventSpool& operator=(const EventSpool&) = delete;

    // Appends one line. False when it could not be written; the first
    // failure of a run logs an error line. A spool that cannot be opened
    // stays shut for the run (no retries on every event).
    bool write(const SpoolEvent& event);
    // Removes every line kept.
    void clear();

    // The JSON line of an event (no line end), and an event read back from one.
    static std::string lineOf(const SpoolEvent& event);
    static std::optional<SpoolEvent> parse(std::string_view line);

    struct Contents {
        std::vector<SpoolEvent> events;  // oldest first
        int unreadable = 0;              // lines that are not an event (cut short, edited by hand)
    };
    // Everything kept in `folder` (nothing when there is no spool).
    static Contents read(const std::filesystem::path& folder);

private:
    bool open();
    void failed(std::string_view what);

    struct File;
    std::filesystem::path folder_;
    std::uint64_t maxBytes_;
    std::unique_ptr<File> file_;
    bool shut_ = false;      // could not be opened: nothing more is tried this run
    bool reported_ = false;  // a failure has been logged this run
};

}  // namespace furrow::kits::analytics
