// One player action, one change of the file: the writes of a transaction
// reach the file together or not at all, reads inside it see its own writes,
// nested steps join the outer one, and adds and takes read the file itself
// and refuse values they cannot build on.
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/settings/SettingsStore.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/SqlFile.h"
#include "tests/platform/TempDir.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

const IntRule kCoins{0, 0, std::numeric_limits<std::int32_t>::max()};

class SettingsStoreTransaction : public ::testing::Test {
protected:
    test::LogCapture log;
    test::TempDir dir;
    fs::path file = dir / "settings.db";
    // What another program finds in the file at this moment.
    std::string inFile(const std::string& key) {
        return test::sqlRows(file, "SELECT value FROM settings WHERE key = '" + key + "'");
    }
};

TEST_F(SettingsStoreTransaction, WritesReachTheFileTogetherWhenItCommits) {
    SettingsStore store(file);
    store.setInt("TotalCoinsEarned", 5000);
    {
        auto purchase = store.transaction();
        EXPECT_TRUE(store.inTransaction());
        ASSERT_EQ(store.takeInt("TotalCoinsEarned", 2000, kCoins), 3000);
        store.setInt("UnlockedPlayer2", 1);
        EXPECT_EQ(store.getInt("TotalCoinsEarned"), 3000) << "reads inside see the transaction's writes";
        EXPECT_EQ(store.getInt("UnlockedPlayer2"), 1);
        EXPECT_EQ(inFile("TotalCoinsEarned"), "5000\n") << "nothing half done is in the file";
        EXPECT_EQ(inFile("UnlockedPlayer2"), "");
        purchase.commit();
    }
    EXPECT_FALSE(store.inTransaction());
    EXPECT_EQ(inFile("TotalCoinsEarned"), "3000\n");
    EXPECT_EQ(inFile("UnlockedPlayer2"), "1\n");
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SettingsStoreTransaction, OneThatEndsWithoutCommitLeavesNothingInMemoryOrFile) {
    SettingsStore store(file);
    store.setInt("TotalLevelsUnlockedMode1", 2);
    {
        auto completion = store.transaction();
        store.setInt("TotalLevelsUnlockedMode1", 3);
        store.addInt("TotalCoinsEarned", 130, kCoins);
        store.setString("PlayerName", "Sam");
    }
    EXPECT_EQ(store.getInt("TotalLevelsUnlockedMode1"), 2);
    EXPECT_FALSE(store.hasKey("TotalCoinsEarned"));
    EXPECT_FALSE(store.hasKey("PlayerName"));
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("TotalLevelsUnlockedMode1"), 2);
    EXPECT_FALSE(reopened.hasKey("TotalCoinsEarned"));

    SettingsStore memory = SettingsStore::memoryOnly();
    {
        auto t = memory.transaction();
        memory.setInt("Gems", 4);
    }
    EXPECT_FALSE(memory.hasKey("Gems"));
}

TEST_F(SettingsStoreTransaction, NestedStepsJoinTheOuterOneAndRollBackOnTheirOwn) {
    SettingsStore store(file);
    {
        auto outer = store.transaction();
        store.setInt("A", 1);
        {
            auto kept = store.transaction();
            store.setInt("B", 2);
            kept.commit();
        }
        EXPECT_EQ(inFile("B"), "") << "an inner commit only joins the outer transaction";
        {
            auto dropped = store.transaction();
            store.setInt("A", 10);
            store.setInt("C", 3);
        }
        EXPECT_EQ(store.getInt("A"), 1) << "the inner step that ended unkept is undone alone";
        EXPECT_FALSE(store.hasKey("C"));
        outer.commit();
    }
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("A"), 1);
    EXPECT_EQ(reopened.getInt("B"), 2);
    EXPECT_FALSE(reopened.hasKey("C"));
}

