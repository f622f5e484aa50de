#include "engine/settings/SettingsDatabase.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <system_error>

#include <fmt/core.h>
#include <sqlite3.h>

#include "engine/platform/Log.h"

namespace furrow {
namespace {

// Bumped when the table layout changes; a file with another version is not
// one this build can read.
constexpr int kSchemaVersion = 1;

// `value` has no declared type on purpose: a column without affinity keeps
// every value exactly as bound (a string "12" stays text, 1.0 stays real).
// IF NOT EXISTS: a second copy of the game opening the same empty file may
// have made the table between our look and our write; that is fine.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
    "  value"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;";

// Rows that could not be read as settings, kept for inspection (and for a
// fix by hand) instead of being thrown away or taking the good rows with them.
constexpr const char* kCreateQuarantine =
    "CREATE TABLE IF NOT EXISTS settings_quarantine ("
    "  key, kind, value, reason TEXT NOT NULL, moved_at TEXT NOT NULL)";
constexpr const char* kQuarantineRow =
    "INSERT INTO settings_quarantine (key, kind, value, reason, moved_at) "
    "SELECT key, kind, value, ?2, datetime('now') FROM settings WHERE key = ?1";
constexpr const char* kDeleteRow = "DELETE FROM settings WHERE key = ?1";

constexpr const char* kUpsert =
    "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// One statement, so the read and the write cannot be split by another writer.
// A value of another type counts as 0, as SettingsStore::getInt reads it.
constexpr const char* kAdd =
    "INSERT INTO settings (key, kind, value) VALUES (?1, 0, max(-2147483648, min(2147483647, ?2))) "
    "ON CONFLICT (key) DO UPDATE SET kind = 0, value = max(-2147483648, min(2147483647, "
    "  CASE WHEN settings.kind = 0 AND typeof(settings.value) = 'integer' THEN settings.value ELSE 0 END + ?2)) "
    "RETURNING value";

constexpr const char* kSelectAll = "SELECT key, kind, value FROM settings";

using Failure = SettingsDatabase::Failure;
using OpenError = SettingsDatabase::OpenError;

std::string describe(sqlite3* db, int rc) {
    const char* detail = db != nullptr ? sqlite3_errmsg(db) : nullptr;
    if (detail == nullptr || std::string_view(detail) == sqlite3_errstr(rc)) return sqlite3_errstr(rc);
    return fmt::format("{} ({})", sqlite3_errstr(rc), detail);
}

// Result codes that mean the bytes of the file are not a usable database, as
// opposed to the file being out of reach right now.
Failure classify(int rc, bool fileExisted) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_EMPTY:
            return Failure::Damaged;
        case SQLITE_CANTOPEN:
            // Permissions, a missing folder, a journal that cannot be made:
            // none is the file's fault, and none is mended by moving it.
            (void)fileExisted;
            return Failure::Unavailable;
        case SQLITE_IOERR:
            return rc == SQLITE_IOERR_SHORT_READ ? Failure::Damaged : Failure::Unavailable;
        default:
            return Failure::Unavailable;
    }
}

OpenError sqlFailure(sqlite3* db, int rc, bool fileExisted, std::string_view step) {
    return OpenError{classify(rc, fileExisted), fmt::format("{}: {}", step, describe(db, rc))};
}

OpenError damaged(std::string reason) { return OpenError{Failure::Damaged, std::move(reason)}; }

struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using OneShot = std::unique_ptr<sqlite3_stmt, Finalizer>;

// A failed SQLite call's result code.
struct SqlCode {
    int rc;
};

// Runs a pragma or query that yields a single value in its first row.
std::variant<std::string, SqlCode> firstText(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    OneShot statement(raw);
    if (rc != SQLITE_OK) return SqlCode{rc};
    rc = sqlite3_step(raw);
    if (rc == SQLITE_DONE) return std::string();
    if (rc != SQLITE_ROW) return SqlCode{rc};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    return std::string(text != nullptr ? text : "");
}

std::optional<OpenError> checkIntegrity(sqlite3* db, bool existed) {
    auto result = firstText(db, "PRAGMA quick_check");
    if (const auto* code = std::get_if<SqlCode>(&result)) {
        return sqlFailure(db, code->rc, existed, "integrity check");
    }
    const std::string& verdict = std::get<std::string>(result);
    if (verdict != "ok") return damaged(fmt::format("integrity check: {}", verdict));
    return std::nullopt;
}

std::optional<OpenError> configure(sqlite3* db, bool existed) {
    if (sqlite3_db_readonly(db, "main") == 1) {
        return OpenError{Failure::Unavailable, "the file is read-only"};
    }
    auto mode = firstText(db, "PRAGMA journal_mode = WAL");
    if (const auto* code = std::get_if<SqlCode>(&mode)) return sqlFailure(db, code->rc, existed, "journal mode");
    if (std::get<std::string>(mode) != "wal") {
        // Still safe against a killed process, only slower per write.
        logInfo("SettingsStore: WAL journal not available here, using {}", std::get<std::string>(mode));
    }
    // In WAL mode NORMAL keeps every commit across a process crash; only a
    // power cut can lose the last few, and save() closes that window.
    const int rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return sqlFailure(db, rc, existed, "synchronous mode");
    return std::nullopt;
}

