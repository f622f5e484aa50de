// The clocks and the frame loop refuse what would hang or poison them: speeds
// and frame times that are not numbers, absurd speeds, and requests for more
// frames than one call may run. Every case is on simulated clocks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "tests/platform/LogCapture.h"

using namespace furrow;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Counts fixed updates, so a test can see how many physics steps a frame ran.
class StepCounter : public Component {
public:
    int steps = 0;
    void onFixedUpdate() override { ++steps; }
    static void reflect(Reflector<StepCounter>&) {}
};

struct SpeedCase {
    const char* label;
    float speed;
    bool taken;
};

// GoogleTest finds this overload through the argument's namespace and prints the label in place of
// the struct's raw bytes.
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.label; }

class ClockSpeedLimits : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(ClockSpeedLimits, OnlySpeedsFromStoppedToTheFastestAreTaken) {
    test::LogCapture logs;
    Clock clock;
    // The starting speed is neither the default 1 nor a speed from the case list, so a later 0.5
    // can only mean that the second call changed nothing.
    clock.setBaseSpeed(0.5f);
    clock.setBaseSpeed(GetParam().speed);
    if (GetParam().taken) {
        EXPECT_EQ(clock.speed(), GetParam().speed);
        EXPECT_TRUE(logs.errors().empty());
        return;
    }
    EXPECT_EQ(clock.speed(), 0.5f) << "a refused speed leaves the clock as it was";
    const auto errors = logs.errors();
    // An assertion that ends the test, because the lines below index the first error and there may
    // be none.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("clock: speed"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("refused"), std::string::npos) << errors[0];
}

// Both ends of the range belong to it: 0 and kMaxSpeed are taken, while 1% past the top is
// refused. NaN needs its own case because every ordered comparison with it is false, so a check
// that only asks "below 0 or above the maximum" would let it in.
INSTANTIATE_TEST_SUITE_P(Speeds, ClockSpeedLimits,
                         ::testing::Values(SpeedCase{"Stopped", 0.0f, true}, SpeedCase{"AdvertPause", 0.000001f, true},
                                           SpeedCase{"Fastest", Clock::kMaxSpeed, true},
                                           SpeedCase{"Negative", -1.0f, false}, SpeedCase{"NotANumber", kNaN, false},
                                           SpeedCase{"Infinite", kInf, false}, SpeedCase{"Absurd", 1e30f, false},
                                           SpeedCase{"JustPastFastest", Clock::kMaxSpeed * 1.01f, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ClockLimits, OneFrameTakesABoundedNumberOfPhysicsSteps) {
    Engine engine;
    auto* counter = engine.createObject("Counter").addComponent<StepCounter>();
    engine.clock().setBaseSpeed(Clock::kMaxSpeed);
    // Two caps act here. The 10 s stall is first cut to kMaxFrameTime of real time; scaling that
    // by the speed could still give a long stretch of game time, so the game clock has its own cap
    // for a frame, which in turn bounds the physics steps.
    engine.frame(10.0);  // a long stall at the fastest speed
    EXPECT_LE(counter->steps, Clock::kMaxStepsPerFrame);
    EXPECT_LE(engine.clock().time(), Clock::kMaxGameFrameTime + 1e-9);
    EXPECT_NEAR(engine.clock().realTime(), Clock::kMaxFrameTime, 1e-9);
}

TEST(ClockLimits, FrameTimesThatAreNotNumbersCountAsNothingOrTheCap) {
    Clock clock;
    // The return value is the number of physics steps due, so 0 means that the frame owes no
    // simulation at all.
    EXPECT_EQ(clock.beginFrame(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(clock.beginFrame(-5.0), 0);
    EXPECT_EQ(clock.realTime(), 0.0) << "not a number, nor negative, moves the clocks";
    EXPECT_EQ(clock.time(), 0.0);
    // Infinity is treated as a very long stall and gets the cap. Added unclamped, it would leave
    // the clocks infinite for good, since no later frame could bring them back.
    clock.beginFrame(std::numeric_limits<double>::infinity());
    EXPECT_NEAR(clock.realTime(), Clock::kMaxFrameTime, 1e-12);
    EXPECT_TRUE(std::isfinite(clock.time()));
}

struct AdvanceCase {
    const char* label;
    double seconds;
    bool realTime;
    double frameTime;
    float speed;
    // Part of the expected error text, which tells the reasons for refusal apart.
    const char* mustMention;
};

void PrintTo(const AdvanceCase& c, std::ostream* os) { *os << c.label; }

class AdvanceRefused : public ::testing::TestWithParam<AdvanceCase> {};

// Each of these would run for ever or for hours; each is refused at once
// with a line that says why, and the clocks do not move.
TEST_P(AdvanceRefused, RunsNothingAndSaysWhy) {
    const AdvanceCase& c = GetParam();
    test::LogCapture logs;
    Engine engine;
    // The speed must be set before advance, because a game-time request needs more frames the
    // slower the clock runs.
    engine.clock().setBaseSpeed(c.speed);
    EXPECT_EQ(engine.advance(c.seconds, c.realTime, c.frameTime), 0);
    EXPECT_EQ(engine.clock().frameCount(), 0u);
    const auto errors = logs.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.mustMention), std::string::npos) << errors[0];
}

// At 1/60 s a frame, 216000 frames are one hour. The crawling clock gains about 1.7e-8 s a frame,
// so 10 s would need some 600 million frames. For the huge request, 1e308 divided by 1/60
// overflows a double to infinity, so the count has to be checked before it is turned into an
// integer.
INSTANTIATE_TEST_SUITE_P(
    Requests, AdvanceRefused,
    ::testing::Values(
        AdvanceCase{"Infinite", std::numeric_limits<double>::infinity(), false, kFrame, 1.0f, "must be a number"},
        AdvanceCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), true, kFrame, 1.0f, "must be a number"},
        AdvanceCase{"Negative", -3.0, false, kFrame, 1.0f, "must be a number of seconds, 0 or more"},
        AdvanceCase{"Huge", 1e308, true, kFrame, 1.0f, "more than the 216000 one call may run"},
        AdvanceCase{"ZeroFrameTime", 1.0, true, 0.0, 1.0f, "the frame time must be a positive number"},
        AdvanceCase{"TinyFrameTime", 1.0, true, 1e-300, 1.0f, "more than the 216000 one call may run"},
        AdvanceCase{"NaNFrameTime", 1.0, false, std::numeric_limits<double>::quiet_NaN(), 1.0f,
                    "the frame time must be a positive number"},
        AdvanceCase{"CrawlingClock", 10.0, false, kFrame, 0.000001f, "more than the 216000 one call may run"},
        AdvanceCase{"StoppedClock", 1.0, false, kFrame, 0.0f, "the game clock is stopped"}),
    [](const auto& info) { return std::string(info.param.label); });