// Whoever is told of a change (a coin label) hears of it once the action is
// in the file, and never of an action that ended unkept.
TEST_F(SettingsStoreTransaction, AfterCommitRunsOnceTheActionIsKeptAndNeverForOneRolledBack) {
    SettingsStore store(file);
    std::vector<std::string> heard;
    store.afterCommit([&] { heard.push_back("outside"); });
    EXPECT_EQ(heard, std::vector<std::string>{"outside"}) << "outside a transaction it runs at once";
    {
        auto t = store.transaction();
        store.setInt("TotalCoinsEarned", 10);
        store.afterCommit([&] { heard.push_back("kept:" + inFile("TotalCoinsEarned")); });
        {
            auto inner = store.transaction();
            store.afterCommit([&] { heard.push_back("inner"); });
            inner.commit();
        }
        {
            auto dropped = store.transaction();
            store.afterCommit([&] { heard.push_back("dropped"); });
        }
        EXPECT_EQ(heard.size(), 1u);
        t.commit();
    }
    {
        auto t = store.transaction();
        store.afterCommit([&] { heard.push_back("rolled back"); });
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"outside", "kept:10\n", "inner"}));
}

// A transaction that outlives the order it began in: the one begun inside
// it is rolled back first, and a later one at the same depth is not ended by
// the stale handle.
TEST_F(SettingsStoreTransaction, EndingOutOfOrderRollsBackTheInnerOne) {
    SettingsStore store(file);
    auto outer = std::make_unique<SettingsStore::Transaction>(store.transaction());
    auto inner = std::make_unique<SettingsStore::Transaction>(store.transaction());
    store.setInt("Inner", 1);
    outer->commit();
    EXPECT_FALSE(store.inTransaction());
    EXPECT_FALSE(store.hasKey("Inner"));
    EXPECT_EQ(log.errors().size(), 1u);
    auto later = store.transaction();
    auto laterInner = store.transaction();
    inner.reset();  // the stale handle: ends nothing of the later ones
    EXPECT_TRUE(store.inTransaction());
    store.setInt("Later", 1);
    laterInner.commit();
    later.commit();
    EXPECT_EQ(SettingsStore(file).getInt("Later"), 1);
}

// While another connection holds the file the action goes on in memory and
// later reaches the file in one piece, never key by key.
TEST_F(SettingsStoreTransaction, AnActionTheFileRefusesIsKeptWholeAndWrittenWholeLater) {
    SettingsStore::Options options;
    options.busyTimeout = std::chrono::milliseconds(1);
    SettingsStore store(file, options);
    store.setInt("TotalCoinsEarned", 900);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        auto purchase = store.transaction();
        ASSERT_EQ(store.takeInt("TotalCoinsEarned", 500, kCoins), 400);
        store.setInt("UnlockedPlayer1", 1);
        purchase.commit();
    }
    EXPECT_EQ(store.getInt("TotalCoinsEarned"), 400);
    EXPECT_EQ(log.errors().size(), 1u);
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(inFile("TotalCoinsEarned"), "900\n");
    EXPECT_EQ(inFile("UnlockedPlayer1"), "");

    {
        auto next = store.transaction();
        store.setInt("SelectedLevel", 2);
        next.commit();
    }
    EXPECT_EQ(inFile("TotalCoinsEarned"), "400\n");
    EXPECT_EQ(inFile("UnlockedPlayer1"), "1\n");
    EXPECT_EQ(inFile("SelectedLevel"), "2\n");
    EXPECT_TRUE(log.errors().empty());
}

