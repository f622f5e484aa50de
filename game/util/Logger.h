#pragma once
// The event log: one time-stamped line per message appended to
// "EventLog.txt" in the persistent data folder.
//
//   Logger::Log(*this, "event sent");  ->  "[2026-12-23 10:15:02]FbAnalytics - event sent"
//
// The file is opened and closed for every line, grows without limit and is
// never rotated. A file that cannot be opened or written costs that line and
// nothing else: the game goes on (a data folder on a read-only card still
// plays), the first such failure of a run is reported in the engine log, and
// Log answers false so a writer can tell.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"
#include "game/util/Singleton.h"

namespace furrow::game {

class Logger {
public:
    static inline bool IsActivated = true;

    static std::filesystem::path FilePath();

    // True when the line was written or the log is switched off.
    template <class T>
    static bool Log(const T&, std::string_view message) {
        return Write(typeInfoOf<T>().name, message);
    }
    // The same for a writer known by class name.
    static bool Write(std::string_view className, std::string_view message);

private:
    static inline bool failureReported_ = false;  // once per run, not once per line
    static void failed(const std::string& what);
};

// Scene switch of the event log: copies isActive into Logger::IsActivated
// when created and makes sure the file exists.
class LogSettings : public Singleton<LogSettings> {
public:
    bool isActive = true;

    static void reflect(Reflector<LogSettings>& r) { r.field("isActive", &LogSettings::isActive); }

protected:
    bool singletonCreate() override;
};

}  // namespace furrow::game
