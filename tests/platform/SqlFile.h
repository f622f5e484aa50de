#pragma once
// Reaching a store file behind the store's back, as another program (an
// editor, another build, a second copy of the game) would.
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace furrow::test {

// Runs `sql` on `file`; the error text, or "" when it worked.
inline std::string sqlRun(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open " + file.string();
    }
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    std::string error = rc == SQLITE_OK ? "" : (message ? message : "failed");
    sqlite3_free(message);
    sqlite3_close(db);
    return error;
}

// The rows `sql` selects, one line each, columns joined by '|'.
inline std::string sqlRows(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    sqlite3_exec(
        db, sql.c_str(),
        [](void* into, int columns, char** values, char**) {
            auto& text = *static_cast<std::string*>(into);
            for (int i = 0; i < columns; ++i)
                text += std::string(values[i] ? values[i] : "NULL") + (i + 1 < columns ? "|" : "\n");
            return 0;
        },
        &out, nullptr);
    sqlite3_close(db);
    return out;
}

}  // namespace furrow::test
