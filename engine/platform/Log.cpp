#include "engine/platform/Log.h"

#include <deque>
#include <memory>
#include <mutex>

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace furrow {
namespace {

// The log file of a long session must not fill the phone: it rolls over into
// "furrow.1.log" and so on, keeping a few files of this size.
constexpr std::size_t kFileBytes = 2 * 1024 * 1024;
constexpr std::size_t kKeptFiles = 2;

// Sinks are single-threaded: every use happens under LogState::mutex.
struct LogState {
    std::mutex mutex;
    std::deque<LogRecord> recent;
    std::uint64_t lastSeq = 0;
    std::shared_ptr<spdlog::sinks::stderr_color_sink_st> echo;
    std::shared_ptr<spdlog::sinks::sink> file;
    spdlog::logger logger{"furrow"};

    LogState() : echo(std::make_shared<spdlog::sinks::stderr_color_sink_st>()) {
        echo->set_pattern("%^[%l]%$ %v");
        logger.sinks().push_back(echo);
        logger.set_level(spdlog::level::trace);
        // A crash must not swallow the lines just before it.
        logger.flush_on(spdlog::level::trace);
    }

    void remember(LogLevel level, std::string_view text) {
        recent.push_back(LogRecord{++lastSeq, level, std::string(text)});
        if (recent.size() > Log::kRecentCapacity) recent.pop_front();
    }

    void write(LogLevel level, std::string_view text) {
        remember(level, text);
        const auto spdLevel = level == LogLevel::Error ? spdlog::level::err : spdlog::level::info;
        logger.log(spdLevel, spdlog::string_view_t(text.data(), text.size()));
    }

    void dropFile() {
        if (!file) return;
        auto& sinks = logger.sinks();
        std::erase(sinks, file);
        file.reset();
    }
};

// Never destroyed: lines logged from static destructors at exit must still work.
LogState& state() {
    static LogState* instance = new LogState;
    return *instance;
}

}  // namespace

void logLine(LogLevel level, std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.write(level, text);
}

bool Log::openFile(const std::filesystem::path& file) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.dropFile();
    try {
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_st>(file.string(), kFileBytes,
                                                                            kKeptFiles);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.file = sink;
        s.logger.sinks().push_back(sink);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        s.write(LogLevel::Error, fmt::format("Log: cannot open log file {}: {}", file.string(), e.what()));
        return false;
    }
}

void Log::closeFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.dropFile();
}

void Log::setEcho(bool on) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echo->set_level(on ? spdlog::level::trace : spdlog::level::off);
}

std::uint64_t Log::latest() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.lastSeq;
}

std::vector<LogRecord> Log::since(std::uint64_t& cursor) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<LogRecord> lines;
    if (!s.recent.empty()) {
        // Sequence numbers in the record are contiguous, so the first line to
        // return sits at a known offset.
        const std::uint64_t oldest = s.recent.front().seq;
        const std::uint64_t skip = cursor >= oldest ? cursor - oldest + 1 : 0;
        if (skip < s.recent.size()) {
            lines.assign(s.recent.begin() + static_cast<std::ptrdiff_t>(skip), s.recent.end());
        }
    }
    cursor = s.lastSeq;
    return lines;
}

}  // namespace furrow