// Whether the file already holds a store of this build or is still empty.
enum class Layout { Empty, Current };

// Looks without writing, so that a file judged damaged keeps its exact bytes.
std::variant<Layout, OpenError> inspectLayout(sqlite3* db, bool existed) {
    auto version = firstText(db, "PRAGMA user_version");
    if (const auto* code = std::get_if<SqlCode>(&version)) {
        return sqlFailure(db, code->rc, existed, "schema version");
    }
    const std::string& stored = std::get<std::string>(version);
    if (stored == std::to_string(kSchemaVersion)) return Layout::Current;
    if (stored != "0") return damaged(fmt::format("unknown schema version {}", stored));

    auto objects = firstText(db, "SELECT count(*) FROM sqlite_master");
    if (const auto* code = std::get_if<SqlCode>(&objects)) return sqlFailure(db, code->rc, existed, "schema");
    if (std::get<std::string>(objects) != "0") return damaged("the file is a database of something else");
    return Layout::Empty;
}

const char* typeName(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "an integer";
        case SQLITE_FLOAT: return "a real";
        case SQLITE_TEXT: return "a text";
        case SQLITE_BLOB: return "a blob";
        default: return "a null";
    }
}

// The row's value, or why it cannot be one.
std::variant<SettingsValue, std::string> readValue(sqlite3_stmt* row) {
    const int kind = sqlite3_column_int(row, 1);
    const int type = sqlite3_column_type(row, 2);
    if (kind == 0 && type == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            return fmt::format("the int {} is outside the 32-bit range", value);
        }
        return SettingsValue(std::in_place_index<0>, static_cast<std::int32_t>(value));
    }
    // SQLite has no NaN: binding one stores NULL.
    if (kind == 1 && type == SQLITE_NULL) {
        return SettingsValue(std::in_place_index<1>, std::numeric_limits<float>::quiet_NaN());
    }
    if (kind == 1 && type == SQLITE_FLOAT) {
        return SettingsValue(std::in_place_index<1>, static_cast<float>(sqlite3_column_double(row, 2)));
    }
    if (kind == 2 && type == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        return SettingsValue(std::in_place_index<2>,
                             std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
    }
    return fmt::format("kind {} holds {} value", kind, typeName(type));
}

bool busy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// Runs SQL inside one write transaction; the transaction waits for (and is
// tried again after) another connection holding the file.
std::optional<int> inTransaction(sqlite3* db, const std::function<int()>& body) {
    int rc = SQLITE_BUSY;
    for (int attempt = 0; attempt < SettingsDatabase::kWriteAttempts && busy(rc); ++attempt) {
        rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) return rc;
    rc = body();
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    }
    return std::nullopt;
}

std::optional<OpenError> createSchema(sqlite3* db, bool existed) {
    const auto rc = inTransaction(db, [db] { return sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr); });
    if (!rc) return std::nullopt;
    return sqlFailure(db, *rc, existed, "creating the table");
}

// A file the player may not read is theirs to sort out: it is reported and
// left alone, never taken for damage. (SQLite alone reports it as "unable to
// open", the same as a folder in the way.)
std::optional<OpenError> checkReadable(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return std::nullopt;
    }
    const int error = errno;
    if (error == EACCES || error == EPERM)
        return OpenError{Failure::Unavailable, fmt::format("no permission to read the file ({})", std::strerror(error))};
    return std::nullopt;  // anything else is SQLite's to report
}

}  // namespace

void SettingsDatabase::ConnectionCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SettingsDatabase::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SettingsDatabase::SettingsDatabase(Connection db) : db_(std::move(db)) {}

SettingsDatabase::~SettingsDatabase() = default;

struct SettingsDatabase::Rows {
    std::vector<std::pair<std::string, SettingsValue>> good;
    std::vector<SetAside> bad;
};

std::variant<SettingsDatabase::Opened, SettingsDatabase::OpenError> SettingsDatabase::open(
    const std::filesystem::path& file, const Options& options) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    if (existed && std::filesystem::is_directory(file, ec)) return damaged("a folder is where the file should be");
    if (existed)
        if (auto error = checkReadable(file)) return *error;

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK) return sqlFailure(raw, rc, existed, "opening");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, static_cast<int>(options.busyTimeout.count()));

    // Everything up to configure() only reads: a file found damaged on the
    // way is moved aside with exactly the bytes it had.
    if (auto error = checkIntegrity(raw, existed)) return *error;
    const auto layout = inspectLayout(raw, existed);
    if (const auto* error = std::get_if<OpenError>(&layout)) return *error;

    std::unique_ptr<SettingsDatabase> database(new SettingsDatabase(std::move(db)));
    Opened opened;
    opened.readOnly = sqlite3_db_readonly(raw, "main") == 1;
    Rows rows;
    if (std::get<Layout>(layout) == Layout::Current) {
        if (auto error = database->prepare()) return *error;
        auto loaded = database->loadRows();
        if (auto* error = std::get_if<OpenError>(&loaded)) return std::move(*error);
        rows = std::get<Rows>(std::move(loaded));
    }
    if (opened.readOnly) {
        // Read what is there and leave the file exactly as it is.
        opened.rows = std::move(rows.good);
        opened.setAside = std::move(rows.bad);
        return opened;
    }
    if (auto error = configure(raw, existed)) return *error;
    if (std::get<Layout>(layout) == Layout::Empty) {
        if (options.beforeCreatingTable) options.beforeCreatingTable();
        if (auto error = createSchema(raw, existed)) return *error;
        if (auto error = database->prepare()) return *error;
        // Another copy may have made the table first and written to it since.
        auto loaded = database->loadRows();
        if (auto* error = std::get_if<OpenError>(&loaded)) return std::move(*error);
        rows = std::get<Rows>(std::move(loaded));
    }
    database->setAside(rows.bad);
    opened.rows = std::move(rows.good);
    opened.setAside = std::move(rows.bad);
    opened.database = std::move(database);
    return opened;
}

