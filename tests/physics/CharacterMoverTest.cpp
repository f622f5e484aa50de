// The farmer on foot: walks where the stick says, follows the ground over
// kerbs and slopes, falls when there is none, and stops at walls.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CharacterMover.h"
#include "tests/physics/PhysicsScene.h"
#include "tests/platform/ParamName.h"

using namespace furrow;
using namespace furrow::testing;

namespace {

// Walks a farmer through small scenes by setting a stick and letting time pass. The fixture
// registers one WalkInput as an engine service and keeps a pointer to it, so a test can push or
// release the stick between steps; the CharacterMover turns that into movement, read back from the
// Transform, velocity() and isGrounded(). Tests that use mover have to set it first, mostly
// through farmer(), as it is null until then. Expected distances are built from the mover's own
// walkSpeed, radius and turnSpeed where they depend on them, so tuning those fields does not by
// itself break the sums.
class CharacterMoverTest : public ::testing::Test {
protected:
    // The engine shares ownership of the input, so the raw pointer is good for as long as the
    // service stays registered.
    CharacterMoverTest() { stick = &s.engine.setService(std::make_shared<WalkInput>()); }
    // The position is that of the feet, so y = 0 stands on the ground. It is set before the mover
    // is added, so the mover starts out there and is not moved afterwards. A second call would
    // point mover at the newer farmer.
    Object& farmer(glm::vec3 at = {0, 0, 0}) {
        Object& f = s.engine.createObject("Farmer");
        f.setTag("Farmer");
        f.transform().setPosition(at);
        mover = f.addComponent<CharacterMover>();
        return f;
    }
    // The position is the centre of the box, so a wall 3 m high needs y = 1.5 to stand on the
    // ground.
    Object& wall(glm::vec3 at, glm::vec3 size) {
        Object& w = s.engine.createObject("Wall");
        w.setTag("Building");
        w.transform().setPosition(at);
        w.addComponent<BoxCollider>()->size = size;
        return w;
    }
    PhysicsScene s;
    WalkInput* stick = nullptr;
    CharacterMover* mover = nullptr;
};

TEST_F(CharacterMoverTest, WalksForwardAtWalkingSpeedOnTheGround) {
    s.ground();
    Object& f = farmer();
    // Time to settle on the ground, so that the walk measured below starts from rest.
    s.engine.advance(0.5);
    stick->moveY = 1.0f;
    s.engine.advance(2.0);
    glm::vec3 p = f.transform().position();
    EXPECT_NEAR(mover->velocity().z, mover->walkSpeed, 0.05f) << "up to walking pace";
    // Up to pace in a fifth of a second or so, not at once.
    EXPECT_LT(p.z, 2.0f * mover->walkSpeed - 0.1f);
    // Two seconds at full pace would cover 2 * walkSpeed. A steady build-up over 0.2 s loses half
    // of walkSpeed * 0.2, a tenth of walkSpeed in metres, and the two bounds ask for a loss
    // between 0.1 and 0.5 m.
    EXPECT_GT(p.z, 2.0f * mover->walkSpeed - 0.5f);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 0.03f) << "feet on the ground";
    EXPECT_TRUE(mover->isGrounded());
    stick->moveY = 0.0f;
    s.engine.advance(0.5);
    EXPECT_NEAR(f.transform().position().z, p.z, 0.2f) << "stops within a step when the stick is let go";
}

TEST_F(CharacterMoverTest, IsStoppedByAWall) {
    s.ground();
    Object& f = farmer();
    wall({0, 1.5f, 4}, {6, 3, 0.5f});  // near face at z = 3.75
    stick->moveY = 1.0f;
    s.engine.advance(4.0);
    const glm::vec3 p = f.transform().position();
    // The Transform is at the middle of the body, so he halts one radius short of the wall's face.
    EXPECT_LT(p.z, 3.75f - mover->radius + 0.05f);
    EXPECT_GT(p.z, 3.75f - mover->radius - 0.1f) << "walked right up to it";
    EXPECT_NEAR(p.y, 0.0f, 0.05f) << "did not climb it";
}

TEST_F(CharacterMoverTest, TurnsWithTheSideStick) {
    s.ground();
    Object& f = farmer();
    stick->moveX = 1.0f;
    s.engine.advance(0.5);  // 180 degrees per second
    glm::vec3 fwd = f.transform().forward();
    // Half a second at that rate is 90 degrees, which takes forward from +Z to +X. The tolerance
    // of 0.02 allows about 11 degrees either way.
    EXPECT_NEAR(fwd.x, 1.0f, 0.02f) << "a right turn";
    EXPECT_LT(glm::length(glm::vec2(f.transform().position().x, f.transform().position().z)), 0.05f)
        << "turning on the spot";
}

