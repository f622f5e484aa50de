/*
 * Appends event lines to a text file in the platform's data folder, behind a static on/off switch.
 * The scene component copies its own flag into that switch when it is created and makes an empty
 * file if none exists. A read-only data folder stops both from writing.
 */
#include "game/util/Logger.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "engine/platform/Platform.h"

namespace furrow::game {

std::filesystem::path Logger::FilePath() { return Platform::dataFolder() / "EventLog.txt"; }

void Logger::Write(std::string_view className, std::string_view message) {
    // A run that only reads the data folder (another copy holds it) writes nothing there.
    if (!IsActivated || Platform::dataFolderReadOnly()) return;
    std::string line = "[" + Platform::localDateTime() + "]" + std::string(className) + " - " + std::string(message) + "\n";
    const std::string path = FilePath().string();
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) throw std::system_error(errno, std::generic_category(), "cannot open " + path);
    const bool written = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // Saved before fclose, which can set errno itself and hide why the write failed.
    const int err = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) throw std::system_error(written ? errno : err, std::generic_category(), "cannot write " + path);
}

bool LogSettings::singletonCreate() {
    // A later copy that removed itself must not overwrite the switch with its own isActive.
    if (!Singleton<LogSettings>::singletonCreate()) return false;
    Logger::IsActivated = isActive;
    const auto path = Logger::FilePath();
    std::error_code ec;
    if (!Platform::dataFolderReadOnly() && !std::filesystem::exists(path, ec)) {
        if (std::FILE* f = std::fopen(path.string().c_str(), "ab")) std::fclose(f);
    }
    return true;
}

}  // namespace furrow::game
