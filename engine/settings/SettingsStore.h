#pragma once
// The engine's persistent key-value settings store. Everything the game
// remembers between runs lives here: 32-bit ints, 32-bit floats and strings
// under case-sensitive keys.
//
// Reads come from memory. Every write goes to disk before the setter returns,
// so a crash or a killed process loses nothing written before it. A damaged
// store file is moved aside and replaced by a fresh one; when no file can be
// used at all the store keeps working in memory only. Neither case throws:
// both are reported as error lines in the engine log.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace furrow {

class SettingsStore {
public:
    // Opens the store kept in `file` (for example <data folder>/settings.db),
    // creating it when absent.
    explicit SettingsStore(const std::filesystem::path& file);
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