TEST_F(CharacterMoverTest, WalksRelativeToTheCameraAndFacesWhereItGoes) {
    s.ground();
    Object& f = farmer();
    Object& cam = s.engine.createObject("Camera");
    cam.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // looking along +X
    // With this set the stick is read in the camera's directions, so pushing forward means +X
    // although he starts out facing +Z.
    mover->relativeTo = Ref<Object>(&cam);
    stick->moveY = 1.0f;
    s.engine.advance(2.0);
    EXPECT_GT(f.transform().position().x, 4.0f);
    EXPECT_NEAR(f.transform().forward().x, 1.0f, 0.02f);
}

struct StepCase {
    float height;
    bool walksOnto;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.height << " m step"; }
// CharacterMoverTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StepTest : public CharacterMoverTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, WalksOverKerbsButNotHigherSteps) {
    s.ground();
    Object& f = farmer();
    const float h = GetParam().height;
    // A centre at half the height puts the underside on the ground and the top at h, which makes
    // the front face exactly one step high.
    wall({0, h * 0.5f, 8}, {4, h, 10});  // a platform from z = 3 to 13
    stick->moveY = 1.0f;
    s.engine.advance(3.0);
    const glm::vec3 p = f.transform().position();
    if (GetParam().walksOnto) {
        EXPECT_GT(p.z, 4.0f);
        // This holds only while he is still on the platform, so the walking time must not carry
        // him past its far end.
        EXPECT_NEAR(p.y, h, 0.05f);
    } else {
        EXPECT_LT(p.z, 3.0f);
        EXPECT_NEAR(p.y, 0.0f, 0.05f);
    }
}
INSTANTIATE_TEST_SUITE_P(Heights, StepTest,
                         ::testing::Values(StepCase{0.15f, true}, StepCase{0.25f, true}, StepCase{0.6f, false}),
                         furrow::test::PrintedName());

TEST_F(CharacterMoverTest, FallsUnderGravityAndLands) {
    s.ground();
    Object& f = farmer({0, 5, 0});
    // After 0.3 s he has dropped only about 0.44 m of the 5, which takes about a second in all, so
    // he is surely still in the air.
    s.engine.advance(0.3);
    EXPECT_FALSE(mover->isGrounded());
    EXPECT_LT(f.transform().position().y, 5.0f);
    s.engine.advance(2.0);
    EXPECT_NEAR(f.transform().position().y, 0.0f, 0.05f);
    EXPECT_TRUE(mover->isGrounded());
}

TEST_F(CharacterMoverTest, FollowsASlopeUpAndDown) {
    Object& field = s.engine.createObject("Field");
    auto* terrain = field.addComponent<TerrainCollider>();
    std::vector<float> h;
    const int n = 41;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) h.push_back(0.0f);
    // Row r lies at z = r - 20, so row 30 is the bottom and the ground rises about 0.27 m per
    // metre on both sides. At z = -8, 18 m from the bottom, it is about 4.8 m high.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) h[r * n + c] = std::tan(glm::radians(15.0f)) * std::fabs(static_cast<float>(r - 30));
    terrain->setHeights(n, n, 1.0f, h);  // a valley along z = 10
    // Starting 5 cm above the surface keeps him from beginning inside it.
    Object& f = farmer({0, terrain->heightAt(0, -8) + 0.05f, -8});
    stick->moveY = 1.0f;
    float worstGap = 0.0f;
    for (int i = 0; i < 3 * 50; ++i) {
        s.steps(1);
        glm::vec3 p = f.transform().position();
        // The first eleven steps are left out while he comes down those 5 cm. After that the
        // largest gap is kept, so a single hop is enough to fail the test.
        if (i > 10) worstGap = std::max(worstGap, std::fabs(p.y - terrain->heightAt(p.x, p.z)));
    }
    EXPECT_GT(f.transform().position().z, 0.0f);
    EXPECT_LT(worstGap, 0.12f) << "down into the valley and up again without hopping";
}

TEST_F(CharacterMoverTest, VolumesSeeTheFarmerByTag) {
    s.ground();
    farmer();
    s.volume("Boarding", "Ride", {0, 1, 3}, {2, 2, 2});
    stick->moveY = 1.0f;
    s.engine.advance(2.0);
    auto enters = s.taken("enter");
    // Comparing the whole list asks for exactly one enter; a contact that flickered on the way in
    // would add more.
    EXPECT_EQ(enters, std::vector<std::string>{"Boarding:enter:Farmer"});
}

