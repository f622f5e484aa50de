#include "engine/settings/SettingsDatabase.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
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

// Less free room than this on the disk counts as a full disk: a write of the
// store needs a few pages of journal and the -shm file.
constexpr unsigned long long kRoomToWrite = 64 * 1024;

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

constexpr const char* kSelectAll = "SELECT key, kind, value FROM settings";
constexpr const char* kSelectOne = "SELECT key, kind, value FROM settings WHERE key = ?1";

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

// The file as an SQLite URI: every byte but the plain ones percent-escaped,
// so that a '?' or '#' in a folder name stays part of the path.
std::string uriOf(const std::filesystem::path& file, std::string_view query) {
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        const bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) uri += static_cast<char>(c);
        else uri += fmt::format("%{:02X}", c);
    }
    uri += '?';
    uri += query;
    return uri;
}

// Opens `file` for reading only: first as an ordinary reader (which sees the
// last writes still in the -wal journal, but needs a -shm file it may not be
// able to make), then as an immutable file (no journal files at all).
struct ReadOnlyOpen {
    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
};
ReadOnlyOpen openReadOnly(const std::filesystem::path& file, bool immutable) {
    ReadOnlyOpen opened;
    const std::string uri = uriOf(file, immutable ? "immutable=1" : "mode=ro");
    opened.rc = sqlite3_open_v2(uri.c_str(), &opened.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (opened.db != nullptr) sqlite3_extended_result_codes(opened.db, 1);
    return opened;
}

// Why `file` cannot be written, in plain words where the cause is a plain
// one; otherwise what SQLite said.
std::string whyReadOnly(const std::filesystem::path& file, const std::string& reported) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0)
        return errno == EROFS ? "the data folder is on a read-only disk" : "the data folder cannot be written";
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return "the save file is read-only";
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail * disk.f_frsize < kRoomToWrite) return "the disk is full";
    return reported;
}

bool isThere(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

std::filesystem::path withEnding(const std::filesystem::path& file, std::string_view ending) {
    std::filesystem::path result = file;
    result += ending;
    return result;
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
    if (options.readOnlyBecause) return openForReading(file, *options.readOnlyBecause);
    auto result = openForWriting(file, options);
    const auto* error = std::get_if<OpenError>(&result);
    // A file that cannot be written (its own bits, a read-only folder, a full
    // disk) still holds the player's progress: read it without writing.
    if (error && error->failure == Failure::Unavailable && isThere(file)) {
        auto read = openForReading(file, whyReadOnly(file, error->reason));
        if (std::holds_alternative<Opened>(read)) return read;
    }
    return result;
}

std::variant<SettingsDatabase::Opened, SettingsDatabase::OpenError> SettingsDatabase::openForWriting(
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
    // SQLite falls back to reading a file it may not write.
    if (sqlite3_db_readonly(raw, "main") == 1) return OpenError{Failure::Unavailable, "the file is read-only"};
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, static_cast<int>(options.busyTimeout.count()));

    // Everything up to configure() only reads: a file found damaged on the
    // way is moved aside with exactly the bytes it had.
    if (auto error = checkIntegrity(raw, existed)) return *error;
    const auto layout = inspectLayout(raw, existed);
    if (const auto* error = std::get_if<OpenError>(&layout)) return *error;

    std::unique_ptr<SettingsDatabase> database(new SettingsDatabase(std::move(db)));
    Rows rows;
    if (std::get<Layout>(layout) == Layout::Current) {
        if (auto error = database->prepare()) return *error;
        auto loaded = database->loadRows();
        if (auto* error = std::get_if<OpenError>(&loaded)) return std::move(*error);
        rows = std::get<Rows>(std::move(loaded));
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
    Opened opened;
    opened.rows = std::move(rows.good);
    opened.setAside = std::move(rows.bad);
    opened.database = std::move(database);
    return opened;
}

// Reads every row and leaves the file (and any journal beside it) exactly as
// it is; the connection is closed again before this returns.
std::variant<SettingsDatabase::Opened, SettingsDatabase::OpenError> SettingsDatabase::openForReading(
    const std::filesystem::path& file, std::string why) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return OpenError{Failure::Unavailable, std::move(why)};
    if (std::filesystem::is_directory(file, ec)) return OpenError{Failure::Unavailable, "a folder is where the file should be"};
    if (auto error = checkReadable(file)) return *error;

    std::optional<OpenError> failed;
    for (const bool immutable : {false, true}) {
        const ReadOnlyOpen attempt = openReadOnly(file, immutable);
        std::unique_ptr<SettingsDatabase> database(new SettingsDatabase(Connection(attempt.db)));
        sqlite3* raw = attempt.db;
        if (attempt.rc != SQLITE_OK) {
            failed = sqlFailure(raw, attempt.rc, true, "opening to read");
            continue;
        }
        if (auto error = checkIntegrity(raw, true)) {
            failed = std::move(error);
            continue;
        }
        const auto layout = inspectLayout(raw, true);
        if (const auto* error = std::get_if<OpenError>(&layout)) {
            failed = *error;
            continue;
        }
        Opened opened;
        if (std::get<Layout>(layout) == Layout::Current) {
            auto loaded = database->loadRows();
            if (auto* error = std::get_if<OpenError>(&loaded)) {
                failed = std::move(*error);
                continue;
            }
            Rows rows = std::get<Rows>(std::move(loaded));
            opened.rows = std::move(rows.good);
            opened.setAside = std::move(rows.bad);
        }
        // Immutable reading skips the journal: the last writes of a run that
        // was killed may still be in it.
        if (immutable && isThere(withEnding(file, "-wal")))
            why += "; the writes still in its -wal journal could not be read";
        opened.readOnlyBecause = std::move(why);
        return opened;
    }
    // Reading it fails too: damage found here is not moved aside, since this
    // run may not touch the file.
    return OpenError{Failure::Unavailable, fmt::format("{}; reading it: {}", why, failed->reason)};
}

