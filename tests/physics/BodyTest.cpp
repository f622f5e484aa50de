// Rigid bodies in the scene: kinematic freezing, mass, drag, placement by
// code, the game clock, ray casts and terrain.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/PhysicsScene.h"
#include "tests/platform/ParamName.h"

using namespace furrow;
using namespace furrow::testing;

namespace {

// Puts boxes, ground, volumes and terrain into a fresh PhysicsScene for each test, lets time pass
// with steps() or advance(), and compares the Transform, velocity or ray hit with figures worked
// out beforehand. Several tests write Rigidbody fields directly instead of calling a setter, so
// they also check that the simulation picks such writes up. The parameterized suites run one
// scenario over a table of cases, and the PrintTo functions give those cases a readable form.
TEST(BodyTest, KinematicBodyStaysPutUnderGravityAndBlows) {
    PhysicsScene s;
    s.ground();
    Object& frozen = s.box("Tractor", "Tractor", {0, 3, 0});
    auto* rb = frozen.getComponent<Rigidbody>();
    rb->isKinematic = true;
    s.box("Crate", "Untagged", {0.2f, 6, 0});  // falls onto it
    // The crate's underside starts at 5.5 and the frozen box's top is at 3.5, so the 2 m drop
    // takes about 0.64 s and the blow lands well within this time.
    s.engine.advance(2.0);
    EXPECT_NEAR(glm::distance(frozen.transform().position(), glm::vec3(0, 3, 0)), 0.0f, 1e-5f);
    rb->addImpulse({1000, 0, 0});
    s.steps(10);
    EXPECT_NEAR(glm::distance(frozen.transform().position(), glm::vec3(0, 3, 0)), 0.0f, 1e-5f);
    // Freed again it falls.
    rb->setKinematic(false);
    s.engine.advance(0.5);
    // Under ordinary gravity half a second of free fall covers about 1.2 m, from 3 down to about
    // 1.8, so 2.5 leaves room.
    EXPECT_LT(frozen.transform().position().y, 2.5f);
}

TEST(BodyTest, FreezingTakesThePlacementMadeJustBefore) {
    PhysicsScene s;
    s.ground();
    Object& t = s.box("Tractor", "Tractor", {0, 0.5f, 0});
    s.steps(5);
    // No step runs between the placement and the freeze, so the next step finds both changes
    // waiting. Freezing the body at its old pose would leave the box near x = 0.
    t.transform().setPosition({10, 4, 0});
    t.getComponent<Rigidbody>()->isKinematic = true;
    s.steps(20);
    EXPECT_NEAR(glm::distance(t.transform().position(), glm::vec3(10, 4, 0)), 0.0f, 1e-5f);
}

struct MassCase {
    float mass;
};
void PrintTo(const MassCase& c, std::ostream* os) { *os << c.mass << " kg"; }
class MassTest : public ::testing::TestWithParam<MassCase> {};

TEST_P(MassTest, SameImpulseGivesVelocityInverseToMass) {
    PhysicsScene s;
    Object& b = s.box("Body", "Untagged", {0, 5, 0}, glm::vec3(1.0f), 1.0f, false);
    auto* rb = b.getComponent<Rigidbody>();
    s.steps(1);
    rb->setMass(GetParam().mass);
    rb->addImpulse({1350, 0, 0});
    // The speed gained is impulse over mass: 1 m/s at 1350 kg, 0.0027 at 500000 kg and 135 at 10
    // kg. The tolerance is a thousandth of the expected value, because a fixed one wide enough for
    // 135 would let almost anything pass at 0.0027. No step runs after the impulse, so the
    // velocity has to change at once.
    EXPECT_NEAR(rb->velocity().x, 1350.0f / GetParam().mass, 1e-3f * 1350.0f / GetParam().mass);
}
INSTANTIATE_TEST_SUITE_P(Masses, MassTest, ::testing::Values(MassCase{1350}, MassCase{500000}, MassCase{10}),
                         furrow::test::PrintedName());

TEST(BodyTest, MassWrittenAsAFieldAppliesAtTheNextStep) {
    PhysicsScene s;
    Object& b = s.box("Body", "Untagged", {0, 5, 0}, glm::vec3(1.0f), 1350.0f, false);
    auto* rb = b.getComponent<Rigidbody>();
    s.steps(1);
    rb->mass = 500000.0f;  // the water volume writes it like this every step
    // This step must come before the impulse, since it is what takes the field over. With the old
    // 1350 kg the result would be about 0.74 m/s instead of 1000 / 500000 = 0.002.
    s.steps(1);
    rb->addImpulse({1000, 0, 0});
    EXPECT_NEAR(rb->velocity().x, 0.002f, 1e-5f);
}

struct DragCase {
    float drag;
    float minShareLeft, maxShareLeft;  // of the speed after one second
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << "drag " << c.drag; }
class DragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragTest, SlowsBySharePerSecond) {
    PhysicsScene s;
    Object& b = s.box("Tractor", "Tractor", {0, 5, 0}, glm::vec3(1.0f), 1350.0f, false);
    auto* rb = b.getComponent<Rigidbody>();
    s.steps(1);
    rb->setVelocity({8, 0, 0});
    rb->drag = GetParam().drag;
    s.engine.advance(1.0);
    // Drag that takes a share of the speed per second leaves about e^-drag after one second: 0.007
    // for 5, 0.82 for 0.2 and 0.99 for 0.01. Each case gives a window round its figure, not an
    // exact value, so the way a step applies drag may vary a little.
    float left = rb->velocity().x / 8.0f;
    EXPECT_GE(left, GetParam().minShareLeft);
    EXPECT_LE(left, GetParam().maxShareLeft);
}
INSTANTIATE_TEST_SUITE_P(Drags, DragTest,
                         ::testing::Values(DragCase{5.0f, 0.0f, 0.02f},     // the hard brake of a transition
                                           DragCase{0.2f, 0.75f, 0.85f},    // mud
                                           DragCase{0.01f, 0.985f, 1.0f}),  // normal driving
                         furrow::test::PrintedName());

