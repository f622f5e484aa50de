// What the store does with a file it cannot trust: damaged files are moved
// aside and replaced, rows it cannot read are set aside one by one, and files
// that are merely out of reach (locked, unreadable, read-only) are left alone.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/settings/SettingsStore.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempDir.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message != nullptr ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// A closed store large enough to span many pages.
void writeRealStore(const fs::path& file) {
    SettingsStore store(file);
    for (int i = 0; i < 400; ++i) store.setString(fmt::format("key{}", i), std::string(200, 'a' + i % 26));
    store.setInt("marker", 1);
}

void truncateTo(const fs::path& file, std::uintmax_t size) { fs::resize_file(file, size); }

std::string pseudoRandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

std::vector<fs::path> quarantined(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("settings.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

struct Damage {
    const char* name;
    void (*make)(const fs::path& file);
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

const Damage kDamages[] = {
    {"GarbageBytes", [](const fs::path& file) { test::writeFile(file, pseudoRandomBytes(8192)); }},
    {"ShortTextFile", [](const fs::path& file) { test::writeFile(file, "TotalCoinsEarned=100\n"); }},
    {"TruncatedToHalf",
     [](const fs::path& file) {
         writeRealStore(file);
         truncateTo(file, fs::file_size(file) / 2);
     }},
    {"TruncatedInsideTheHeader",
     [](const fs::path& file) {
         writeRealStore(file);
         truncateTo(file, 60);
     }},
    {"GarbageOverTheTablesRootPage",
     [](const fs::path& file) {
         writeRealStore(file);
         std::string bytes = test::readFile(file);
         bytes.replace(4096, 4096, pseudoRandomBytes(4096));  // page 2 of 4 KiB pages
         test::writeFile(file, bytes);
     }},
    {"AnotherProgramsDatabase",
     [](const fs::path& file) { runSql(file, "CREATE TABLE players (name TEXT); INSERT INTO players VALUES ('x');"); }},
    {"UnknownSchemaVersion",
     [](const fs::path& file) {
         writeRealStore(file);
         runSql(file, "PRAGMA user_version = 9;");
     }},
    {"WrongTableLayout",
     [](const fs::path& file) { runSql(file, "CREATE TABLE settings (a, b); PRAGMA user_version = 1;"); }},
};

class SettingsStoreDamagedFile : public ::testing::TestWithParam<Damage> {
protected:
    test::LogCapture log;
    test::TempDir dir;
    fs::path file = dir / "settings.db";
};

TEST_P(SettingsStoreDamagedFile, IsMovedAsideAndAFreshStoreTakesOver) {
    GetParam().make(file);
    const std::string damagedBytes = test::readFile(file);
    log.errors();  // only the store's own lines count

    {
        SettingsStore store(file);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_FALSE(store.hasKey("marker"));

        const auto aside = quarantined(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        // Not EXPECT_EQ: a mismatch would print kilobytes of page dumps.
        EXPECT_TRUE(test::readFile(aside[0]) == damagedBytes) << "the damaged bytes are kept for inspection";

        const auto errors = log.errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];

        store.setInt("TotalCoinsEarned", 250);
    }
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("TotalCoinsEarned"), 250);
    EXPECT_EQ(quarantined(dir.path()).size(), 1u);
    EXPECT_TRUE(log.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsStoreDamagedFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

class SettingsStoreRecovery : public ::testing::Test {
protected:
    test::LogCapture log;
    test::TempDir dir;
    fs::path file = dir / "settings.db";
};

// A process killed in the middle of appending to the journal leaves a torn
// last frame. That is normal wear, not damage: the earlier writes are kept
// and the file stays where it is.
TEST_F(SettingsStoreRecovery, ATornJournalTailLosesOnlyTheUnfinishedWrite) {
    constexpr int kKeys = 20;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SettingsStore store(file);
        for (int i = 0; i < kKeys; ++i) store.setInt(fmt::format("UnlockedPlayer{}", i), 1);
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const fs::path wal = dir / "settings.db-wal";
    ASSERT_TRUE(fs::exists(wal));
    truncateTo(wal, fs::file_size(wal) - 100);

    SettingsStore reopened(file);
    EXPECT_TRUE(reopened.isPersistent());
    for (int i = 0; i < kKeys - 1; ++i) EXPECT_TRUE(reopened.hasKey(fmt::format("UnlockedPlayer{}", i))) << i;
    EXPECT_TRUE(quarantined(dir.path()).empty());
    EXPECT_TRUE(log.errors().empty());
}

// Another program holding the file exclusively is no reason to throw the
// player's progress away: the run goes on in memory and the file is untouched.
TEST_F(SettingsStoreRecovery, AFileLockedByAnotherConnectionIsLeftAlone) {
    {
        SettingsStore store(file);
        store.setInt("TotalCoinsEarned", 900);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        SettingsStore store(file);
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(log.errors().size(), 1u);
        EXPECT_TRUE(quarantined(dir.path()).empty());
    }
    sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("TotalCoinsEarned"), 900);
}

std::string sqlText(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return "cannot open";
    sqlite3_exec(
        db, sql.c_str(),
        [](void* into, int columns, char** values, char**) {
            auto& text = *static_cast<std::string*>(into);
            for (int i = 0; i < columns; ++i) text += std::string(values[i] ? values[i] : "NULL") + (i + 1 < columns ? "|" : "\n");
            return 0;
        },
        &out, nullptr);
    sqlite3_close(db);
    return out;
}

// One row the store cannot read used to send the whole file aside, and the
// player started from nothing.
TEST_F(SettingsStoreRecovery, RowsThatCannotBeReadAreSetAsideAndTheRestKept) {
    writeRealStore(file);
    {
        SettingsStore store(file);
        store.setInt("TotalCoinsEarned", 4200);
    }
    runSql(file,
           "UPDATE settings SET value = 'one' WHERE key = 'marker';"
           "UPDATE settings SET value = 4294967296 WHERE key = 'TotalCoinsEarned';"
           "UPDATE settings SET kind = 2, value = 7 WHERE key = 'key3';");
    {
        SettingsStore store(file);
        EXPECT_TRUE(store.isPersistent());
        for (int i = 0; i < 400; ++i)
            if (i != 3) {
                EXPECT_TRUE(store.hasKey(fmt::format("key{}", i))) << i;
            }
        EXPECT_FALSE(store.hasKey("marker"));
        EXPECT_FALSE(store.hasKey("TotalCoinsEarned"));
        EXPECT_FALSE(store.hasKey("key3"));
        EXPECT_TRUE(quarantined(dir.path()).empty()) << "the file itself stays";
        const auto errors = log.errors();
        ASSERT_EQ(errors.size(), 3u);
        for (const std::string& e : errors) EXPECT_NE(e.find("moved it to the settings_quarantine table"), std::string::npos) << e;
        EXPECT_NE(errors[0].find("TotalCoinsEarned"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("outside the 32-bit range"), std::string::npos) << errors[0];
        store.setInt("TotalCoinsEarned", 10);
    }
    EXPECT_EQ(sqlText(file, "SELECT key, value FROM settings_quarantine ORDER BY key"),
              "TotalCoinsEarned|4294967296\nkey3|7\nmarker|one\n");
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("TotalCoinsEarned"), 10);
    EXPECT_EQ(reopened.getString("key399"), std::string(200, 'a' + 399 % 26));
    EXPECT_TRUE(log.errors().empty()) << "set aside once, not at every start";
}

// Opens the store as a player without the rights root has, so that
// permission bits matter even though the tests run as root: a child process
// drops to the "nobody" account first. What it saw comes back through a pipe.
struct SeenAsPlayer {
    bool persistent = false;
    std::int32_t coins = -1;
    std::string errors;
};

SeenAsPlayer openAsPlayer(const fs::path& file) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        test::LogCapture childLog;
        std::string report;
        {
            SettingsStore store(file);
            report = fmt::format("{}\n{}\n", store.isPersistent() ? 1 : 0, store.getInt("TotalCoinsEarned", -1));
            store.setInt("TotalCoinsEarned", 1);  // must not reach the file
        }
        for (const std::string& e : childLog.errors()) report += e + "\n";
        if (write(pipeEnds[1], report.data(), report.size()) != static_cast<ssize_t>(report.size())) _exit(4);
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    SeenAsPlayer seen;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        seen.errors = fmt::format("the child failed ({})", status);
        return seen;
    }
    const auto first = text.find('\n'), second = text.find('\n', first + 1);
    seen.persistent = text.substr(0, first) == "1";
    seen.coins = std::stoi(text.substr(first + 1, second - first - 1));
    seen.errors = text.substr(second + 1);
    return seen;
}

struct PermissionCase {
    const char* name;
    mode_t fileMode;
    std::int32_t coinsSeen;   // what the player's run reads
    const char* mustMention;  // in its error line
};

void PrintTo(const PermissionCase& c, std::ostream* os) { *os << c.name; }

class SettingsStorePermissions : public ::testing::TestWithParam<PermissionCase> {
protected:
    test::LogCapture log;
    test::TempDir dir;
    fs::path file = dir / "settings.db";
};

// Neither is damage: the file is never moved or replaced, what can be read
// is read, and the log says that progress will not be kept.
TEST_P(SettingsStorePermissions, TheFileIsKeptAsItIsAndTheLogSaysSo) {
    {
        SettingsStore store(file);
        store.setInt("TotalCoinsEarned", 900);
    }
    const std::string bytes = test::readFile(file);
    // The folder is the player's; the file is someone else's with these bits.
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    ASSERT_EQ(chmod(file.c_str(), GetParam().fileMode), 0);

    const SeenAsPlayer seen = openAsPlayer(file);
    EXPECT_FALSE(seen.persistent);
    EXPECT_EQ(seen.coins, GetParam().coinsSeen);
    EXPECT_NE(seen.errors.find(GetParam().mustMention), std::string::npos) << seen.errors;
    EXPECT_NE(seen.errors.find("progress of this run will not be kept"), std::string::npos) << seen.errors;
    EXPECT_EQ(seen.errors.find("damaged"), std::string::npos) << seen.errors;

    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(test::readFile(file) == bytes) << "the file keeps its exact bytes";
    EXPECT_TRUE(quarantined(dir.path()).empty());
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("TotalCoinsEarned"), 900);
}

INSTANTIATE_TEST_SUITE_P(Modes, SettingsStorePermissions,
                         ::testing::Values(PermissionCase{"Unreadable", 0600, -1, "no permission to read the file"},
                                           PermissionCase{"ReadOnly", 0644, 900, "is read-only; read 1 settings"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace furrow
