#pragma once
// Moving a damaged settings file out of the way, so that a fresh store can
// start in its place while the old bytes stay around for inspection.
#include <chrono>
#include <filesystem>
#include <string>
#include <variant>

namespace furrow {

// "<file>.corrupt-YYYYmmdd-HHMMSS" in local time; when a file of that name
// exists already, the first free one of "...-2", "...-3", ...
std::filesystem::path quarantineName(const std::filesystem::path& file,
                                     std::chrono::system_clock::time_point when);

// Renames `file` and its SQLite companions ("-wal", "-shm", "-journal") to
// quarantineName(file, when) plus the same endings, so that no stale journal
// is left beside the fresh store. Returns the new name or why it failed.
std::variant<std::filesystem::path, std::string> quarantineStoreFile(const std::filesystem::path& file,
                                                                     std::chrono::system_clock::time_point when);

}  // namespace furrow
