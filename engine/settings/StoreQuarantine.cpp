/*
 * Finds a free name beside the damaged file, renames the file to it, then moves the SQLite
 * companions that exist under the same new name, stopping at the first error.
 */
#include "engine/settings/StoreQuarantine.h"

#include <array>
#include <ctime>
#include <string_view>
#include <system_error>

#include <fmt/core.h>

namespace furrow {
namespace {

constexpr std::array<std::string_view, 3> kCompanions{"-wal", "-shm", "-journal"};

// The stamp takes 15 characters, well within the buffer. localtime_r fills a local struct rather
// than the shared one localtime uses.
std::string localStamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return std::string(text.data(), length);
}

std::filesystem::path withEnding(const std::filesystem::path& file, std::string_view ending) {
    std::filesystem::path result = file;
    result += ending;
    return result;
}

// Looks at the link itself, so a dangling symlink counts as taken. A name that cannot be examined
// counts as free.
bool taken(const std::filesystem::path& name) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(name, ec));
}

}  // namespace

std::filesystem::path quarantineName(const std::filesystem::path& file,
                                     std::chrono::system_clock::time_point when) {
    const std::filesystem::path base = withEnding(file, ".corrupt-" + localStamp(when));
    std::filesystem::path name = base;
    // The search matters because a POSIX rename silently replaces an existing target file.
    for (int copy = 2; taken(name); ++copy) name = withEnding(base, fmt::format("-{}", copy));
    return name;
}

std::variant<std::filesystem::path, std::string> quarantineStoreFile(const std::filesystem::path& file,
                                                                     std::chrono::system_clock::time_point when) {
    const std::filesystem::path target = quarantineName(file, when);
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) return fmt::format("cannot rename {} to {}: {}", file.string(), target.string(), ec.message());
    for (std::string_view ending : kCompanions) {
        const std::filesystem::path companion = withEnding(file, ending);
        if (!taken(companion)) continue;
        std::filesystem::rename(companion, withEnding(target, ending), ec);
        // Reported as failure although the main file has already moved: SQLite finds journals by
        // name and could apply this one to a fresh store.
        if (ec) return fmt::format("cannot move {} aside: {}", companion.string(), ec.message());
    }
    return target;
}

}  // namespace furrow