void SettingsDatabase::setAside(std::vector<SetAside>& bad) {
    if (bad.empty()) return;
    sqlite3* db = db_.get();
    const auto failed = inTransaction(db, [&]() -> int {
        int rc = sqlite3_exec(db, kCreateQuarantine, nullptr, nullptr, nullptr);
        for (const SetAside& row : bad) {
            for (const char* sql : {kQuarantineRow, kDeleteRow}) {
                if (rc != SQLITE_OK) return rc;
                sqlite3_stmt* raw = nullptr;
                rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
                OneShot statement(raw);
                if (rc != SQLITE_OK) return rc;
                sqlite3_bind_text(raw, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
                if (sqlite3_bind_parameter_count(raw) > 1)
                    sqlite3_bind_text(raw, 2, row.reason.data(), static_cast<int>(row.reason.size()), SQLITE_STATIC);
                rc = sqlite3_step(raw) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
            }
        }
        return rc;
    });
    for (SetAside& row : bad) row.moved = !failed;
}

std::optional<SettingsDatabase::OpenError> SettingsDatabase::prepare() {
    for (auto [sql, slot] : {std::pair{kUpsert, &upsert_}, std::pair{kAdd, &add_}}) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        slot->reset(raw);
        // The version matched but the table does not: someone else's layout.
        if (rc != SQLITE_OK) return damaged(fmt::format("table layout: {}", describe(db_.get(), rc)));
    }
    return std::nullopt;
}

std::variant<SettingsDatabase::Rows, SettingsDatabase::OpenError> SettingsDatabase::loadRows() {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), kSelectAll, -1, &raw, nullptr);
    OneShot select(raw);
    if (rc != SQLITE_OK) return damaged(fmt::format("table layout: {}", describe(db_.get(), rc)));

    Rows rows;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        std::string name(key != nullptr ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
        auto value = readValue(raw);
        // One bad row is no reason to lose the others.
        if (auto* why = std::get_if<std::string>(&value)) rows.bad.push_back({std::move(name), std::move(*why)});
        else rows.good.emplace_back(std::move(name), std::get<SettingsValue>(std::move(value)));
    }
    if (rc != SQLITE_DONE) return sqlFailure(db_.get(), rc, true, "reading");
    return rows;
}

std::string SettingsDatabase::lastError(int rc) const { return describe(db_.get(), rc); }

std::optional<std::string> SettingsDatabase::write(std::string_view key, const SettingsValue& value) {
    sqlite3_stmt* statement = upsert_.get();
    // SQLITE_STATIC: the key and value outlive the step below. A null pointer
    // would bind NULL, so an empty view is bound as "".
    const char* keyBytes = key.empty() ? "" : key.data();
    sqlite3_bind_text(statement, 1, keyBytes, static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(statement, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(statement, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(statement, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    const int rc = stepWithRetry(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) return lastError(rc);
    return std::nullopt;
}

int SettingsDatabase::stepWithRetry(sqlite3_stmt* statement) {
    int rc = SQLITE_BUSY;
    for (int attempt = 0; attempt < kWriteAttempts && busy(rc); ++attempt) {
        if (attempt > 0) sqlite3_reset(statement);  // keeps the bindings
        rc = sqlite3_step(statement);
    }
    return rc;
}

std::variant<std::int32_t, std::string> SettingsDatabase::add(std::string_view key, std::int32_t delta) {
    sqlite3_stmt* statement = add_.get();
    const char* keyBytes = key.empty() ? "" : key.data();
    sqlite3_bind_text(statement, 1, keyBytes, static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, delta);
    int rc = stepWithRetry(statement);
    const std::int32_t value = rc == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
    // The change is committed as the statement finishes, here.
    const int finished = sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_ROW) rc = finished;
    if (rc != SQLITE_OK && rc != SQLITE_DONE) return lastError(rc);
    return value;
}

std::optional<std::string> SettingsDatabase::removeAll() {
    const int rc = sqlite3_exec(db_.get(), "DELETE FROM settings", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return lastError(rc);
    return std::nullopt;
}

std::optional<std::string> SettingsDatabase::checkpoint() {
    const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) return lastError(rc);
    return std::nullopt;
}

}  // namespace furrow
