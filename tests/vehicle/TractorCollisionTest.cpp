// The store's tractors against the farm's walls, fences and trees: a glancing
// blow slows the tractor and turns it along the wall, and it drives on; head
// on it stops and backs away on the brake pedal. A tractor that cannot get
// anywhere with the pedal held is reported stuck, and the reset puts it back
// on its wheels where the game says.
#include <algorithm>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "tests/vehicle/HandlingCourse.h"

using namespace furrow;
using namespace furrow::test;

namespace {

// A static box standing on the ground, turned `yawDegrees` about +Y.
Object& obstacle(HandlingCourse& c, const char* name, glm::vec3 at, glm::vec3 size, float yawDegrees = 0.0f) {
    // `at` is the point on the ground under the box, and `size` holds full extents, not half ones.
    Object& o = c.engine().createObject(name);
    o.transform().setPosition(at);
    o.transform().setRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    auto* box = o.addComponent<BoxCollider>();
    box->size = size;
    // Lifting the centre by half the height puts the box's base at `at`: a 6 m wall spans 0 to 6 m
    // instead of being half buried.
    box->center = {0, size.y * 0.5f, 0};
    return o;
}

struct Glance {
    const char* name;
    float approachDegrees;  // between the tractor's path and the wall
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// type. Without it a failure prints the parameter's raw bytes.
void PrintTo(const Glance& g, std::ostream* os) { *os << g.name; }

class WallGlanceTest : public ::testing::TestWithParam<std::tuple<TractorPrefab, Glance>> {};

TEST_P(WallGlanceTest, SlidesAlongTheWallAndDrivesOn) {
    const auto& [tractor, glance] = GetParam();
    HandlingCourse c(tractor.prefab);
    // A barn wall 25 m ahead, turned so the tractor meets it at the approach angle.
    const float wallYaw = -(90.0f - glance.approachDegrees);
    // At 25 degrees the yaw is -65, which turns the wall's long axis to (0.42, 0.91) in x and z,
    // 25 degrees off the tractor's +Z path.
    Object& barn = obstacle(c, "Barn", {0, 0, 25}, {80, 6, 1}, wallYaw);
    const glm::quat turn = barn.transform().rotation();
    // `along3` points onwards the way the tractor slides, `out3` from the wall back to the
    // tractor's side. The signs of the distances below depend on both.
    const glm::vec3 along3 = turn * glm::vec3(1, 0, 0), out3 = turn * glm::vec3(0, 0, -1);
    const glm::vec2 along(along3.x, along3.z), out(out3.x, out3.z);
    // A point on the near face, half the wall's 1 m thickness out from its centre line. The dot
    // product with `out` is then the distance in front of the face, about 10 m at the start.
    const glm::vec2 face = glm::vec2(0, 25) + out * 0.5f;
    c.press("W");
    float before = 0.0f, slowest = 1e9f;
    double contact = -1.0;
    // Runs for one second past the contact, so that `slowest` catches the dip after the blow, and
    // gives up after 500 steps.
    for (int i = 0; i < 10 * 50 && (contact < 0.0 || c.now() - contact < 1.0); ++i) {
        c.steps(1);
        ASSERT_GT(glm::dot(c.where() - face, out), 0.0f) << "never through the wall";
        // No steering key is pressed, so a change of heading can only come from the wall. The step
        // that notices it already counts towards `slowest`, and `before` keeps the speed of the
        // step before.
        if (contact < 0.0 && std::fabs(c.yaw()) > 1.0f) contact = c.now();  // the wall turns it
        if (contact < 0.0) before = c.kmh();
        else slowest = std::min(slowest, c.kmh());
    }
    // Must be fatal: with no contact `slowest` would still be 1e9 and the checks below would mean
    // nothing.
    ASSERT_GE(contact, 0.0) << "met the wall";
    // Taken about a second after the contact was noticed, so `slid` measures the driving on and
    // not the blow itself.
    const glm::vec2 atContact = c.where();
    c.advance(2.0);
    const float slid = glm::dot(c.where() - atContact, along);
    std::printf("[walls] %-16s %-7s %.1f km/h, slowed to %.1f, %.1f km/h and %.1f m along the wall 2 s on\n", tractor.name,
                glance.name, before, slowest, c.kmh(), slid);
    // Relative to the approach speed: from 20 km/h it has to dip below 19.
    EXPECT_LT(slowest, 0.95f * before) << "the blow slows it";
    EXPECT_GT(c.kmh(), 8.0f) << "and it keeps going";
    EXPECT_GT(slid, 5.0f) << "along the wall";
    EXPECT_FALSE(c.controller().isStuck());
}
INSTANTIATE_TEST_SUITE_P(StoreTractors, WallGlanceTest,
                         ::testing::Combine(::testing::ValuesIn(kTractorPrefabs),
                                            ::testing::Values(Glance{"Shallow", 25.0f}, Glance{"Steep", 50.0f})),
                         [](const auto& info) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores, so both parts have to keep to those.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

struct Blocker {
    const char* name;
    glm::vec3 size;
    float spacing;  // a row of them across the way, this far apart (0: just one)
};
void PrintTo(const Blocker& b, std::ostream* os) { *os << b.name; }

class HeadOnTest : public ::testing::TestWithParam<std::tuple<TractorPrefab, Blocker>> {};

TEST_P(HeadOnTest, StopsAndBacksAwayOnTheBrake) {
    const auto& [tractor, blocker] = GetParam();
    HandlingCourse c(tractor.prefab);
    // The fence makes nine pieces 4 m wide at 4 m spacing, centred from x = -16 to 16, which
    // leaves no gap to slip through.
    if (blocker.spacing > 0.0f)
        for (int i = -4; i <= 4; ++i) obstacle(c, blocker.name, {blocker.spacing * i, 0, 20}, blocker.size);
    else
        obstacle(c, blocker.name, {0, 0, 20}, blocker.size);
    c.press("W");
    c.advance(5.0);
    // `where()` gives x and z as a 2D point, so its y is the distance driven along world Z.
    const float stoppedAt = c.where().y;
    // 20 is the blocker's centre line. The near faces lie at 19.85 for the fence, 19.4 for the
    // tree and 11 for the barn.
    EXPECT_LT(stoppedAt, 20.0f) << "stopped short of it";
    EXPECT_LT(c.kmh(), 2.0f);
    c.release("W");
    c.press("S");
    c.advance(3.0);
    std::printf("[walls] %-16s %-6s backed away %.1f m\n", tractor.name, blocker.name, stoppedAt - c.where().y);
    EXPECT_GT(stoppedAt - c.where().y, 3.0f) << "backed away";
    // Read after backing away, so the time spent pressed against the blocker no longer counts.
    EXPECT_FALSE(c.controller().isStuck());
}
INSTANTIATE_TEST_SUITE_P(StoreTractors, HeadOnTest,
                         ::testing::Combine(::testing::ValuesIn(kTractorPrefabs),
                                            ::testing::Values(Blocker{"Fence", {4, 1.4f, 0.3f}, 4.0f},
                                                              Blocker{"Tree", {1.2f, 6, 1.2f}, 0.0f},
                                                              Blocker{"Barn", {14, 10, 18}, 0.0f})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST(StuckTractorTest, PinnedWithTheThrottleHeldItIsStuckAfterTwoSeconds) {
    HandlingCourse c;
    obstacle(c, "Barn", {0, 0, 10}, {14, 10, 2});
    auto& v = c.controller();
    c.press("W");
    // The tractor also starts at rest, so without the time condition this would end at once,
    // before it had moved.
    c.timeUntil([&] { return c.kmh() < 1.0f && c.now() > 2.0; }, 10.0);  // against the barn
    EXPECT_FALSE(v.isStuck());
    c.advance(1.5);
    EXPECT_FALSE(v.isStuck()) << "a moment against a wall is not stuck";
    // 2.5 s of pushing in total, which with the check at 1.5 s brackets the two-second limit.
    c.advance(1.0);
    EXPECT_TRUE(v.isStuck());
    c.release("W");
    c.steps(1);
    EXPECT_FALSE(v.isStuck()) << "with the pedal up it is only standing";
    // Longer than the limit, to show that standing against the wall does not count up while the
    // pedal is up.
    c.advance(3.0);
    EXPECT_FALSE(v.isStuck());
}

TEST(StuckTractorTest, DrivingOrStandingIsNeverStuck) {
    HandlingCourse c;
    c.advance(3.0);
    EXPECT_FALSE(c.controller().isStuck()) << "standing with no pedal";
    c.press("W");
    c.press("A");
    // Checked after each step, because a brief false report while circling would be missed at the
    // end.
    for (int i = 0; i < 10 * 50; ++i) {
        c.steps(1);
        ASSERT_FALSE(c.controller().isStuck());
    }
}

TEST(StuckTractorTest, OnItsSideItIsStuckAndTheResetPutsItBackOnItsWheels) {
    HandlingCourse c;
    auto& v = c.controller();
    // Rolled onto its side off a bank.
    c.tractor().transform().setPositionAndRotation({5, 1.5f, 5}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    c.advance(2.0);
    c.press("W");
    c.advance(2.2);
    EXPECT_TRUE(v.isStuck()) << "wheels in the air, going nowhere";
    // Normalised so that the dot product with the unit forward vector is 1 when they line up.
    const glm::vec3 route = glm::normalize(glm::vec3(-1, 0, 1));
    v.resetUpright(route);
    // At once: upright, lifted, facing along the route, still.
    const Transform& t = c.tractor().transform();
    // `t` is a reference, so the later checks through it read the tractor's current pose, not the
    // one just after the reset.
    EXPECT_NEAR(t.up().y, 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(t.forward(), route), 1.0f, 1e-4f);
    EXPECT_NEAR(t.position().y, v.resetLift, 0.05f) << "above the ground under it";
    EXPECT_NEAR(glm::length(glm::vec2(t.position().x, t.position().z) - glm::vec2(5, 5)), 0.0f, 1.5f) << "where it lay";
    // W is still held here, so the reset itself has to clear the report.
    EXPECT_FALSE(v.isStuck());
    c.steps(1);
    // One step of free fall at 50 steps a second adds about 0.2 m/s, so the limit leaves little
    // room for speed kept from before.
    EXPECT_LT(glm::length(c.body().velocity()), 0.3f) << "dropped from rest, not thrown";
    EXPECT_LT(glm::length(c.body().angularVelocity()), 0.1f);
    c.release("W");
    c.advance(1.5);
    EXPECT_NEAR(t.position().y, 0.0f, 0.1f) << "on its wheels";
    // An up component of 0.995 is a lean of just under 6 degrees.
    EXPECT_GT(t.up().y, 0.995f);
    const glm::vec2 before = c.where();
    c.press("W");
    c.advance(2.0);
    EXPECT_GT(glm::dot(c.where() - before, glm::vec2(route.x, route.z)), 5.0f) << "drives off along the route";
}

// Pinned against a wall with the throttle on, then put down somewhere else
// (a reset, the safety net): the wall it left behind does not go on turning
// it along itself.
TEST(StuckTractorTest, PutDownElsewhereTheWallItLeftNoLongerTurnsIt) {
    HandlingCourse c;
    obstacle(c, "Barn", {0, 0, 15}, {40, 6, 1});
    c.press("W");
    c.advance(4.0);
    ASSERT_GT(c.where().y, 10.0f) << "up against the wall";
    // Let go and put down 60 m off, standing still (as the scenario's `move`
    // does), heading so that the old wall would be ahead of it at a slant.
    c.release("W");
    const float heading = 35.0f;
    c.tractor().transform().setPositionAndRotation({60, 0, -40}, glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
    c.body().sleep();
    c.advance(0.6);
    EXPECT_NEAR(c.yaw(), heading, 0.5f) << "still facing where it was put";
}

}  // namespace
