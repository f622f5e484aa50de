// A store that can only be read still shows the player's progress: a
// read-only data folder and a full disk used to show a new player, because
// SQLite could not make the -shm file its WAL journal needs. Each case runs
// in a child process that meets the fault exactly as a player would (the
// tests run as root, whom permission bits do not stop, so the child drops to
// the "nobody" account; a full disk is a file-size limit on the child).
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "engine/settings/SettingsStore.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempDir.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

struct Seen {
    bool ran = false;
    bool persistent = true;
    std::string notKept;
    std::string errors;
};

enum class Fault { AsPlayer, FullDisk };

// Opens the store in a child under `fault`, tries a write, and reports.
Seen openUnder(const fs::path& file, Fault fault) {
    int ends[2];
    if (pipe(ends) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        if (fault == Fault::AsPlayer && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        if (fault == Fault::FullDisk) {
            // No file may grow past its size now: every write that needs room fails.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit none{0, 0};
            if (setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(5);
        }
        test::LogCapture log;
        std::string report;
        {
            SettingsStore store(file);
            store.setInt("TotalCoinsEarned", 1);  // must not reach the file
            report = fmt::format("{}\n{}\n{}\n", store.isPersistent() ? 1 : 0, store.getInt("TotalCoinsEarned", -1),
                                 store.notKeptBecause().value_or(""));
        }
        for (const std::string& e : log.errors()) report += e + "\n";
        if (write(ends[1], report.data(), report.size()) != static_cast<ssize_t>(report.size())) _exit(4);
        _exit(0);
    }
    close(ends[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(ends[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Seen seen;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        seen.errors = fmt::format("the child failed ({})", status);
        return seen;
    }
    std::size_t at = 0;
    auto line = [&] {
        const std::size_t end = text.find('\n', at);
        std::string l = text.substr(at, end - at);
        at = end + 1;
        return l;
    };
    seen.ran = true;
    seen.persistent = line() == "1";
    line();  // the value the write left in memory
    seen.notKept = line();
    seen.errors = text.substr(at);
    return seen;
}

// What a player's run reads first, in a child of its own with the same fault.
std::int32_t coinsSeenUnder(const fs::path& file, Fault fault) {
    int ends[2];
    if (pipe(ends) != 0) return -2;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        if (fault == Fault::AsPlayer && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        if (fault == Fault::FullDisk) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit none{0, 0};
            if (setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(5);
        }
        test::LogCapture quiet;
        const std::int32_t coins = SettingsStore(file).getInt("TotalCoinsEarned", -1);
        if (write(ends[1], &coins, sizeof coins) != sizeof coins) _exit(4);
        _exit(0);
    }
    close(ends[1]);
    std::int32_t coins = -3;
    if (read(ends[0], &coins, sizeof coins) != sizeof coins) coins = -4;
    close(ends[0]);
    waitpid(child, nullptr, 0);
    return coins;
}

class SettingsStoreReadOnly : public ::testing::Test {
protected:
    void TearDown() override { chmod(dir.path().c_str(), 0700); }
    test::LogCapture log;
    test::TempDir dir;
    fs::path file = dir / "settings.db";
};

// Writes 900 coins and closes the store as a normal run ends (no journal left).
void savedGame(const fs::path& file) {
    SettingsStore store(file);
    store.setInt("TotalCoinsEarned", 900);
    store.setInt("TotalLevelsUnlockedMode1", 4);
}

// Writes 900 coins and is killed, so that the last writes are still in the
// -wal journal beside the file (with its -shm index).
void killedGame(const fs::path& file) {
    const pid_t child = fork();
    if (child == 0) {
        SettingsStore store(file);
        store.setInt("TotalLevelsUnlockedMode1", 4);
        store.setInt("TotalCoinsEarned", 900);
        raise(SIGKILL);
        _exit(1);
    }
    waitpid(child, nullptr, 0);
}

TEST_F(SettingsStoreReadOnly, AReadOnlyFolderShowsTheProgressAndSaysItWillNotBeKept) {
    savedGame(file);
    ASSERT_FALSE(fs::exists(dir / "settings.db-wal"));
    const std::string bytes = test::readFile(file);
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);  // the file could be written, its folder cannot
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);

    const Seen seen = openUnder(file, Fault::AsPlayer);
    ASSERT_TRUE(seen.ran) << seen.errors;
    EXPECT_FALSE(seen.persistent);
    EXPECT_EQ(coinsSeenUnder(file, Fault::AsPlayer), 900) << "the progress is shown, not a new player";
    EXPECT_EQ(seen.notKept, "the data folder cannot be written");
    EXPECT_NE(seen.errors.find("read 2 settings"), std::string::npos) << seen.errors;
    EXPECT_NE(seen.errors.find("progress of this run will not be kept"), std::string::npos) << seen.errors;
    EXPECT_EQ(seen.errors.find("damaged"), std::string::npos) << seen.errors;
    ASSERT_EQ(chmod(dir.path().c_str(), 0700), 0);
    EXPECT_TRUE(test::readFile(file) == bytes) << "the file keeps its exact bytes";
    EXPECT_EQ(SettingsStore(file).getInt("TotalCoinsEarned"), 900);
}

// A run that was killed left its last writes in the journal; read-only, they
// are still read.
TEST_F(SettingsStoreReadOnly, AReadOnlyFolderAfterAKillStillReadsTheJournal) {
    killedGame(file);
    ASSERT_TRUE(fs::exists(dir / "settings.db-wal"));
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    for (const char* name : {"settings.db", "settings.db-wal", "settings.db-shm"})
        ASSERT_EQ(chmod((dir / name).c_str(), 0644), 0);
    EXPECT_EQ(coinsSeenUnder(file, Fault::AsPlayer), 900);
    const Seen seen = openUnder(file, Fault::AsPlayer);
    ASSERT_TRUE(seen.ran) << seen.errors;
    EXPECT_FALSE(seen.persistent);
    EXPECT_NE(seen.errors.find("progress of this run will not be kept"), std::string::npos) << seen.errors;
}

TEST_F(SettingsStoreReadOnly, AFullDiskAtStartShowsTheProgress) {
    savedGame(file);
    const std::string bytes = test::readFile(file);
    EXPECT_EQ(coinsSeenUnder(file, Fault::FullDisk), 900);
    const Seen seen = openUnder(file, Fault::FullDisk);
    ASSERT_TRUE(seen.ran) << seen.errors;
    EXPECT_FALSE(seen.persistent);
    EXPECT_FALSE(seen.notKept.empty());
    EXPECT_NE(seen.errors.find("progress of this run will not be kept"), std::string::npos) << seen.errors;
    EXPECT_TRUE(test::readFile(file) == bytes);
    SettingsStore reopened(file);
    EXPECT_TRUE(reopened.isPersistent()) << "with room again the file is used as before";
    EXPECT_EQ(reopened.getInt("TotalCoinsEarned"), 900);
}

// Told not to write (another copy holds the folder), the store reads the file
// as the other copy has it, journal and all, and changes nothing.
TEST_F(SettingsStoreReadOnly, ARunToldNotToWriteReadsTheOtherCopysLatestWrites) {
    SettingsStore first(file);
    first.setInt("TotalCoinsEarned", 300);
    SettingsStore::Options options;
    options.readOnlyBecause = "another copy of Furrow is running on this data folder";
    {
        SettingsStore second(file, options);
        EXPECT_FALSE(second.isPersistent());
        EXPECT_EQ(second.getInt("TotalCoinsEarned"), 300);
        EXPECT_EQ(second.notKeptBecause(), options.readOnlyBecause);
        second.addInt("TotalCoinsEarned", 50);
        EXPECT_EQ(second.getInt("TotalCoinsEarned"), 350) << "the run goes on in memory";
    }
    EXPECT_EQ(first.addInt("TotalCoinsEarned", 1), 301);
    EXPECT_EQ(SettingsStore(file, options).getInt("TotalCoinsEarned"), 301);

    SettingsStore::Options none = options;
    EXPECT_FALSE(SettingsStore(dir / "absent.db", none).isPersistent());
    EXPECT_FALSE(fs::exists(dir / "absent.db")) << "nothing is made either";
}

}  // namespace
}  // namespace furrow
