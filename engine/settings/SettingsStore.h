#pragma once
// The engine's persistent key-value settings store. Everything the game
// remembers between runs lives here: 32-bit ints, 32-bit floats and strings
// under case-sensitive keys.
//
// Reads come from memory. Every write goes to disk before the setter returns,
// so a crash or a killed process loses nothing written before it; a write the
// file refuses for a moment (another copy holding it, a full disk) stays
// waiting in memory and goes with the next write or save(). Writes made
// inside a transaction() reach the file together when it commits, or not at
// all: one player action that changes several keys is never found half done.
//
// A row that cannot be read as a setting is moved to the file's quarantine
// table and the rest are kept. A damaged store file is moved aside and
// replaced by a fresh one. A file that is merely out of reach is never moved
// or replaced: unreadable or locked, the run goes on in memory; read-only (its
// bits, its folder, a full disk, or a run told not to write), its settings
// are read and the run goes on in memory. Either way notKeptBecause() says
// why this run's progress will not be kept. Nothing throws: every case is
// reported as an error line in the engine log.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/settings/SettingsDatabase.h"

namespace furrow {

// What an int key may hold. A stored value outside [min, max], or of another
// type, is refused: it reads as `fallback` (with one error line per key), and
// no add or take builds on it: the row is set aside and the key starts again
// from `fallback`.
struct IntRule {
    std::int32_t fallback = 0;
    std::int32_t min = std::numeric_limits<std::int32_t>::min();
    std::int32_t max = std::numeric_limits<std::int32_t>::max();

    bool allows(std::int32_t value) const { return value >= min && value <= max; }
};

class SettingsStore {
    struct Impl;

public:
    using Options = SettingsDatabase::Options;

    // The writes of one player action. Reads made while it is open see its
    // writes; commit() makes them one change of the file (or of the enclosing
    // transaction, when this one is nested in another); a transaction that
    // ends without commit() leaves nothing of its writes anywhere. They end in
    // the order they began.
    class Transaction {
    public:
        Transaction() = default;  // belongs to no store: commit() does nothing
        ~Transaction();
        Transaction(Transaction&& other) noexcept;
        Transaction& operator=(Transaction&&) = delete;
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        void commit();

    private:
        friend class SettingsStore;
        Transaction(std::weak_ptr<Impl> store, std::size_t depth, std::uint64_t serial)
            : store_(std::move(store)), depth_(depth), serial_(serial) {}
        void end(bool keep);
        std::weak_ptr<Impl> store_;
        std::size_t depth_ = 0;  // 1 for the outermost; 0 once ended
        std::uint64_t serial_ = 0;
    };

    // Opens the store kept in `file` (for example <data folder>/settings.db),
    // creating it when absent.
    explicit SettingsStore(const std::filesystem::path& file, const Options& options = {});
    // A store that never touches disk, on purpose (tests, tools).
    static SettingsStore memoryOnly();

    ~SettingsStore();
    SettingsStore(SettingsStore&&) noexcept;
    SettingsStore& operator=(SettingsStore&&) noexcept;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    [[nodiscard]] Transaction transaction();
    bool inTransaction() const;
    // Runs `action` once the writes made so far are in the file: at once
    // outside a transaction, after the outermost one commits inside one, and
    // never when it is rolled back. (Listeners of a changed value run here,
    // so that none of them sees an action half done.)
    void afterCommit(std::function<void()> action);

    // A key that is absent, or holds a value of another type, reads as the default.
    std::int32_t getInt(std::string_view key) const;
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const;
    float getFloat(std::string_view key) const;
    float getFloat(std::string_view key, float fallback) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;

    // The same reads as a game key is read: a value that is there but is
    // refused (another type, or outside the rule) is logged once per key.
    std::int32_t readInt(std::string_view key, const IntRule& rule) const;
    float readFloat(std::string_view key, float fallback) const;
    std::string readString(std::string_view key, std::string_view fallback) const;

    // A write replaces the key's value and its type.
    void setInt(std::string_view key, std::int32_t value);
    // Refuses (with an error line, writing nothing) a value the rule does not allow.
    bool setInt(std::string_view key, std::int32_t value, const IntRule& rule);
    // Adds to the int under `key` inside one transaction of the file, so that
    // another copy of the game adding at the same time loses nothing; the sum
    // stops at the rule's limits. A value the rule refuses counts as its
    // fallback. Returns the new value.
    std::int32_t addInt(std::string_view key, std::int32_t delta, const IntRule& rule = {});
    // Takes `amount` from the int under `key` when what is left stays within
    // the rule, in one step of the file (the value is read from the file
    // there, not from memory). Returns the new value, or nothing when it
    // would go below the rule's minimum (or `amount` is negative): then
    // nothing is written.
    std::optional<std::int32_t> takeInt(std::string_view key, std::int32_t amount, const IntRule& rule);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // True once the key has been written with any type, whatever its value.
    bool hasKey(std::string_view key) const;
    // The stored value as text whatever its type ("" when absent), for
    // scripts and inspection.
    std::string getText(std::string_view key) const;

    // Writes are already on disk; this also makes them safe against power
    // loss (a WAL checkpoint with fsync). Inside a transaction it happens
    // once the outermost one commits.
    void save();

    // False when the store lives in memory only.
    bool isPersistent() const;
    // Why what this run writes will not be kept (the file could only be read,
    // or could not be used at all); nothing while it is kept, and nothing for
    // a store that is in memory on purpose.
    const std::optional<std::string>& notKeptBecause() const;
    // The store file as given, even when the store fell back to memory.
    const std::filesystem::path& file() const;

    // Removes every key. Tests only: the game never deletes a key.
    void clearAll();

private:
    explicit SettingsStore(std::shared_ptr<Impl> impl);
    static void saveNow(Impl& impl);
    std::shared_ptr<Impl> impl_;
};

}  // namespace furrow
