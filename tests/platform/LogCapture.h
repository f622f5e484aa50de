#pragma once
// Collects the engine log lines written while it exists, with the stderr copy
// silenced so that expected errors do not clutter the test output.
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace furrow::test {

class LogCapture {
public:
    LogCapture() : cursor_(Log::latest()) { Log::setEcho(false); }
    ~LogCapture() { Log::setEcho(true); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines of the given level logged since the previous call.
    std::vector<std::string> take(LogLevel level) {
        std::vector<std::string> texts;
        for (const LogRecord& record : Log::since(cursor_)) {
            if (record.level == level) texts.push_back(record.text);
        }
        return texts;
    }
    std::vector<std::string> errors() { return take(LogLevel::Error); }

private:
    std::uint64_t cursor_;
};

}  // namespace furrow::test
