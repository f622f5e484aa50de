#pragma once
// The engine log: every subsystem and the game write plain text lines here.
// Lines go to stderr, to "furrow.log" in the data folder once it is opened,
// and into a bounded in-memory record that a scenario driver or a test reads
// back with a cursor.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/core.h>

namespace furrow {

enum class LogLevel { Info, Error };

struct LogRecord {
    std::uint64_t seq;  // 1 for the first line of the process, +1 per line
    LogLevel level;
    std::string text;   // exactly the text that was logged
};

// Writes one line. The text is kept byte for byte; only the sinks decorate it.
void logLine(LogLevel level, std::string_view text);

template <typename... Args>
void logInfo(fmt::format_string<Args...> format, Args&&... args) {
    logLine(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void logError(fmt::format_string<Args...> format, Args&&... args) {
    logLine(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

// Process-wide sinks and the recent-lines record. Safe to call from any thread.
class Log {
public:
    static constexpr std::string_view kFileName = "furrow.log";
    static constexpr std::size_t kRecentCapacity = 4096;

    // Starts copying lines into `file` (appending; the file rotates at a few
    // MiB). Replaces a file opened before. On failure an error line is logged
    // and the log carries on without a file.
    static bool openFile(const std::filesystem::path& file);
    static void closeFile();

    // Turns the stderr copy on or off (tests turn it off to keep output quiet).
    static void setEcho(bool on);

    // The sequence number of the newest line, 0 before the first. A cursor
    // set to this value makes `since` return only lines logged afterwards.
    static std::uint64_t latest();

    // The lines logged after `cursor` that are still in the record, oldest
    // first; moves `cursor` to the newest line. When more than
    // kRecentCapacity lines came in between, the oldest ones are gone and
    // the first returned seq shows the gap.
    static std::vector<LogRecord> since(std::uint64_t& cursor);
};

}  // namespace furrow
