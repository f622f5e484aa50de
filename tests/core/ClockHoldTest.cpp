// Holds on the game clock: the slowest hold wins, each holder gives back only
// its own hold, and the base speed is what runs while nobody holds the clock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "tests/platform/LogCapture.h"

using namespace furrow;

namespace {

TEST(ClockHoldTest, NoHoldRunsAtTheBaseSpeed) {
    Clock clock;
    EXPECT_FLOAT_EQ(clock.speed(), 1.0f);
    clock.setBaseSpeed(3.0f);
    EXPECT_FLOAT_EQ(clock.speed(), 3.0f);
}

TEST(ClockHoldTest, TheSlowestHoldWinsAndEachReleaseGivesBackOnlyItsOwn) {
    Clock clock;
    std::optional<Hold> pause = clock.hold(ClockHold::Pause, 0.01f);
    EXPECT_FLOAT_EQ(clock.speed(), 0.01f);
    std::optional<Hold> ad = clock.hold(ClockHold::Ad, 0.0f);
    EXPECT_FLOAT_EQ(clock.speed(), 0.0f);
    EXPECT_TRUE(clock.held(ClockHold::Ad));
    ad.reset();  // the advert is over: the pause panel is still up
    EXPECT_FLOAT_EQ(clock.speed(), 0.01f);
    EXPECT_FALSE(clock.held(ClockHold::Ad));
    EXPECT_TRUE(clock.held(ClockHold::Pause));
    pause.reset();
    EXPECT_FLOAT_EQ(clock.speed(), 1.0f);
}

TEST(ClockHoldTest, ReleaseOrderDoesNotMatter) {
    Clock clock;
    Hold results = clock.hold(ClockHold::Results, 0.01f);
    Hold ad = clock.hold(ClockHold::Ad, 0.0f);
    results.release();
    EXPECT_FLOAT_EQ(clock.speed(), 0.0f) << "the advert still holds the clock";
    ad.release();
    EXPECT_FLOAT_EQ(clock.speed(), 1.0f);
    ad.release();  // twice is harmless
    EXPECT_FALSE(ad.held());
}

TEST(ClockHoldTest, AHoldMovesWithItsHandle) {
    Clock clock;
    Hold a = clock.hold(ClockHold::Dialog, 0.5f);
    Hold b = std::move(a);
    EXPECT_FALSE(a.held());
    EXPECT_TRUE(b.held());
    EXPECT_FLOAT_EQ(clock.speed(), 0.5f);
    Hold c = clock.hold(ClockHold::Pause, 0.01f);
    b = std::move(c);  // the Dialog hold goes, the Pause one moves in
    EXPECT_FALSE(clock.held(ClockHold::Dialog));
    EXPECT_FLOAT_EQ(clock.speed(), 0.01f);
}

TEST(ClockHoldTest, TheBaseSpeedStillCapsTheHolds) {
    Clock clock;
    clock.setBaseSpeed(0.0f);  // a test has frozen the world
    Hold dialog = clock.hold(ClockHold::Dialog, 0.5f);
    EXPECT_FLOAT_EQ(clock.speed(), 0.0f);
    clock.setBaseSpeed(10.0f);  // a test runs fast: a pause still slows it
    EXPECT_FLOAT_EQ(clock.speed(), 0.5f);
}

TEST(ClockHoldTest, ASpeedOutsideTheRangeGivesAnEmptyHold) {
    test::LogCapture logs;
    Clock clock;
    Hold bad = clock.hold(ClockHold::Pause, -1.0f);
    EXPECT_FALSE(bad.held());
    EXPECT_FLOAT_EQ(clock.speed(), 1.0f);
    EXPECT_EQ(logs.errors().size(), 1u);
}

TEST(ClockHoldTest, AHoldMayOutliveItsClock) {
    Hold kept;
    {
        auto clock = std::make_unique<Clock>();
        kept = clock->hold(ClockHold::Pause, 0.01f);
    }
    EXPECT_FALSE(kept.held());
    kept.release();
}

TEST(ClockHoldTest, GameTimeFollowsTheHeldSpeed) {
    Engine engine;
    Hold pause = engine.clock().hold(ClockHold::Pause, 0.01f);
    const double before = engine.clock().time();
    engine.advance(2.0, /*realTime=*/true, 0.02);
    EXPECT_NEAR(engine.clock().time() - before, 0.02, 1e-6);
    pause.release();
    engine.advance(1.0, /*realTime=*/true, 0.02);
    EXPECT_NEAR(engine.clock().time() - before, 1.02, 1e-6);
}

}  // namespace
