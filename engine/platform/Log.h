#pragma once
// The engine log: plain lines and error lines.
#include <cstdint>
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

enum class LogLevel { Info, Error };

struct LogRecord {
    uint64_t seq;
    LogLevel level;
    std::string text;
};

void logLine(LogLevel level, std::string_view text);

template <class... Args>
void logInfo(fmt::format_string<Args...> f, Args&&... args) {
    logLine(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void logError(fmt::format_string<Args...> f, Args&&... args) {
    logLine(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

namespace Log {
// Lines recorded after `cursor`; moves the cursor past them.
std::vector<LogRecord> since(uint64_t& cursor);
void setEcho(bool echoToStderr);
}  // namespace Log

}  // namespace furrow
