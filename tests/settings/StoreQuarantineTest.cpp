/*
 * Checks how a store file is put aside: a name is built from the given time and from what already
 * exists in the folder, then the file and its journal files move to it together. The move returns
 * a variant, holding the new path on success or an error text on failure.
 */
#include "engine/settings/StoreQuarantine.h"

#include <chrono>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/TempDir.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

TEST(StoreQuarantine, NameCarriesTheTimeAndAvoidsTakenNames) {
    test::TempDir dir;
    const fs::path file = dir / "settings.db";
    // One moment serves all three calls, so the names can differ only in their suffix.
    const auto when = std::chrono::system_clock::now();

    const fs::path first = quarantineName(file, when);
    EXPECT_TRUE(std::regex_match(first.filename().string(), std::regex(R"(settings\.db\.corrupt-\d{8}-\d{6})")))
        << first;
    // quarantineName picks a name without creating anything, so the test writes the file itself to
    // make that name taken.
    test::writeFile(first, "old");
    const fs::path second = quarantineName(file, when);
    EXPECT_EQ(second.string(), first.string() + "-2");
    test::writeFile(second, "older");
    EXPECT_EQ(quarantineName(file, when).string(), first.string() + "-3");
}

TEST(StoreQuarantine, JournalFilesMoveWithTheStore) {
    test::TempDir dir;
    const fs::path file = dir / "settings.db";
    test::writeFile(file, "db");
    test::writeFile(dir / "settings.db-wal", "wal");
    test::writeFile(dir / "settings.db-shm", "shm");

    auto moved = quarantineStoreFile(file, std::chrono::system_clock::now());
    // The message after << is evaluated only on failure, when the variant does hold the string.
    ASSERT_TRUE(std::holds_alternative<fs::path>(moved)) << std::get<std::string>(moved);
    const fs::path target = std::get<fs::path>(moved);

    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(dir / "settings.db-wal"));
    EXPECT_FALSE(fs::exists(dir / "settings.db-shm"));
    EXPECT_EQ(test::readFile(target), "db");
    EXPECT_EQ(test::readFile(target.string() + "-wal"), "wal");
    EXPECT_EQ(test::readFile(target.string() + "-shm"), "shm");
}

TEST(StoreQuarantine, ReportsWhyTheFileCouldNotBeMoved) {
    test::TempDir dir;
    auto moved = quarantineStoreFile(dir / "absent.db", std::chrono::system_clock::now());
    ASSERT_TRUE(std::holds_alternative<std::string>(moved));
    EXPECT_NE(std::get<std::string>(moved).find("absent.db"), std::string::npos);
}

}  // namespace
}  // namespace furrow
