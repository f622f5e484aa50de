#pragma once
// The SQLite file behind SettingsStore: opening with integrity and schema
// checks, loading every row, and one autocommitted upsert per write.
#include <filesystem>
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
    // starting afresh; an unavailable one (folder missing or not writable,
    // locked by another process) must be left alone.
    enum class Failure { Damaged, Unavailable };

    struct OpenError {
        Failure failure;
        std::string reason;
    };

    struct Opened;
    static std::variant<Opened, OpenError> open(const std::filesystem::path& file);

    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Each returns the reason on failure and nothing on success. A write is
    // its own transaction and is in the file once it returns.
    std::optional<std::string> write(std::string_view key, const SettingsValue& value);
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

    explicit SettingsDatabase(Connection db);
    std::optional<OpenError> prepare();
    std::variant<std::vector<std::pair<std::string, SettingsValue>>, OpenError> loadRows();
    std::string lastError(int rc) const;

    Connection db_;
    Statement upsert_;  // declared after db_: finalized before the connection closes
};

struct SettingsDatabase::Opened {
    std::unique_ptr<SettingsDatabase> database;
    std::vector<std::pair<std::string, SettingsValue>> rows;
};

}  // namespace furrow
