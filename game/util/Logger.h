#pragma once
// The event log: one time-stamped line per message appended to
// "EventLog.txt" in the persistent data folder.
//
//   Logger::Log(*this, "event sent");  ->  "[2026-12-23 10:15:02]FbAnalytics - event sent"
//
// The file is opened and closed for every line, grows without limit and is
// never rotated. A file that cannot be opened or written throws
// std::system_error to the caller (the writer decides whether that matters).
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

    template <class T>
    static void Log(const T&, std::string_view message) {
        Write(typeInfoOf<T>().name, message);
    }
    // The same for a writer known by class name.
    static void Write(std::string_view className, std::string_view message);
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
