#pragma once
// The SQLite file behind SettingsStore: opening with integrity and schema
// checks, loading every row (moving rows it cannot read into a quarantine
// table), one autocommitted upsert per write and an atomic add for counters.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/settings/SettingsValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace furrow {

class SettingsDatabase {
public:
    // Why a file could not be used: a damaged file is worth moving aside and
    // starting afresh; an unavailable one (folder missing, no permission to
    // read it, locked by another process) must be left exactly as it is.
    enum class Failure { Damaged, Unavailable };

    struct OpenError {
        Failure failure;
        std::string reason;
    };

    struct Options {
        // How long one statement waits for another connection to the same
        // file (a second copy of the game) before it counts as failed; a
        // write is tried kWriteAttempts times.
        std::chrono::milliseconds busyTimeout{1000};
        // Test seam: runs when an empty file is about to get its table, so
        // that a test can play a second copy of the game doing it first.
        std::function<void()> beforeCreatingTable;
    };
    static constexpr int kWriteAttempts = 3;

    // A row that could not be read as a setting and was moved out of the way.
    struct SetAside {
        std::string key;
        std::string reason;
        bool moved = false;  // false: the file is read-only, so it stays where it was
    };

    struct Opened;
    static std::variant<Opened, OpenError> open(const std::filesystem::path& file, const Options& options);

    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Each returns the reason on failure and nothing on success. A write is
    // its own transaction and is in the file once it returns.
    std::optional<std::string> write(std::string_view key, const SettingsValue& value);
    // Adds to the int under `key` in one statement, so two writers cannot
    // lose each other's change; the sum stops at the 32-bit limits, and a key
    // that is absent or holds another type counts as 0. Gives the new value.
    std::variant<std::int32_t, std::string> add(std::string_view key, std::int32_t delta);
    std::optional<std::string> removeAll();
    std::optional<std::string> checkpoint();

private:
    struct ConnectionCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    struct Rows;

    explicit SettingsDatabase(Connection db);
    std::optional<OpenError> prepare();
    std::variant<Rows, OpenError> loadRows();
    void setAside(std::vector<SetAside>& bad);
    // Steps a prepared statement, trying again while another connection holds the file.
    int stepWithRetry(sqlite3_stmt* statement);
    std::string lastError(int rc) const;

    Connection db_;
    Statement upsert_;  // declared after db_: finalized before the connection closes
    Statement add_;
};

struct SettingsDatabase::Opened {
    // Null when the file can be read but not written: the rows are still there.
    std::unique_ptr<SettingsDatabase> database;
    std::vector<std::pair<std::string, SettingsValue>> rows;
    std::vector<SetAside> setAside;
    bool readOnly = false;
};

}  // namespace furrow