TEST_F(CharacterMoverTest, StandsStillWhileTheGameClockIsStopped) {
    s.ground();
    Object& f = farmer();
    stick->moveY = 1.0f;
    s.engine.advance(0.5);
    const glm::vec3 p = f.transform().position();
    s.engine.clock().setBaseSpeed(0.0f);
    s.engine.advance(1.0, /*realTime=*/true);
    // The stick is still held and he was in mid-walk, so any step taken would move him; hence the
    // exact comparison.
    EXPECT_EQ(f.transform().position(), p);
}

TEST_F(CharacterMoverTest, PlacedByCodeItStaysThere) {
    s.ground();
    Object& f = farmer();
    s.engine.advance(0.5);
    f.transform().setPosition({20, 0, -4});
    s.engine.advance(0.5);
    // The stick was never touched, so a larger distance would mean the mover had gone back to a
    // position of its own.
    EXPECT_NEAR(glm::distance(f.transform().position(), glm::vec3(20, 0, -4)), 0.0f, 0.03f);
}

}  // namespace

namespace {

// Pulled back on the stick, he turns round like a person, quickly at first
// and easing as he comes round, and only then walks off: no spinning on the
// spot in a blink, no sliding backwards.
TEST_F(CharacterMoverTest, TurnsRoundAtAPersonsPaceBeforeWalkingOff) {
    s.ground();
    Object& f = farmer();
    Object& cam = s.engine.createObject("Camera");  // looking along +Z, as he does
    mover->relativeTo = Ref<Object>(&cam);
    s.steps(2);
    stick->moveY = -1.0f;
    float yaw = 0.0f, fastest = 0.0f, last = 0.0f;
    double turnedBy = -1.0;
    for (int i = 1; i <= 50; ++i) {
        s.steps(1);
        const glm::vec3 fwd = f.transform().forward();
        // Yaw is 0 along +Z and grows towards +X, within -180 to 180.
        float now = glm::degrees(std::atan2(fwd.x, fwd.z));
        // Keeps the angle continuous across half a turn. From 178 a reading of -179 becomes 181, a
        // change of 3 degrees; left alone it would look like 357 degrees in one step and spoil
        // fastest. The next line does the same for a turn to the other side.
        if (now < 0.0f && yaw > 90.0f) now += 360.0f;
        if (now > 0.0f && yaw < -90.0f) now -= 360.0f;
        last = std::fabs(now - yaw) / static_cast<float>(Clock::kFixedStep);
        fastest = std::max(fastest, last);
        yaw = now;
        // Records only the first step past 175 degrees. If he never gets there it stays at -1, and
        // the lower bound on turnedBy fails.
        if (turnedBy < 0.0 && std::fabs(yaw) > 175.0f) turnedBy = i * Clock::kFixedStep;
        if (i == 10) {
            EXPECT_LT(glm::length(glm::vec2(f.transform().position().x, f.transform().position().z)), 0.15f)
                << "turning on the spot, not sliding backwards";
        }
    }
    EXPECT_LE(fastest, mover->turnSpeed + 1.0f) << "degrees per second";
    EXPECT_GT(fastest, 300.0f) << "but briskly";
    EXPECT_GT(turnedBy, 0.35) << "half a turn is not a blink";
    EXPECT_LT(turnedBy, 0.7);
    // By now last holds the rate of the fiftieth step, one second after the stick was pulled.
    EXPECT_LT(last, 0.25f * fastest) << "easing out at the end of the turn";
    s.engine.advance(1.0);
    EXPECT_LT(f.transform().position().z, -2.0f) << "then walks off the way he faces";
}

}  // namespace

namespace {

// Nothing else in the scene moves when he appears (no object placed since
// the last step): his capsule is still there by the next step, and he walks.
TEST_F(CharacterMoverTest, AFarmerAddedWhileNothingMovesWalksAtTheNextStep) {
    s.ground();
    s.steps(3);
    // Made by hand because farmer() calls setPosition(), and that placement is just what this case
    // has to do without.
    Object& f = s.engine.createObject("Farmer");
    mover = f.addComponent<CharacterMover>();
    stick->moveY = 1.0f;
    s.steps(1);
    EXPECT_GT(mover->velocity().z, 0.0f);
    s.steps(10);
    EXPECT_GT(f.transform().position().z, 0.1f);
    EXPECT_TRUE(mover->isGrounded());
}

}  // namespace
