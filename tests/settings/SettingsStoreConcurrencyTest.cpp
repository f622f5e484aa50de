// Two copies of the game on one store file (the folder lock normally stops
// the second; these tests open the file twice on purpose): making the table,
// writing while the other holds the file, and adding to the wallet must each
// lose nothing.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/settings/SettingsStore.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempDir.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

class SettingsStoreConcurrency : public ::testing::Test {
protected:
    test::LogCapture log;
    test::TempDir dir;
    fs::path file = dir / "settings.db";
};

// Both copies found the folder empty; the other one made the table first.
TEST_F(SettingsStoreConcurrency, TheTableMadeByTheOtherCopyFirstIsUsed) {
    SettingsStore::Options options;
    options.beforeCreatingTable = [this] {
        SettingsStore other(file);
        ASSERT_TRUE(other.isPersistent());
        other.setInt("TotalCoinsEarned", 70);
    };
    SettingsStore store(file, options);
    EXPECT_TRUE(store.isPersistent()) << "the whole run would otherwise be played in memory";
    EXPECT_EQ(store.getInt("TotalCoinsEarned"), 70) << "rows the other copy wrote meanwhile are read";
    store.setInt("MusicOn", 1);
    EXPECT_TRUE(log.errors().empty());
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("MusicOn"), 1);
}

// A write that finds the file held past the wait stays in memory and goes
// with the next write: it used to be dropped with one log line.
TEST_F(SettingsStoreConcurrency, AWriteRefusedWhileTheFileIsHeldIsKeptAndWrittenLater) {
    SettingsStore::Options options;
    options.busyTimeout = std::chrono::milliseconds(1);
    SettingsStore store(file, options);
    ASSERT_TRUE(store.isPersistent());

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("UnlockedPlayer1", 1);
    store.addInt("TotalCoinsEarned", 300);
    EXPECT_EQ(store.getInt("TotalCoinsEarned"), 300) << "the run goes on with the value in memory";
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u) << "one line while the file stays held";
    EXPECT_NE(errors[0].find("tried again"), std::string::npos) << errors[0];
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    store.setInt("SelectedLevel", 2);
    EXPECT_TRUE(log.errors().empty());
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("UnlockedPlayer1"), 1);
    EXPECT_EQ(reopened.getInt("TotalCoinsEarned"), 300);
    EXPECT_EQ(reopened.getInt("SelectedLevel"), 2);
}

// Each copy finishing a level adds its reward: the file must hold both.
TEST_F(SettingsStoreConcurrency, AddsFromTwoCopiesBothCount) {
    SettingsStore first(file);
    SettingsStore second(file);  // opened before the first one adds
    EXPECT_EQ(first.addInt("TotalCoinsEarned", 100), 100);
    EXPECT_EQ(second.addInt("TotalCoinsEarned", 100), 200);
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("TotalCoinsEarned"), 200);
}

TEST_F(SettingsStoreConcurrency, AddingStopsAtThe32BitLimitsAndCountsOtherTypesAsZero) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    SettingsStore store(file);
    store.setInt("Coins", kMax - 10);
    EXPECT_EQ(store.addInt("Coins", 100), kMax);
    EXPECT_EQ(store.addInt("Coins", kMin), -1);
    EXPECT_EQ(store.addInt("Coins", kMin), kMin);
    store.setString("Name", "Farmer");
    EXPECT_EQ(store.addInt("Name", 5), 5);
    EXPECT_EQ(store.addInt("Absent", -7), -7);
    SettingsStore memory = SettingsStore::memoryOnly();
    memory.setInt("Coins", kMax);
    EXPECT_EQ(memory.addInt("Coins", 1), kMax);

    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("Coins"), kMin);
    EXPECT_EQ(reopened.getInt("Name"), 5);
    EXPECT_EQ(reopened.getInt("Absent"), -7);
}

// Several processes writing at once, as several copies of the game would:
// every write and every add arrives.
TEST_F(SettingsStoreConcurrency, SeveralWritingProcessesLoseNothing) {
    constexpr int kWriters = 4, kWrites = 250;
    { SettingsStore create(file); }
    pid_t children[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        children[w] = fork();
        ASSERT_NE(children[w], -1);
        if (children[w] == 0) {
            SettingsStore store(file);
            if (!store.isPersistent()) _exit(1);
            for (int i = 0; i < kWrites; ++i) {
                store.setInt(fmt::format("w{}-{}", w, i), i);
                store.addInt("Shared", 1);
            }
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("Shared"), kWriters * kWrites);
    int present = 0;
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kWrites; ++i) present += reopened.getInt(fmt::format("w{}-{}", w, i), -1) == i;
    EXPECT_EQ(present, kWriters * kWrites);
}

}  // namespace
}  // namespace furrow
