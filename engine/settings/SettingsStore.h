#pragma once
// The engine's persistent key-value settings store. Everything the game
// remembers between runs lives here: 32-bit ints, 32-bit floats and strings
// under case-sensitive keys.
//
// Reads come from memory. Every write goes to disk before the setter returns,
// so a crash or a killed process loses nothing written before it; a write the
// file refuses for a moment (another copy holding it, a full disk) stays
// waiting in memory and goes with the next write or save(). A row that cannot
// be read as a setting is moved to the file's quarantine table and the rest
// are kept. A damaged store file is moved aside and replaced by a fresh one.
// A file that is merely out of reach (no permission, read-only, locked) is
// never moved or replaced: what can be read is read, the run goes on in
// memory, and the log says that progress will not be kept. Nothing throws:
// every case is reported as an error line in the engine log.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/settings/SettingsDatabase.h"

namespace furrow {

class SettingsStore {
public:
    using Options = SettingsDatabase::Options;

    // Opens the store kept in `file` (for example <data folder>/settings.db),
    // creating it when absent.
    explicit SettingsStore(const std::filesystem::path& file, const Options& options = {});
    // A store that never touches disk.
    static SettingsStore memoryOnly();

    ~SettingsStore();
    SettingsStore(SettingsStore&&) noexcept;
    SettingsStore& operator=(SettingsStore&&) noexcept;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key that is absent, or holds a value of another type, reads as the default.
    std::int32_t getInt(std::string_view key) const;
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const;
    float getFloat(std::string_view key) const;
    float getFloat(std::string_view key, float fallback) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;

    // A write replaces the key's value and its type.
    void setInt(std::string_view key, std::int32_t value);
    // Adds to the int under `key` as one step in the file, so that another
    // copy of the game adding at the same time loses nothing; the sum stops
    // at the 32-bit limits, and a key that is absent or of another type
    // counts as 0. Returns the new value.
    std::int32_t addInt(std::string_view key, std::int32_t delta);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // True once the key has been written with any type, whatever its value.
    bool hasKey(std::string_view key) const;
    // The stored value as text whatever its type ("" when absent), for
    // scripts and inspection.
    std::string getText(std::string_view key) const;

    // Writes are already on disk; this also makes them safe against power
    // loss (a WAL checkpoint with fsync).
    void save();

    // False when the store lives in memory only.
    bool isPersistent() const;
    // The store file as given, even when the store fell back to memory.
    const std::filesystem::path& file() const;

    // Removes every key. Tests only: the game never deletes a key.
    void clearAll();

private:
    struct Impl;
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace furrow
