/*
 * Checks that typed values stored under string keys can be read back at once and after a reopen.
 * The disk tests write through one store inside a block, so that its destructor closes it, then
 * open a second store on the same path, which can know only what the file holds. One test swaps
 * the orderly close for a killed child process. The rest cover defaults for absent keys and stores
 * that work from memory, either because the path is unusable or by request.
 */
#include "engine/settings/SettingsStore.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "tests/platform/LogCapture.h"
#include "tests/platform/TempDir.h"

namespace furrow {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    test::LogCapture log;
    test::TempDir dir;
    // Members are built in declaration order, so dir must stay above this line, which reads it.
    std::filesystem::path file = dir / "settings.db";
};

// The same checks run on the live store and on the reopened file, so a value
// that only lives in the cache is caught.
void expectSample(const SettingsStore& store) {
    EXPECT_EQ(store.getInt("CurrentMode"), 3);
    EXPECT_EQ(store.getInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.getInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.getFloat("SFXVol"), 0.1f);
    // The smallest positive float, about 1.4e-45, which would read as 0 if anything on the way
    // flushed subnormals.
    EXPECT_EQ(store.getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.getFloat("far"), std::numeric_limits<float>::infinity());
    // NaN compares unequal even to itself, hence isnan. SQLite turns a bound NaN double into NULL,
    // so it cannot survive as a plain REAL; if it were lost, the default 1 would come back and
    // fail the check.
    EXPECT_TRUE(std::isnan(store.getFloat("nan", 1.0f)));
    EXPECT_EQ(store.getString("LastWatchedTime"), "638412345678901234");
    // A stored empty string counts as a value, so the fallback must not appear.
    EXPECT_EQ(store.getString("empty", "fallback"), "");
    // The quote in this key would end an SQL literal if keys were pasted into statement text.
    EXPECT_EQ(store.getString("quote'); DROP TABLE settings; --"), "still a key");
    EXPECT_EQ(store.getString("utf8"), "Traktör 🚜");
    // The explicit length 3 matters: without it the constructor would stop at the NUL and compare
    // against "a".
    EXPECT_EQ(store.getString("nul"), std::string("a\0b", 3));
}

TEST_F(SettingsStoreTest, ValuesOfEachTypeRoundTripAndSurviveReopening) {
    {
        SettingsStore store(file);
        ASSERT_TRUE(store.isPersistent());
        store.setInt("CurrentMode", 3);
        store.setInt("min", std::numeric_limits<std::int32_t>::min());
        store.setInt("max", std::numeric_limits<std::int32_t>::max());
        store.setFloat("SFXVol", 0.1f);
        store.setFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.setFloat("far", std::numeric_limits<float>::infinity());
        store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.setString("LastWatchedTime", "638412345678901234");
        store.setString("empty", "");
        store.setString("quote'); DROP TABLE settings; --", "still a key");
        store.setString("utf8", "Traktör 🚜");
        store.setString("nul", std::string("a\0b", 3));
        expectSample(store);
    }
    SettingsStore reopened(file);
    expectSample(reopened);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SettingsStoreTest, AbsentKeysReadAsTheirDefaults) {
    SettingsStore store(file);
    EXPECT_EQ(store.getInt("TotalCoinsEarned"), 0);
    EXPECT_EQ(store.getInt("CurrentMode", 1), 1);
    EXPECT_EQ(store.getFloat("MusicVol"), 0.0f);
    EXPECT_EQ(store.getFloat("MusicVol", 1.0f), 1.0f);
    EXPECT_EQ(store.getString("LastWatchedTime"), "");
    EXPECT_EQ(store.getString("RewardsCompletionDateTime", "now"), "now");
    EXPECT_FALSE(store.hasKey("TotalCoinsEarned"));
}

TEST_F(SettingsStoreTest, ReadingAnotherTypeGivesTheDefaultAndWritingReplacesTheType) {
    {
        SettingsStore store(file);
        store.setInt("Graphic_Quality", 2);
        // No conversion takes place: the stored 2 comes back neither as 2.0 nor as "2".
        EXPECT_EQ(store.getFloat("Graphic_Quality", 0.5f), 0.5f);
        EXPECT_EQ(store.getString("Graphic_Quality", "d"), "d");

        store.setString("Graphic_Quality", "High");
        EXPECT_EQ(store.getInt("Graphic_Quality", 7), 7);
        EXPECT_EQ(store.getString("Graphic_Quality"), "High");

        // A third type for the same key; after reopening, the float must be all that is left of
        // it.
        store.setFloat("Graphic_Quality", 1.5f);
    }
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getString("Graphic_Quality", "d"), "d");
    EXPECT_EQ(reopened.getInt("Graphic_Quality", 7), 7);
    EXPECT_EQ(reopened.getFloat("Graphic_Quality"), 1.5f);
}

TEST_F(SettingsStoreTest, HasKeyTellsAStoredDefaultFromAnAbsentKey) {
    {
        SettingsStore store(file);
        // 0 is also what getInt returns for an absent key, so it takes hasKey, or a different
        // default such as 9, to tell the two apart.
        store.setInt("InitialCutScenePlayed", 0);
        EXPECT_TRUE(store.hasKey("InitialCutScenePlayed"));
        EXPECT_FALSE(store.hasKey("initialCutScenePlayed")) << "keys are case-sensitive";
        EXPECT_EQ(store.getInt("InitialCutScenePlayed", 9), 0);
    }
    SettingsStore reopened(file);
    EXPECT_TRUE(reopened.hasKey("InitialCutScenePlayed"));
    EXPECT_FALSE(reopened.hasKey("initialCutScenePlayed"));
}

