#pragma once
// The SQLite file behind SettingsStore: opening with integrity and schema
// checks (read-only when the file, its folder or the disk cannot take a
// write), loading every row (moving rows it cannot read into a quarantine
// table), upserts, single-row reads and the transactions that keep one
// player action's writes together.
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
        // Set when this run must not write to the file at all (the data
        // folder's lock is held by another copy, or could not be taken): the
        // rows are read and the file is left exactly as it is. The text says
        // why, for the log and the player.
        std::optional<std::string> readOnlyBecause;
    };
    static constexpr int kWriteAttempts = 3;

    // A row that could not be read as a setting and was moved out of the way.
    struct SetAside {
        std::string key;
        std::string reason;
        bool moved = false;  // false: the file is only read, so it stays where it was
    };

    struct Opened;
    static std::variant<Opened, OpenError> open(const std::filesystem::path& file, const Options& options);

    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Each returns the reason on failure and nothing on success. Outside a
    // transaction a write is its own and is in the file once it returns.
    std::optional<std::string> write(std::string_view key, const SettingsValue& value);
    // Several writes as one transaction: all of them are in the file, or none.
    std::optional<std::string> writeAll(const std::vector<std::pair<std::string, SettingsValue>>& rows);

    // A row as found in the file: its value, or why it cannot be one.
    using Found = std::variant<SettingsValue, std::string>;
    struct Read {
        std::optional<Found> row;          // empty: no such key
        std::optional<std::string> error;  // the read itself failed
    };
    Read read(std::string_view key);
    // Moves the row under `key` into the quarantine table with `reason`.
    std::optional<std::string> setAsideRow(std::string_view key, std::string_view reason);

    // A write transaction (taken at once, waiting for another writer as a
    // write does), savepoints inside it for nested steps, and their ends.
    std::optional<std::string> begin();
    std::optional<std::string> commit();
    void rollback();
    std::optional<std::string> savepoint(int depth);
    std::optional<std::string> release(int depth);
    void rollbackTo(int depth);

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
    static std::variant<Opened, OpenError> openForWriting(const std::filesystem::path& file, const Options& options);
    static std::variant<Opened, OpenError> openForReading(const std::filesystem::path& file, std::string why);
    std::optional<OpenError> prepare();
    std::variant<Rows, OpenError> loadRows();
    void setAside(std::vector<SetAside>& bad);
    // Steps a prepared statement, trying again while another connection holds the file.
    int stepWithRetry(sqlite3_stmt* statement);
    std::optional<std::string> exec(const char* sql);
    std::string lastError(int rc) const;

    Connection db_;
    Statement upsert_;  // declared after db_: finalized before the connection closes
    Statement select_;
};

struct SettingsDatabase::Opened {
    // Null when the file can be read but not written: the rows are still there.
    std::unique_ptr<SettingsDatabase> database;
    std::vector<std::pair<std::string, SettingsValue>> rows;
    std::vector<SetAside> setAside;
    // Set when the file was only read: why it could not be written.
    std::optional<std::string> readOnlyBecause;
};

}  // namespace furrow
