// How each of the store's tractors answers a player's keys on a flat course:
// how quickly the steering follows the key and comes back, whether it holds
// its line with nothing pressed, how it pulls away, stops and turns. The
// figures are what docs/physics.md lists; the limits are what a person at a
// keyboard needs to keep a tractor on a farm road.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/physics/CharacterMover.h"
#include "tests/vehicle/HandlingCourse.h"

using namespace furrow;
using namespace furrow::test;

namespace {

// Drives to 10 km/h, lets the throttle go and presses A: seconds until the
// wheels are at 63 % of their lock.
double steeringRise(HandlingCourse& c) {
    c.press("W");
    c.timeUntil([&] { return c.kmh() >= 10.0f; }, 10.0);
    c.release("W");
    c.press("A");
    return c.timeUntil([&] { return std::fabs(c.controller().steerAngle()) >= 0.63f * c.controller().steerLock(); }, 3.0);
}

// Full lock on A, then A let go: seconds until the wheels point straight ahead.
double steeringReturn(HandlingCourse& c) {
    c.press("W");
    c.timeUntil([&] { return c.kmh() >= 10.0f; }, 10.0);
    c.release("W");
    c.press("A");
    c.advance(1.0);
    c.release("A");
    return c.timeUntil([&] { return std::fabs(c.controller().steerAngle()) <= glm::radians(0.25f); }, 3.0);
}

// The first thing a new player tries: W for 3 s, W+A for 0.8 s, then both let
// go. Degrees the heading still turns after the keys come up.
double turnAfterLettingGo(HandlingCourse& c) {
    c.press("W");
    c.advance(3.0);
    c.press("A");
    c.advance(0.8);
    c.releaseAll();
    const float atRelease = c.yaw();
    c.advance(1.5);
    return std::fabs(turnBetween(atRelease, c.yaw()));
}

// Flat out in a straight line, then every key let go: degrees the heading wanders in 5 s.
double headingDrift(HandlingCourse& c) {
    c.press("W");
    c.timeUntil([&] { return c.kmh() >= 0.97f * c.topKmh(); }, 30.0);
    c.advance(1.0);
    c.release("W");
    const float start = c.yaw();
    float worst = 0.0f;
    for (int i = 0; i < 250; ++i) {
        c.steps(1);
        worst = std::max(worst, std::fabs(turnBetween(start, c.yaw())));
    }
    return worst;
}

double zeroToTwenty(HandlingCourse& c) {
    c.press("W");
    return c.timeUntil([&] { return c.kmh() >= 20.0f; }, 10.0);
}

// From top speed, the throttle let go and BRAKE held: seconds to a standstill.
double stopFromTopSpeed(HandlingCourse& c) {
    c.press("W");
    c.timeUntil([&] { return c.kmh() >= 0.97f * c.topKmh(); }, 30.0);
    c.release("W");
    c.press("S");
    return c.timeUntil([&] { return c.controller().forwardSpeed() <= 0.05f; }, 10.0);
}

// From top speed, W let go and nothing else pressed: seconds until the
// engine alone has the tractor below 5 km/h.
double coastFromTopSpeed(HandlingCourse& c) {
    c.press("W");
    c.timeUntil([&] { return c.kmh() >= 0.97f * c.topKmh(); }, 30.0);
    c.release("W");
    return c.timeUntil([&] { return c.kmh() < 5.0f; }, 20.0);
}

// Flat out with A held down: the heading's turn rate once the wheels are
// at their lock, degrees a second.
double yawRateAtTopSpeed(HandlingCourse& c) {
    c.press("W");
    c.timeUntil([&] { return c.kmh() >= 0.97f * c.topKmh(); }, 30.0);
    c.press("A");
    c.advance(0.5);
    const float start = c.yaw();
    constexpr double kOver = 1.0;
    float turned = 0.0f, last = start;
    for (int i = 0; i < static_cast<int>(kOver / HandlingCourse::kStep); ++i) {
        c.steps(1);
        turned += turnBetween(last, c.yaw());
        last = c.yaw();
    }
    return std::fabs(turned) / kOver;
}

// Holds the pace between `low` and `high` km/h with W on and off, as a
// driver keeps a slow speed with keys; flat out when `high` is past the top.
void keepPace(HandlingCourse& c, bool& throttle, float low, float high) {
    const bool want = c.kmh() < (throttle ? high : low);
    if (want != throttle) want ? c.press("W") : c.release("W");
    throttle = want;
}

// Degrees the heading turns for a 0.2 s tap of A, at a pace kept between
// `low` and `high` km/h.
float tapTurn(HandlingCourse& c, float low, float high) {
    bool throttle = false;
    for (int i = 0; i < 400 && c.kmh() < low; ++i) {
        keepPace(c, throttle, low, high);
        c.steps(1);
    }
    const float start = c.yaw();
    c.press("A");
    for (int i = 0; i < 10; ++i) {
        keepPace(c, throttle, low, high);
        c.steps(1);
    }
    c.release("A");
    for (int i = 0; i < 75; ++i) {
        keepPace(c, throttle, low, high);
        c.steps(1);
    }
    return std::fabs(turnBetween(start, c.yaw()));
}

// A tap of A at speed against the same tap at 6-8 km/h: how many times as
// far it turns the tractor, at the worse of a brisk 18-20 km/h and top speed.
double tapAtSpeedAgainstWalkingPace(HandlingCourse& c) {
    const float slow = tapTurn(c, 6.0f, 8.0f);
    HandlingCourse brisk(c.prefab), flatOut(c.prefab);
    const float quick = std::max(tapTurn(brisk, 18.0f, 20.0f), tapTurn(flatOut, 0.97f * flatOut.topKmh(), 100.0f));
    return slow > 0.0f ? quick / slow : -1.0;
}

// Full lock on A at a crawl (W tapped on and off between 6 and 8 km/h, as a
// driver keeps a slow pace with keys): the widest the path gets over a full circle.
double turningCircle(HandlingCourse& c) {
    c.press("A");
    bool throttle = false;
    auto crawl = [&] {
        const bool want = c.kmh() < (throttle ? 8.0f : 6.0f);
        if (want != throttle) want ? c.press("W") : c.release("W");
        throttle = want;
    };
    for (int i = 0; i < 150; ++i) {
        crawl();
        c.steps(1);
    }
    std::vector<glm::vec2> path;
    float last = c.yaw(), turned = 0.0f;
    for (int i = 0; i < 3000 && std::fabs(turned) < 360.0f; ++i) {
        crawl();
        c.steps(1);
        turned += turnBetween(last, c.yaw());
        last = c.yaw();
        path.push_back(c.where());
    }
    if (std::fabs(turned) < 360.0f) return -1.0;
    float widest = 0.0f;
    for (size_t i = 0; i < path.size(); ++i)
        for (size_t j = i + 1; j < path.size(); ++j) widest = std::max(widest, glm::distance(path[i], path[j]));
    return widest;
}

struct Target {
    const char* what;
    std::function<double(HandlingCourse&)> measure;
    double limit;  // the figure must come in under it (a negative figure: never got there)
    const char* unit;
};

class TractorHandlingTest : public ::testing::TestWithParam<TractorPrefab> {};

TEST_P(TractorHandlingTest, AnswersTheKeysTheWayAPlayerNeeds) {
    const std::vector<Target> targets = {
        {"steering at 63 % of lock after A goes down", steeringRise, 0.15, "s"},
        {"steering straight again after A comes up", steeringReturn, 0.30, "s"},
        {"heading still turning after W+A come up", turnAfterLettingGo, 6.0, "deg"},
        {"heading drift in 5 s with nothing pressed at top speed", headingDrift, 2.0, "deg"},
        {"0 to 20 km/h on W", zeroToTwenty, 3.0, "s"},
        {"top speed to a stop on BRAKE", stopFromTopSpeed, 2.5, "s"},
        {"top speed to below 5 km/h, W let go, no brake", coastFromTopSpeed, 3.0, "s"},
        {"yaw rate at full lock at top speed", yawRateAtTopSpeed, 45.0, "deg/s"},
        {"a tap of A at speed against one at walking pace", tapAtSpeedAgainstWalkingPace, 1.5, "x"},
        {"full-lock turning circle at a crawl", turningCircle, 12.0, "m"},
    };
    for (const Target& t : targets) {
        HandlingCourse course(GetParam().prefab);
        const double figure = t.measure(course);
        std::printf("[handling] %-16s %-56s %6.2f %s (limit %.2f)\n", GetParam().name, t.what, figure, t.unit, t.limit);
        EXPECT_GE(figure, 0.0) << t.what << ": never got there";
        EXPECT_LT(figure, t.limit) << t.what;
    }
}
INSTANTIATE_TEST_SUITE_P(StoreTractors, TractorHandlingTest, ::testing::ValuesIn(kTractorPrefabs), tractorTestName);

}  // namespace

namespace {

// The keyboard reaches the tractor and the farmer in the first physics step
// after the key goes down: nothing waits a frame between the device, the
// input bridge and the step.
TEST(KeyLatencyTest, AKeyReachesTheTractorInTheNextPhysicsStep) {
    HandlingCourse c;
    c.press("D");
    c.press("W");
    c.steps(1);
    const float turned = c.controller().steerAngle();
    EXPECT_GT(turned, 0.0f) << "wheels already turning right";
    EXPECT_GT(c.controller().engineLoad(), 0.0f) << "throttle already opening";
    c.releaseAll();
    c.steps(1);
    EXPECT_LT(c.controller().steerAngle(), turned) << "and coming back the step the key comes up";
}

TEST(KeyLatencyTest, AKeyReachesTheFarmerInTheNextPhysicsStep) {
    HandlingCourse c("");
    Object& farmer = c.engine().createObject("Farmer");
    auto* mover = farmer.addComponent<CharacterMover>();
    c.steps(5);
    c.press("W");
    c.steps(1);
    EXPECT_GT(mover->velocity().z, 0.0f);
}

}  // namespace
