// The level list read from the scene data: every level of every mode with its
// tasks, time limit and reward, and docs/levels.md generated from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/play/LevelCatalog.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LevelCatalogTest : public GameplayTest {};

TEST_F(LevelCatalogTest, ListsEveryLevelOfEveryModeFromTheSceneData) {
    const auto levels = game::LevelCatalog::read(engine());
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front().mode, 1);
    EXPECT_EQ(levels.front().level, 0);
    EXPECT_EQ(levels.front().title, "First furrow");
    EXPECT_EQ(levels.front().tasks, 3);
    EXPECT_FALSE(levels.front().timeLimit);
    EXPECT_EQ(levels.front().reward, 100);
    // Each mode's levels are numbered from 0 without gaps, in scene order.
    int mode = 0, next = 0;
    for (const auto& l : levels) {
        if (l.mode != mode) mode = l.mode, next = 0;
        EXPECT_EQ(l.level, next++) << "mode " << l.mode;
        EXPECT_GT(l.tasks, 0) << l.title;
        EXPECT_GT(l.reward, 0) << l.title << ": every level pays from the price list";
    }
    const std::string listing = game::LevelCatalog::listing(levels);
    EXPECT_EQ(listing.substr(0, listing.find('\n')), "1 0 3 - 100 First furrow");
}

// The level panels count a mode's levels from the level containers alone;
// the counts agree with the full list.
TEST_F(LevelCatalogTest, CountsEachModesLevelsWithoutReadingThem) {
    const auto levels = game::LevelCatalog::read(engine());
    const std::vector<int> counts = game::LevelCatalog::readCounts(engine());
    ASSERT_EQ(counts.size(), 4u) << "one entry per mode of the controller switch";
    for (int mode = 1; mode <= 4; ++mode) {
        int listed = 0;
        for (const auto& l : levels) listed += l.mode == mode;
        EXPECT_EQ(counts[static_cast<size_t>(mode - 1)], listed) << "mode " << mode;
        EXPECT_EQ(game::LevelCatalog::count(engine(), mode), listed);
    }
    EXPECT_EQ(counts[3], 8) << "the fourth mode's levels";
    EXPECT_EQ(game::LevelCatalog::count(engine(), 5), 0);
}

// docs/levels.md is generated (scripts/levels-doc.sh); it must match the levels.
// A headless run of one level reads that level's entry alone (its time
// limit bounds the run); it is the full list's entry, and none past the ends.
TEST_F(LevelCatalogTest, ReadsOneLevelAsTheFullListHasIt) {
    const auto levels = game::LevelCatalog::read(engine());
    ASSERT_FALSE(levels.empty());
    for (const auto& l : levels) {
        const auto one = game::LevelCatalog::readOne(engine(), l.mode, l.level);
        ASSERT_TRUE(one) << l.mode << ":" << l.level;
        EXPECT_EQ(game::LevelCatalog::listing({*one}), game::LevelCatalog::listing({l}));
        // The kept read (the headless run's time limit) gives the same entry.
        const auto kept = game::LevelCatalog::one(engine(), l.mode, l.level);
        ASSERT_TRUE(kept) << l.mode << ":" << l.level;
        EXPECT_EQ(game::LevelCatalog::listing({*kept}), game::LevelCatalog::listing({l}));
    }
    const int lastMode = levels.back().mode;
    for (const auto& [mode, level] : std::vector<std::pair<int, int>>{
             {0, 0}, {lastMode + 1, 0}, {1, -1}, {1, game::LevelCatalog::count(engine(), 1)}})
    {
        EXPECT_FALSE(game::LevelCatalog::readOne(engine(), mode, level)) << mode << ":" << level;
        EXPECT_FALSE(game::LevelCatalog::one(engine(), mode, level)) << mode << ":" << level;
    }
}

TEST_F(LevelCatalogTest, TheLevelsPageMatchesTheLevels) {
    const std::string page = game::LevelCatalog::markdown(game::LevelCatalog::read(engine()));
    if (const char* out = std::getenv("FURROW_WRITE_LEVELS_DOC")) std::ofstream(out) << page;
    const std::filesystem::path doc = std::filesystem::path(FURROW_TEST_DIR).parent_path() / "docs" / "levels.md";
    EXPECT_EQ(readFile(doc.string()), page)
        << "docs/levels.md is out of date: run scripts/levels-doc.sh";
}

}  // namespace