TEST_F(SettingsStoreTest, KeysDifferingOnlyInCaseAreSeparate) {
    {
        SettingsStore store(file);
        store.setInt("Coins", 500);
        store.setInt("coins", 7);
    }
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("Coins"), 500);
    EXPECT_EQ(reopened.getInt("coins"), 7);
}

TEST_F(SettingsStoreTest, TheLastWriteOfAKeyIsTheOneKept) {
    {
        SettingsStore store(file);
        // Writes 0, 250, 500, 750 and 1000 to one key, so the reopened store must give the fifth
        // value.
        for (int coins = 0; coins <= 1000; coins += 250) store.setInt("TotalCoinsEarned", coins);
        store.save();
    }
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("TotalCoinsEarned"), 1000);
}

TEST_F(SettingsStoreTest, ClearAllRemovesKeysFromMemoryAndDisk) {
    {
        SettingsStore store(file);
        store.setInt("Gems", 4);
        store.clearAll();
        EXPECT_FALSE(store.hasKey("Gems"));
    }
    EXPECT_FALSE(SettingsStore(file).hasKey("Gems"));
}

// Every write must be on disk when the setter returns: a child writes and is
// killed without any chance to flush or close, then the parent reads back.
TEST_F(SettingsStoreTest, WritesSurviveTheProcessBeingKilled) {
    constexpr int kKeys = 300;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child must not return into the test runner, or the remaining tests would run twice, so
    // its branch ends the process here.
    if (child == 0) {
        SettingsStore store(file);
        if (!store.isPersistent()) _exit(1);
        for (int i = 0; i < kKeys; ++i) {
            store.setInt(fmt::format("UnlockedPlayer{}", i), i);
            store.setString(fmt::format("text{}", i), fmt::format("value {}", i));
        }
        // SIGKILL cannot be caught, so neither the store's destructor nor an exit handler runs.
        // The next line is reached only if raise fails.
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False when the child left through _exit, and the code then tells why: 1 for a store that was
    // not persistent, 2 for a failed raise.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    SettingsStore reopened(file);
    for (int i = 0; i < kKeys; ++i) {
        // The default is -1 because UnlockedPlayer0 holds 0, which the ordinary default would
        // imitate if the key were missing.
        ASSERT_EQ(reopened.getInt(fmt::format("UnlockedPlayer{}", i), -1), i) << i;
        ASSERT_EQ(reopened.getString(fmt::format("text{}", i)), fmt::format("value {}", i)) << i;
    }
    EXPECT_TRUE(log.errors().empty());
}

// A path the store cannot open, built by a function because the temporary folder is known only
// once a test runs.
struct UnusablePath {
    const char* name;
    std::filesystem::path (*make)(const std::filesystem::path& dir);
};
void PrintTo(const UnusablePath& p, std::ostream* os) { *os << p.name; }

class SettingsStoreUnusablePath : public ::testing::TestWithParam<UnusablePath> {
protected:
    test::LogCapture log;
    test::TempDir dir;
};

// Root can write anywhere, so the unwritable folder is one that cannot exist:
// a path under a plain file, or a folder nobody created.
const UnusablePath kUnusablePaths[] = {
    {"FolderIsAFile",
     [](const std::filesystem::path& dir) {
         test::writeFile(dir / "furrow", "not a folder");
         return dir / "furrow" / "settings.db";
     }},
    {"FolderMissing", [](const std::filesystem::path& dir) { return dir / "missing" / "settings.db"; }},
};

TEST_P(SettingsStoreUnusablePath, FallsBackToMemoryAndLogsAnError) {
    const std::filesystem::path file = GetParam().make(dir.path());
    SettingsStore store(file);
    EXPECT_FALSE(store.isPersistent());
    // Reading the errors also empties the capture, which is why the later check can expect none.
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];

    store.setInt("TotalCoinsEarned", 120);
    store.setString("LastWatchedTime", "42");
    store.save();
    EXPECT_EQ(store.getInt("TotalCoinsEarned"), 120);
    EXPECT_EQ(store.getString("LastWatchedTime"), "42");
    EXPECT_TRUE(log.errors().empty()) << "one error at open, not one per write";
    // exists gives false, without throwing, even where a parent of the path is a plain file.
    EXPECT_FALSE(std::filesystem::exists(file));
}

INSTANTIATE_TEST_SUITE_P(Paths, SettingsStoreUnusablePath, ::testing::ValuesIn(kUnusablePaths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsStoreMemory, MemoryOnlyStoreKeepsValuesForTheRun) {
    SettingsStore store = SettingsStore::memoryOnly();
    EXPECT_FALSE(store.isPersistent());
    store.setFloat("MusicVol", 0.25f);
    EXPECT_TRUE(store.hasKey("MusicVol"));
    EXPECT_EQ(store.getFloat("MusicVol", 1.0f), 0.25f);
}

}  // namespace
}  // namespace furrow