// Slows the clock from inside a frame, after advance has already accepted the request.
class Slowdown : public Component {
public:
    void onUpdate() override { engine().clock().setBaseSpeed(0.000001f); }
    static void reflect(Reflector<Slowdown>&) {}
};

TEST(ClockLimits, AdvanceWithinTheLimitRunsAPredictableNumberOfFrames) {
    test::LogCapture logs;
    Engine engine;
    // 5 s at 60 frames a second.
    EXPECT_EQ(engine.advance(5.0), 300);
    engine.clock().setBaseSpeed(Clock::kMaxSpeed);
    // Capped at kMaxGameFrameTime of game time a frame, however fast the clock.
    EXPECT_EQ(engine.advance(20.0, false, Clock::kMaxFrameTime), 100);
    EXPECT_TRUE(logs.errors().empty());

    // The game slowing its clock on the way cannot stretch one call past the limit.
    engine.clock().setBaseSpeed(1.0f);
    engine.createObject("Slow").addComponent<Slowdown>();
    // At normal speed 10 s is only 600 frames, so the request passes the check at the start. Once
    // slowed, even 216000 frames add less than 0.004 s, and only a count kept while running ends
    // the call.
    EXPECT_EQ(engine.advance(10.0), Engine::kMaxFramesPerCall);
    const auto errors = logs.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("advance stopped after 216000 frames"), std::string::npos) << errors[0];
}

TEST(ClockLimits, RunFramesRefusesMoreThanOneCallMayRun) {
    test::LogCapture logs;
    Engine engine;
    // Too many frames and a negative frame time are each refused with one error, and the engine
    // still runs a valid request afterwards.
    engine.runFrames(std::numeric_limits<int>::max());
    engine.runFrames(10, -1.0);
    EXPECT_EQ(engine.clock().frameCount(), 0u);
    EXPECT_EQ(logs.errors().size(), 2u);
    engine.runFrames(3);
    EXPECT_EQ(engine.clock().frameCount(), 3u);
}

}  // namespace