void SettingsDatabase::setAside(std::vector<SetAside>& bad) {
    if (bad.empty()) return;
    sqlite3* db = db_.get();
    const auto failed = inTransaction(db, [&]() -> int {
        for (const SetAside& row : bad)
            if (setAsideRow(row.key, row.reason)) return sqlite3_errcode(db);
        return SQLITE_OK;
    });
    for (SetAside& row : bad) row.moved = !failed;
}

std::optional<std::string> SettingsDatabase::setAsideRow(std::string_view key, std::string_view reason) {
    sqlite3* db = db_.get();
    if (auto error = exec(kCreateQuarantine)) return error;
    for (const char* sql : {kQuarantineRow, kDeleteRow}) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        OneShot statement(raw);
        if (rc != SQLITE_OK) return lastError(rc);
        const char* keyBytes = key.empty() ? "" : key.data();
        sqlite3_bind_text(raw, 1, keyBytes, static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_bind_parameter_count(raw) > 1)
            sqlite3_bind_text(raw, 2, reason.data(), static_cast<int>(reason.size()), SQLITE_STATIC);
        rc = stepWithRetry(raw);
        if (rc != SQLITE_DONE) return lastError(rc);
    }
    return std::nullopt;
}

std::optional<SettingsDatabase::OpenError> SettingsDatabase::prepare() {
    for (auto [sql, slot] : {std::pair{kUpsert, &upsert_}, std::pair{kSelectOne, &select_}}) {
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

std::optional<std::string> SettingsDatabase::exec(const char* sql) {
    const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return lastError(rc);
    return std::nullopt;
}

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

std::optional<std::string> SettingsDatabase::writeAll(const std::vector<std::pair<std::string, SettingsValue>>& rows) {
    std::optional<std::string> error;
    const auto failed = inTransaction(db_.get(), [&]() -> int {
        for (const auto& [key, value] : rows)
            if ((error = write(key, value))) return SQLITE_ERROR;
        return SQLITE_OK;
    });
    if (!failed) return std::nullopt;
    return error ? error : lastError(*failed);
}

SettingsDatabase::Read SettingsDatabase::read(std::string_view key) {
    sqlite3_stmt* statement = select_.get();
    const char* keyBytes = key.empty() ? "" : key.data();
    sqlite3_bind_text(statement, 1, keyBytes, static_cast<int>(key.size()), SQLITE_STATIC);
    Read result;
    const int rc = stepWithRetry(statement);
    if (rc == SQLITE_ROW) result.row = readValue(statement);
    else if (rc != SQLITE_DONE) result.error = lastError(rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result;
}

int SettingsDatabase::stepWithRetry(sqlite3_stmt* statement) {
    int rc = SQLITE_BUSY;
    for (int attempt = 0; attempt < kWriteAttempts && busy(rc); ++attempt) {
        if (attempt > 0) sqlite3_reset(statement);  // keeps the bindings
        rc = sqlite3_step(statement);
    }
    return rc;
}

std::optional<std::string> SettingsDatabase::begin() {
    int rc = SQLITE_BUSY;
    for (int attempt = 0; attempt < kWriteAttempts && busy(rc); ++attempt)
        rc = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return lastError(rc);
    return std::nullopt;
}

std::optional<std::string> SettingsDatabase::commit() { return exec("COMMIT"); }

void SettingsDatabase::rollback() {
    if (sqlite3_get_autocommit(db_.get()) == 0) exec("ROLLBACK");
}

std::optional<std::string> SettingsDatabase::savepoint(int depth) {
    return exec(fmt::format("SAVEPOINT step{}", depth).c_str());
}

std::optional<std::string> SettingsDatabase::release(int depth) {
    return exec(fmt::format("RELEASE step{}", depth).c_str());
}

void SettingsDatabase::rollbackTo(int depth) {
    exec(fmt::format("ROLLBACK TO step{0}; RELEASE step{0}", depth).c_str());
}

std::optional<std::string> SettingsDatabase::removeAll() { return exec("DELETE FROM settings"); }

std::optional<std::string> SettingsDatabase::checkpoint() {
    const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) return lastError(rc);
    return std::nullopt;
}

}  // namespace furrow