struct ClockCase {
    float speed;
    float expectedDistance;  // after one second of real time at 4 m/s
};
void PrintTo(const ClockCase& c, std::ostream* os) { *os << "speed " << c.speed; }
class ClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTest, WorldFollowsTheGameClock) {
    PhysicsScene s;
    Object& b = s.box("Body", "Untagged", {0, 5, 0}, glm::vec3(1.0f), 1.0f, false);
    auto* rb = b.getComponent<Rigidbody>();
    s.steps(1);
    rb->setVelocity({4, 0, 0});
    const float x0 = b.transform().position().x;
    s.engine.clock().setBaseSpeed(GetParam().speed);
    s.engine.advance(1.0, /*realTime=*/true);
    // One step of 0.02 s at 4 m/s covers 0.08 m, so the tolerance allows for one step more or
    // less. At speed 0.01 only 0.01 s of game time passes, less than a step, so a body that has
    // not moved yet passes too.
    EXPECT_NEAR(b.transform().position().x - x0, GetParam().expectedDistance, 0.09f);
}
INSTANTIATE_TEST_SUITE_P(Speeds, ClockTest,
                         ::testing::Values(ClockCase{1.0f, 4.0f}, ClockCase{0.5f, 2.0f}, ClockCase{0.01f, 0.04f},
                                           ClockCase{0.0f, 0.0f}),
                         furrow::test::PrintedName());

TEST(BodyTest, PlacingTheTransformMovesTheBody) {
    PhysicsScene s;
    s.ground();
    Object& b = s.box("Crate", "Crate", {0, 0.5f, 0});
    s.steps(5);
    b.transform().setPosition({30, 0.5f, 30});
    // Cast before any step has run, so the query itself has to see the new placement.
    auto hit = Physics::rayCast({30, 10, 30}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit);
    ASSERT_TRUE(hit->collider);
    EXPECT_EQ(hit->collider->object().tag(), "Crate");
    EXPECT_EQ(hit->rigidbody, b.getComponent<Rigidbody>());
    s.steps(5);
    // Later steps must not write the body's old position back over the Transform.
    EXPECT_NEAR(b.transform().position().x, 30.0f, 1e-3f);
}

TEST(BodyTest, RayCastHitsTerrainAtItsHeight) {
    PhysicsScene s;
    Object& field = s.engine.createObject("Field");
    field.setTag("Ground");
    auto* terrain = field.addComponent<TerrainCollider>();
    // A slope rising 1 m per metre along +X, 11 x 11 samples 2 m apart.
    std::vector<float> h;
    // Columns run fastest. With the grid centred on the object, column c lies at x = (c - 5) * 2,
    // so the height equals x: at x = 3, midway between column 6 (2 m) and column 7 (4 m), it is 3
    // m.
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c) h.push_back(static_cast<float>(c - 5) * 2.0f);
    terrain->setHeights(11, 11, 2.0f, h);
    auto hit = Physics::rayCast({3, 50, 1}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 3.0f, 1e-3f);
    EXPECT_NEAR(hit->distance, 47.0f, 1e-3f);
    // The surface y = x has the upward normal (-1, 1, 0) / sqrt(2), which leans back against the
    // slope.
    EXPECT_NEAR(hit->normal.x, -std::sqrt(0.5f), 1e-3f);
    ASSERT_TRUE(hit->collider);
    EXPECT_EQ(hit->collider, terrain);
    // The field has a collider but no Rigidbody, so code that reads a hit has to expect a null
    // body beside a valid collider.
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(terrain->heightAt(3, 1), 3.0f, 1e-4f);
    EXPECT_FALSE(Physics::rayCast({3, 50, 1}, {0, 1, 0}, 100.0f)) << "nothing above";
    EXPECT_FALSE(Physics::rayCast({3, 50, 1}, {0, -1, 0}, 40.0f)) << "out of reach";
}

TEST(BodyTest, RaysIgnoreTriggerVolumes) {
    PhysicsScene s;
    s.ground();
    // The volume stands between the ray's start and the ground, so a ray that counted triggers
    // would report it first.
    s.volume("Mud", "MudArea", {0, 1, 0}, {4, 2, 4});
    auto hit = Physics::rayCast({0, 10, 0}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().tag(), "Ground");
}

TEST(BodyTest, BoxComesToRestOnTheGround) {
    PhysicsScene s;
    s.ground();
    Object& b = s.box("Crate", "Crate", {0, 3, 0});
    s.engine.advance(3.0);
    // A 1 m box rests with its centre half a metre up; the 0.03 leaves room for how the contact
    // settles.
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.03f);
}

TEST(BodyTest, SameRunTwiceGivesTheSamePlacement) {
    auto run = [] {
        PhysicsScene s;
        s.ground();
        // Each crate starts 1.1 m above the one before and a little to the side, so they fall onto
        // each other off centre. The result then depends on many contacts, where a difference in
        // solving order would show.
        for (int i = 0; i < 5; ++i) s.box("Crate", "Crate", {0.3f * i, 1.0f + 1.1f * i, 0.1f * i});
        s.engine.advance(2.0);
        return s.engine.find("/Crate")->transform().position();
    };
    glm::vec3 a = run(), b = run();
    // Compared exactly, because a tolerance would hide small differences that grow in longer runs.
    EXPECT_EQ(a, b);
}

}  // namespace
