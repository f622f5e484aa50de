// The way can be found by looking: the screen-only navigator (keys fully on
// or off, a quarter of a second late, steering only by what the HUD shows:
// the direction pointer, its distance, the speedometer, the instruction and
// the buttons) finishes the first three levels of each mode within the
// level's time limit, or within twice the autoplay bot's time (which follows
// the route itself) where there is none. scripts/navigator-sweep.sh holds
// the same for every level.
#include "game/play/AutoplayBot.h"
#include "game/play/LevelCatalog.h"
#include "game/play/ScreenNavigator.h"
#include "kits/minimap/RoutePointer.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

class ScreenNavigatorTest : public GameplayTest {
protected:
    struct Run {
        game::AutoplayBot::Outcome outcome = game::AutoplayBot::Outcome::Playing;
        double seconds = 0.0;  // game time from the start to the complete screen
        std::string where;
    };
    // Plays the level on a fresh farm with the given driver, as a player
    // starting it from the menus (the opening fly-over seen before).
    Run play(const game::LevelInfo& l, game::AutoplayDriver driver, double limit) {
        TearDown();
        SetUp();
        game::keys::InitialCutScenePlayed.set(1);
        game::AutoplayBot::request(engine(), true, /*attract=*/false, driver);
        const double start = engine().clock().time();
        run("play " + std::to_string(l.mode) + " " + std::to_string(l.level) + " 0");
        Run r;
        r.outcome = game::AutoplayBot::playHeadless(engine(), 1.0 / 60.0, limit);
        r.seconds = engine().clock().time() - start;
        if (auto* bot = engine().findComponent<game::AutoplayBot>()) r.where = bot->where();
        return r;
    }
};

TEST_F(ScreenNavigatorTest, FindsTheWayThroughTheFirstThreeLevelsOfEachModeByLookingAlone) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "runs in the optimised build (it plays nine levels twice)";
#endif
    const std::vector<game::LevelInfo> levels = game::LevelCatalog::read(engine());
    int played = 0;
    for (const game::LevelInfo& l : levels) {
        if (l.mode > 3 || l.level > 2) continue;
        SCOPED_TRACE(testing::Message() << "mode " << l.mode << " level " << l.level << " \"" << l.title << "\"");
        const Run bot = play(l, game::AutoplayDriver::Autopilot, 600.0);
        ASSERT_EQ(bot.outcome, game::AutoplayBot::Outcome::Won) << bot.where;
        // A timed level fails by itself once its clock runs out; otherwise twice the bot's time.
        const double limit = l.timeLimit ? *l.timeLimit + 60.0 : 2.0 * bot.seconds;
        const Run nav = play(l, game::AutoplayDriver::Screen, limit + 5.0);
        EXPECT_EQ(nav.outcome, game::AutoplayBot::Outcome::Won)
            << (nav.outcome == game::AutoplayBot::Outcome::Lost ? "failed: " : "out of time: ") << nav.where;
        if (!l.timeLimit) EXPECT_LE(nav.seconds, 2.0 * bot.seconds) << "the bot took " << bot.seconds << " s";
        auto* navigator = engine().findComponent<game::ScreenNavigator>();
        ASSERT_NE(navigator, nullptr);
        std::printf("mode %d level %d: the bot %.1f s, the screen's player %.1f s\n", l.mode, l.level, bot.seconds, nav.seconds);
        ++played;
    }
    EXPECT_EQ(played, 9) << "three levels of each of the first three modes";
}

// What the navigator reads off the screen: the numbers of the distance and
// the speedometer, and where the arrow points.
TEST(ScreenNavigatorReading, ReadsTheNumbersTheHudShows) {
    EXPECT_EQ(game::ScreenNavigator::leadingNumber("120 m"), 120.0f);
    EXPECT_EQ(game::ScreenNavigator::leadingNumber("7 km/h"), 7.0f);
    EXPECT_FALSE(game::ScreenNavigator::leadingNumber("m").has_value());
    EXPECT_FALSE(game::ScreenNavigator::leadingNumber("").has_value());
}

TEST_F(ScreenNavigatorTest, SeesTheArrowTurnWithTheWay) {
    startLevel(1);
    closeInstruction();
    run("frames 3");
    auto* navigator = engine().findComponent<game::ScreenNavigator>();
    ASSERT_NE(navigator, nullptr);
    Object& there = engine().createObject("There");
    const Transform& t = tractor().transform();
    // A few metres off to each side, and behind: straight there across the grass.
    struct Case {
        glm::vec3 offset;
        float bearing;  // what the screen should read, roughly
    } cases[] = {{t.right() * 8.0f, 90.0f}, {t.right() * -8.0f, -90.0f}, {t.forward() * 8.0f, 0.0f}, {t.forward() * -8.0f, 180.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bearing);
        there.transform().setPosition(t.position() + c.offset);
        gm().routeTo(&there);
        advanceReal(1.5);
        const game::ScreenNavigator::Seen seen = navigator->look();
        ASSERT_TRUE(seen.pointer);
        EXPECT_TRUE(seen.lastLeg) << "straight to the destination";
        EXPECT_NEAR(std::remainder(seen.bearing - c.bearing, 360.0f), 0.0f, 25.0f);
        EXPECT_TRUE(seen.driving);
        EXPECT_EQ(seen.metres, 8.0f);
        EXPECT_EQ(seen.kmh, 0.0f);
    }
    there.transform().setPosition(t.position() + t.right());
    run("frames 2");
    EXPECT_FALSE(navigator->look().pointer) << "at the destination the arrow has gone";
}

}  // namespace