// A claim that asks for an explicit save inside its transaction gets it once
// the claim is in the file (the checkpoint copies it into the file proper).
TEST_F(SettingsStoreTransaction, ASaveAskedForInsideHappensOnceItCommits) {
    SettingsStore store(file);
    {
        auto claim = store.transaction();
        store.addInt("MY_REWARD_KEY", 50);
        store.setString("LastWatchedTime", "638412345678901234");
        store.save();
        claim.commit();
    }
    const std::string immutable = "file:" + file.string() + "?immutable=1";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(immutable.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'MY_REWARD_KEY'", -1, &row, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW) << "in the file itself, not only in its journal";
    EXPECT_EQ(sqlite3_column_int(row, 0), 50);
    sqlite3_finalize(row);
    sqlite3_close(db);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SettingsStoreTransaction, TakeNeverGoesBelowTheRulesMinimum) {
    SettingsStore store(file);
    EXPECT_EQ(store.takeInt("TotalCoinsEarned", 1, kCoins), std::nullopt) << "an absent balance is 0";
    EXPECT_FALSE(store.hasKey("TotalCoinsEarned")) << "a refused take writes nothing";
    store.setInt("TotalCoinsEarned", 250);
    EXPECT_EQ(store.takeInt("TotalCoinsEarned", 250, kCoins), 0);
    EXPECT_EQ(store.takeInt("TotalCoinsEarned", 0, kCoins), 0);
    EXPECT_EQ(store.takeInt("TotalCoinsEarned", -5, kCoins), std::nullopt);
    EXPECT_EQ(store.addInt("TotalCoinsEarned", -30, kCoins), 0) << "an add stops at the minimum too";
    EXPECT_EQ(store.takeInt("Lives", 4, IntRule{3, 1, 10}), std::nullopt) << "3 - 4 would go below 1";
    EXPECT_EQ(store.takeInt("Lives", 2, IntRule{3, 1, 10}), 1);
    EXPECT_EQ(SettingsStore(file).getInt("Lives"), 1);
}

// A value another program wrote while this run is going: the add reads the
// file, refuses what it cannot build on (past 32 bits it used to add up to
// 2147483647), moves the row to the quarantine table and starts again from
// the default, with one error line.
struct BadRow {
    const char* name;
    const char* value;  // SQL text for the column, with the row's kind
    int kind;
};
void PrintTo(const BadRow& r, std::ostream* os) { *os << r.name; }

class SettingsStoreBadRowUnderARun : public SettingsStoreTransaction, public ::testing::WithParamInterface<BadRow> {};

TEST_P(SettingsStoreBadRowUnderARun, AddAndTakeStartFromTheDefaultAndSetTheRowAside) {
    SettingsStore store(file);
    store.setInt("TotalCoinsEarned", 600);
    ASSERT_EQ(test::sqlRun(file, fmt::format("UPDATE settings SET kind = {}, value = {} WHERE key = 'TotalCoinsEarned'",
                                             GetParam().kind, GetParam().value)),
              "");
    EXPECT_EQ(store.addInt("TotalCoinsEarned", 100, kCoins), 100);
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"TotalCoinsEarned\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("settings_quarantine"), std::string::npos) << errors[0];
    EXPECT_EQ(inFile("TotalCoinsEarned"), "100\n");
    EXPECT_EQ(test::sqlRows(file, "SELECT count(*) FROM settings_quarantine WHERE key = 'TotalCoinsEarned'"), "1\n");
    EXPECT_EQ(store.takeInt("TotalCoinsEarned", 100, kCoins), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingsStoreBadRowUnderARun,
                         ::testing::Values(BadRow{"PastThirtyTwoBits", "1099511627776", 0},
                                           BadRow{"BelowTheMinimum", "-40", 0}, BadRow{"Text", "'12'", 2},
                                           BadRow{"Real", "2.5", 1}, BadRow{"IntKindHoldingText", "'9'", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTransaction, ARefusedValueReadsAsTheDefaultWithOneLinePerKey) {
    SettingsStore store(file);
    store.setString("TotalCoinsEarned", "12");
    store.setInt("Lives", 40);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store.readInt("TotalCoinsEarned", kCoins), 0);
        EXPECT_EQ(store.readInt("Lives", IntRule{3, 1, 10}), 3);
    }
    EXPECT_EQ(store.getInt("Lives"), 40) << "the plain read takes what is there";
    EXPECT_EQ(log.errors().size(), 2u) << "one line for each key, not one per read";
    EXPECT_FALSE(store.setInt("Lives", 11, IntRule{3, 1, 10}));
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(store.setInt("Lives", 10, IntRule{3, 1, 10}));
    EXPECT_EQ(store.readInt("Lives", IntRule{3, 1, 10}), 10);
    EXPECT_EQ(store.readFloat("TotalCoinsEarned", 1.0f), 1.0f);
    EXPECT_EQ(store.readString("Lives", "x"), "x");
    EXPECT_EQ(log.errors().size(), 1u) << "the text under TotalCoinsEarned was reported already";
}

}  // namespace
}  // namespace furrow
