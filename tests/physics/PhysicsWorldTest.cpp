// The physics world on its own: handles that go stale, the order of trigger
// events, and the drive model that turns pedals and stick into demands.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/DriveModel.h"
#include "engine/physics/PhysicsWorld.h"

using namespace furrow;

namespace {

// Both handles carry the same slot index, yet just the newer one is accepted, so code must ask
// contains() and not compare indices to learn whether a body still exists.
TEST(PhysicsWorldTest, HandlesOfDestroyedThingsStayGoneWhenSlotsAreReused) {
    PhysicsWorld w;
    ShapeHandle box = w.createShape(BoxShape{});
    BodyDesc d;
    d.shape = box;
    BodyHandle first = w.createBody(d);
    w.destroyBody(first);
    BodyHandle second = w.createBody(d);
    EXPECT_EQ(first.index, second.index) << "the slot is reused";
    EXPECT_FALSE(w.contains(first));
    EXPECT_TRUE(w.contains(second));
    // If the stale handle were matched by index alone, the second body would now move at 5 m/s.
    w.setLinearVelocity(first, {5, 0, 0});  // does nothing
    EXPECT_EQ(w.linearVelocity(second), glm::vec3(0.0f));
    // A 3 by 3 field needs nine heights and gets two; the failure comes back as a handle that
    // tests false.
    EXPECT_FALSE(w.createShape(HeightFieldShape{3, 3, 1.0f, {0, 0}})) << "wrong number of heights";
}

// Gravity is off so that bodies stay inside the area until moved. The event list covers the latest
// step alone, which is why its size is checked afresh after each one.
TEST(PhysicsWorldTest, TriggerEventsComeExitsThenEntersThenStays) {
    PhysicsWorld w;
    w.setGravity({0, 0, 0});
    ShapeHandle box = w.createShape(BoxShape{{1, 1, 1}});
    TriggerDesc t;
    t.shape = box;
    TriggerHandle area = w.createTrigger(t);
    BodyDesc d;
    d.shape = box;
    d.userId = 7;
    BodyHandle a = w.createBody(d);
    w.step(0.02f);
    ASSERT_EQ(w.triggerEvents().size(), 1u);
    EXPECT_EQ(w.triggerEvents()[0].phase, TriggerPhase::Enter);
    EXPECT_EQ(w.triggerEvents()[0].otherUserId, 7u);
    d.userId = 8;
    BodyHandle b = w.createBody(d);
    // The second body was created before this move, yet the exit of the first must still be listed
    // ahead of its entry.
    w.setPose(a, {{10, 0, 0}, {1, 0, 0, 0}});
    w.step(0.02f);
    ASSERT_EQ(w.triggerEvents().size(), 2u);
    EXPECT_EQ(w.triggerEvents()[0].phase, TriggerPhase::Exit);
    EXPECT_EQ(w.triggerEvents()[1].phase, TriggerPhase::Enter);
    EXPECT_EQ(std::get<BodyHandle>(w.triggerEvents()[1].other), b);
    // The second body is still inside, so without the destruction this step would report a stay
    // instead of an exit.
    w.destroyTrigger(area);
    w.step(0.02f);
    ASSERT_EQ(w.triggerEvents().size(), 1u);
    EXPECT_EQ(w.triggerEvents()[0].phase, TriggerPhase::Exit) << "a destroyed volume ends its overlaps";
    w.step(0.02f);
    EXPECT_TRUE(w.triggerEvents().empty());
}

// A box swept down onto a post finds it by its full width, turned or not;
// the same box beside the post, or the post's own body ignored, finds nothing.
TEST(PhysicsWorldTest, ABoxSweptDownFindsWhatLiesUnderItsWholeFootprint) {
    PhysicsWorld w;
    BodyDesc post;
    post.type = BodyType::Static;
    post.shape = w.createShape(BoxShape{{0.1f, 1.0f, 0.1f}});
    post.pose.position = {1.3f, 1.0f, 0.0f};  // its top at y = 2, 1.3 m off the box's middle
    const BodyHandle p = w.createBody(post);
    const glm::vec3 half{1.5f, 0.5f, 0.5f};
    const glm::quat level(1, 0, 0, 0);
    const glm::quat across = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    auto hit = w.boxCast({0, 10, 0}, half, level, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit.has_value()) << "the post is under the box's end";
    EXPECT_NEAR(hit->distance, 10.0f - 2.0f - half.y, 0.05f);
    EXPECT_EQ(hit->body, p);
    EXPECT_FALSE(w.boxCast({0, 10, 0}, half, across, {0, -1, 0}, 20.0f)) << "turned across, it misses the post";
    QueryFilter ignorePost;
    ignorePost.ignore = p;
    EXPECT_FALSE(w.boxCast({0, 10, 0}, half, level, {0, -1, 0}, 20.0f, ignorePost));
}

// The sign is read just for cases that accelerate; the others leave it at 0.
struct PedalCase {
    const char* name;
    VehicleInput input;
    float speed;  // m/s along the tractor
    bool accelerates, brakes;
    float accelerationSign;
};
void PrintTo(const PedalCase& c, std::ostream* os) { *os << c.name; }
class DriveModelTest : public ::testing::TestWithParam<PedalCase> {};

TEST_P(DriveModelTest, PedalsMeanWhatADriverExpects) {
    const VehicleSetup setup = farmTractorSetup();
    DriveModel m(setup.ratings, setup.feel);
    DriveCommand cmd;
    // The model keeps pedal state between updates, so 50 of them give it one second to build up.
    // The speed is held fixed, since the model does not move anything itself.
    for (int i = 0; i < 50; ++i) cmd = m.update(GetParam().input, GetParam().speed, 0.02f);  // pedal fully down
    EXPECT_EQ(cmd.acceleration != 0.0f, GetParam().accelerates);
    // Rolling resistance also comes out as brakeDeceleration, so braking counts from above the
    // coasting value and not from above zero.
    EXPECT_EQ(cmd.brakeDeceleration > setup.feel.coastDeceleration, GetParam().brakes);
    if (GetParam().accelerates) {
        EXPECT_GT(cmd.acceleration * GetParam().accelerationSign, 0.0f);
    }
}
// The same pedal changes meaning with speed: the brake slows at 5 m/s but reverses from rest, and
// the throttle brakes first while rolling back at 3 m/s. Top speed is 30 km/h, about 8.33 m/s,
// where the throttle adds nothing more.
INSTANTIATE_TEST_SUITE_P(
    Pedals, DriveModelTest,
    ::testing::Values(PedalCase{"ThrottleFromRest", {1, 0, 0, false}, 0.0f, true, false, 1.0f},
                      PedalCase{"ThrottleAtTopSpeed", {1, 0, 0, false}, 30.0f / 3.6f, false, false, 0.0f},
                      PedalCase{"BrakeWhileRolling", {0, 1, 0, false}, 5.0f, false, true, 0.0f},
                      PedalCase{"BrakeAtAStandstillReverses", {0, 1, 0, false}, 0.0f, true, false, -1.0f},
                      PedalCase{"ThrottleWhileRollingBack", {1, 0, 0, false}, -3.0f, false, true, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DriveModelSteerTest, SteeringEasesInAndNarrowsWithSpeed) {
    const VehicleSetup setup = farmTractorSetup();
    DriveModel m(setup.ratings, setup.feel);
    // An on/off key ramps the wheels over several steps rather than snapping them to the lock.
    DriveCommand first = m.update({0, 0, 1, false}, 0.0f, 0.02f);
    EXPECT_GT(first.steerAngle, 0.0f);
    EXPECT_LT(first.steerAngle, glm::radians(setup.feel.maxSteerAngleDegrees) * 0.2f) << "no snap to full lock";
    DriveCommand slow, fast;
    for (int i = 0; i < 100; ++i) slow = m.update({0, 0, 1, false}, 0.0f, 0.02f);
    fast = m.update({0, 0, 1, false}, 30.0f / 3.6f, 0.02f);
    EXPECT_NEAR(slow.steerAngle, glm::radians(setup.feel.maxSteerAngleDegrees), 1e-4f);
    EXPECT_LT(fast.steerAngle, 0.5f * slow.steerAngle) << "narrowed at speed";
}

// Whatever the speed, the lock turns the heading no faster than the most a
// driver can follow; at walking pace the whole lock is there.
TEST(DriveModelSteerTest, TheLockKeepsTheTurnRateWithinItsLimit) {
    const VehicleSetup setup = farmTractorSetup();
    const float base = wheelbase(setup);
    ASSERT_GT(base, 2.0f);
    DriveModel m(setup.ratings, setup.feel, base);
    EXPECT_FLOAT_EQ(m.lockAngle(1.0f), glm::radians(setup.feel.maxSteerAngleDegrees));
    for (float kmh : {10.0f, 20.0f, 30.0f, 40.0f}) {
        const float v = kmh / 3.6f;
        const float yawRate = glm::degrees(v * std::tan(m.lockAngle(v)) / base);
        EXPECT_LE(yawRate, setup.feel.maxYawRateDegrees + 1e-3f) << kmh << " km/h";
        EXPECT_FLOAT_EQ(m.lockAngle(-v), m.lockAngle(v)) << "the same reversing";
    }
}

// With no pedal the engine holds the tractor back, harder the faster it goes.
TEST(DriveModelCoastTest, EngineBrakingGrowsWithSpeed) {
    const VehicleSetup setup = farmTractorSetup();
    DriveModel m(setup.ratings, setup.feel);
    DriveCommand slow, fast;
    for (int i = 0; i < 20; ++i) {
        slow = m.update({}, 1.0f, 0.02f);
        fast = m.update({}, 8.0f, 0.02f);
    }
    EXPECT_EQ(slow.acceleration, 0.0f);
    EXPECT_GT(slow.brakeDeceleration, 0.0f);
    EXPECT_GT(fast.brakeDeceleration, slow.brakeDeceleration);
}

}  // namespace
