// The autoplay bot plays every level of every mode to its complete screen
// within the level's time limit (10 minutes of game time without one). A
// level the bot cannot finish is a level a player cannot finish: the failure
// names the level, the task it was stuck on and where the tractor was.
#include <cstdio>
#include <algorithm>
#include <chrono>

#include "game/play/AutoplayBot.h"
#include "game/play/LevelCatalog.h"
#include "kits/vehicle/HumanDriver.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

class AutoplaySweepTest : public GameplayTest {};

TEST_F(AutoplaySweepTest, TheBotFinishesEveryLevelOfEveryMode) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sweep runs in the optimised build (it plays every level)";
#endif
    const std::vector<game::LevelInfo> levels = game::LevelCatalog::read(engine());
    ASSERT_FALSE(levels.empty());
    double gameSeconds = 0, slowestFrame = 0;
    const auto started = std::chrono::steady_clock::now();
    game::AutoplayBot::request(engine(), true);
    for (const game::LevelInfo& l : levels) {
        SCOPED_TRACE(testing::Message() << "mode " << l.mode << " level " << l.level << " \"" << l.title << "\"");
        // One run of the game for the whole sweep, as a player going level to level.
        run("play " + std::to_string(l.mode) + " " + std::to_string(l.level) + " 0");
        auto* bot = engine().findComponent<game::AutoplayBot>();
        ASSERT_NE(bot, nullptr);
        const double start = engine().clock().time();
        const double limit = l.timeLimit ? *l.timeLimit + 60.0 : 600.0;
        for (int frame = 0; bot->outcome() == game::AutoplayBot::Outcome::Playing && engine().clock().time() < start + limit;
             ++frame) {
            const auto before = std::chrono::steady_clock::now();
            engine().frame(1.0 / 60.0);
            // The frames of building the scene are load, not play.
            if (frame > 10) slowestFrame = std::max(slowestFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
        }
        gameSeconds += engine().clock().time() - start;
        EXPECT_EQ(bot->outcome(), game::AutoplayBot::Outcome::Won)
            << (bot->outcome() == game::AutoplayBot::Outcome::Lost ? "failed: " : "out of time: ") << bot->where();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A figure for docs/performance.md, not a check: timings are the benchmarks' business.
    std::printf("autoplay sweep: %zu levels, %.0f s of game time in %.1f s (%.0fx real time), slowest frame %.1f ms\n",
                levels.size(), gameSeconds, wall, gameSeconds / wall, slowestFrame * 1000.0);
}

// A person at a keyboard can finish the first levels: the bot drives with the
// keyboard driver model (keys fully on or off, a quarter of a second late,
// watching only the next few metres of the route) and must still get there
// within each level's limit.
TEST_F(AutoplaySweepTest, AKeyboardDriverFinishesTheFirstThreeLevels) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "runs in the optimised build";
#endif
    const std::vector<game::LevelInfo> levels = game::LevelCatalog::read(engine());
    for (const game::LevelInfo& l : levels) {
        if (l.mode != 1 || l.level > 2) continue;
        SCOPED_TRACE(testing::Message() << "level " << l.level << " \"" << l.title << "\"");
        TearDown();
        SetUp();
        game::AutoplayBot::request(engine(), true, /*attract=*/false, /*keyboard=*/true);
        run("play 1 " + std::to_string(l.level) + " 0");
        const double limit = (l.timeLimit ? *l.timeLimit : 600.0) + 40.0;  // + loading and the fly-over
        auto* bot = engine().findComponent<game::AutoplayBot>();
        auto* keys = engine().findComponent<HumanDriver>();
        ASSERT_NE(bot, nullptr);
        ASSERT_NE(keys, nullptr);
        double keyboardSeconds = 0;
        const double end = engine().clock().time() + limit;
        while (bot->outcome() == game::AutoplayBot::Outcome::Playing && engine().clock().time() < end) {
            engine().frame(1.0 / 60.0);
            if (keys->engaged) keyboardSeconds += 1.0 / 60.0;
        }
        EXPECT_EQ(bot->outcome(), game::AutoplayBot::Outcome::Won) << bot->where();
        EXPECT_GT(keyboardSeconds, 10.0) << "the keyboard model did the driving";
        std::printf("[keyboard] level %d finished after %.0f s of game time (%.0f s at the wheel)\n", l.level,
                    engine().clock().time() - (end - limit), keyboardSeconds);
    }
}

// The driver command engages it too; a level lost on the clock is reported
// as lost, with where the bot was.
TEST_F(GameplayTest, TheBotIsEngagedByTheScriptAndReportsALostLevel) {
    run("play 1 0 0\nautoplay on");
    EXPECT_EQ(game::AutoplayBot::playHeadless(engine(), 1.0 / 60.0, 300), game::AutoplayBot::Outcome::Won);
    EXPECT_TRUE(active("/UI/Screens/CompleteScreen"));

    game::keys::InitialCutScenePlayed.set(1);
    run("play 1 2 0");
    run("until 5 expect active /Levels/Mode1/Level2 true");
    level(2).timeAlotedPerLevel = 4.0f;  // no tractor gets there in 4 s
    EXPECT_EQ(game::AutoplayBot::playHeadless(engine(), 1.0 / 60.0, 120), game::AutoplayBot::Outcome::Lost);
    auto* bot = engine().findComponent<game::AutoplayBot>();
    ASSERT_NE(bot, nullptr);
    EXPECT_NE(bot->where().find("mode 1 level 2: task"), std::string::npos) << bot->where();
}

}  // namespace
