// Driving a tractor: it stands on its wheels, pulls away briskly, tops out at
// tractor speeds, brakes firmly, steers the way the stick says, does nothing
// while its controller is disabled and stays on its wheels on gentle slopes.
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/vehicle/TractorScene.h"
#include "tests/platform/ParamName.h"

using namespace furrow;
using namespace furrow::testing;

namespace {

// Spawned 0.3 m up, the tractor has to drop and settle within the 3 s. The last check also catches
// a creep sideways or forwards while it stands.
TEST(VehicleControllerTest, StandsOnItsWheelsWithoutInput) {
    TractorScene s;
    s.ground();
    Object& t = s.tractor({0, 0.3f, 0});
    s.engine.advance(3.0);
    EXPECT_NEAR(t.transform().position().y, 0.0f, 0.1f) << "the chassis rides on its springs";
    EXPECT_LT(TractorScene::tilt(t), 2.0f);
    EXPECT_LT(TractorScene::controller(t).speedKmh(), 0.2f);
    EXPECT_LT(glm::length(glm::vec2(t.transform().position().x, t.transform().position().z)), 0.1f);
}

TEST(VehicleControllerTest, DrivesStraightOnAWideConcreteYard) {
    // A big static box as the ground: wheels must find its top exactly.
    TractorScene s;
    Object& yard = s.engine.createObject("Yard");
    // Half the 1 m thickness down, so the top face lies at height 0 and the heights below can be
    // compared with it directly.
    yard.transform().setPosition({0, -0.5f, 0});
    yard.addComponent<BoxCollider>()->size = {2000, 1, 2000};
    // An independent measure of the same surface: it falls from 2 m and comes to rest with its
    // centre 0.5 m above the top. At x = 30 it is well clear of the tractor's path.
    Object& crate = s.box("Crate", "Crate", {30, 2, 30});
    Object& t = s.tractor();
    s.engine.advance(2.0);
    EXPECT_NEAR(t.transform().position().y, 0.0f, 0.03f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    s.input->throttle = 1.0f;
    s.engine.advance(10.0);
    EXPECT_GT(t.transform().position().z, 40.0f);
    // With no steering, a sideways drift over 10 s would come from uneven wheel contact or forces.
    EXPECT_NEAR(t.transform().position().x, 0.0f, 0.2f);
    EXPECT_LT(TractorScene::tilt(t), 3.0f);
}

TEST(VehicleControllerTest, PullsAwayBrisklyAndTopsOutAtTractorSpeed) {
    TractorScene s;
    s.ground(2000.0f);
    Object& t = s.tractor();
    // Lets the springs settle first, so the two-second figure measures the pull and not the
    // landing.
    s.engine.advance(1.0);
    s.input->throttle = 1.0f;
    s.engine.advance(2.0);
    const float afterTwo = TractorScene::controller(t).speedKmh();
    EXPECT_GT(afterTwo, 16.0f) << "a game tractor gets going";
    EXPECT_LT(afterTwo, 25.0f) << "but it is no sports car";
    s.engine.advance(18.0);
    // Read 20 s after the throttle went down, when the speed has levelled off. The default rating
    // of 50 lies midway between the 0 and 100 that SpeedRatingRaisesTopSpeed ties to about 25 and
    // 35 km/h.
    const float top = TractorScene::controller(t).speedKmh();
    EXPECT_GT(top, 25.0f);
    EXPECT_LT(top, 35.0f);
    EXPECT_GT(t.transform().position().z, 50.0f) << "forward is the tractor's +Z";
    EXPECT_NEAR(t.transform().position().x, 0.0f, 1.0f) << "straight ahead";
    EXPECT_GT(TractorScene::controller(t).engineLoad(), 0.5f);
    EXPECT_GT(TractorScene::controller(t).enginePitch(), 1.5f);
}

TEST(VehicleControllerTest, BrakesStopItFirmlyThenItReverses) {
    TractorScene s;
    s.ground(2000.0f);
    Object& t = s.tractor();
    s.input->throttle = 1.0f;
    s.engine.advance(12.0);
    // Fatal, because a tractor that never got up to speed would pass the stopping checks without
    // braking hard.
    ASSERT_GT(TractorScene::controller(t).speedKmh(), 20.0f);
    s.input->throttle = 0.0f;
    s.input->brake = 1.0f;
    const float z0 = t.transform().position().z;
    float worstTilt = 0.0f;
    int steps = 0;
    // `forwardSpeed()` is signed, so the loop ends on the first step at which the tractor no
    // longer rolls forwards. The cap of 125 steps is 2.5 s at 50 steps a second.
    for (; steps < 125 && TractorScene::controller(t).forwardSpeed() > 0.0f; ++steps) {
        s.steps(1);
        worstTilt = std::max(worstTilt, TractorScene::tilt(t));
    }
    EXPECT_LT(steps, 125) << "stopped within 2.5 s";
    EXPECT_LT(t.transform().position().z - z0, 20.0f);
    EXPECT_LT(worstTilt, 5.0f) << "no nose-dive onto its bonnet";
    // The brake stays fully down from here on. A tenth of a second later the tractor must still be
    // standing, which rules out a jump straight from braking into reverse.
    s.steps(5);
    EXPECT_NEAR(TractorScene::controller(t).forwardSpeed(), 0.0f, 0.3f) << "stays stopped for a moment";
    s.engine.advance(4.0);
    EXPECT_LT(TractorScene::controller(t).forwardSpeed(), -0.5f) << "held at a standstill the brake reverses";
}

TEST(VehicleControllerTest, SteersTheWayTheStickSays) {
    // Both directions get a fresh scene, so nothing carries over from the first turn to the
    // second.
    for (float stick : {1.0f, -1.0f}) {
        TractorScene s;
        s.ground(2000.0f);
        Object& t = s.tractor();
        s.input->throttle = 0.6f;
        s.input->steer = stick;
        s.engine.advance(4.0);
        const float x = t.transform().position().x;
        // Multiplying by the stick lets one check serve both sides: steering left to x = -3 gives
        // -3 * -1 = 3.
        EXPECT_GT(x * stick, 1.0f) << "stick " << stick;
        EXPECT_GT(TractorScene::controller(t).steerAngle() * stick, 0.0f);
        // The front wheel models turn with the steering (their axles swing), the rear ones do not.
        Object* fl = t.findChild("FrontLeft");
        Object* rl = t.findChild("RearLeft");
        // Rolling about the axle leaves the local X axis where it is, so this isolates the
        // steering. A right turn by an angle a moves that axis to z = -sin(a), hence the minus
        // sign, and 0.05 is about 3 degrees.
        EXPECT_GT(-(fl->transform().localRotation() * glm::vec3(1, 0, 0)).z * stick, 0.05f);
        EXPECT_NEAR((rl->transform().localRotation() * glm::vec3(1, 0, 0)).z, 0.0f, 1e-3f);
    }
}

TEST(VehicleControllerTest, DisabledControllerDoesNothing) {
    TractorScene s;
    s.ground();
    Object& t = s.tractor();
    auto& vc = TractorScene::controller(t);
    // Switched off before the first step, so the controller has no chance to act on the full
    // throttle and steering.
    vc.setEnabled(false);
    s.input->throttle = 1.0f;
    s.input->steer = 1.0f;
    s.engine.advance(3.0);
    EXPECT_LT(glm::length(glm::vec2(t.transform().position().x, t.transform().position().z)), 0.1f);
    // Enabled again it drives.
    vc.setEnabled(true);
    // The throttle and steering set earlier still apply, so enabling the controller is enough to
    // set it moving.
    s.engine.advance(2.0);
    EXPECT_GT(vc.speedKmh(), 3.0f);
}

TEST(VehicleControllerTest, KinematicWithControllerOffIsFrozenWhereItWasPut) {
    TractorScene s;
    s.ground();
    Object& t = s.tractor();
    s.input->throttle = 1.0f;
    s.engine.advance(2.0);
    // The tractor is moving at this point. Making the body kinematic keeps the remaining speed and
    // gravity from carrying it off the spot it is moved to next.
    TractorScene::body(t).isKinematic = true;
    TractorScene::controller(t).setEnabled(false);
    t.transform().setPosition({20, 0, 20});
    s.engine.advance(2.0);
    // The tolerance is a tenth of a millimetre, so even slight settling on the springs would fail.
    EXPECT_NEAR(glm::distance(t.transform().position(), glm::vec3(20, 0, 20)), 0.0f, 1e-4f);
    // Freed for driving again it goes on from rest.
    TractorScene::body(t).isKinematic = false;
    TractorScene::controller(t).setEnabled(true);
    s.engine.advance(2.0);
    // The throttle was never let go, so the tractor should cover more than 1 m from z = 20 without
    // new input.
    EXPECT_GT(t.transform().position().z, 21.0f);
}

struct DragCase {
    float drag;
    // Both limits are percentages of the speed before the drag changes: from 30 km/h, a maximum of
    // 10 allows 3 km/h.
    float maxKmhAfterOneSecond, minKmhAfterOneSecond;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << "drag " << c.drag; }
class TractorDragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(TractorDragTest, DragBrakesTheTractor) {
    TractorScene s;
    s.ground(2000.0f);
    Object& t = s.tractor();
    s.input->throttle = 1.0f;
    s.engine.advance(10.0);
    // The reference for both limits, taken once the tractor is near its top speed. In the 0.01
    // case the drag is what the scene already sets, so that case shows the speed holds when
    // nothing changes.
    const float v0 = TractorScene::controller(t).speedKmh();
    ASSERT_GT(v0, 20.0f);
    TractorScene::body(t).drag = GetParam().drag;  // throttle stays down, as in a fade
    s.engine.advance(1.0);
    const float v1 = TractorScene::controller(t).speedKmh();
    EXPECT_LE(v1, GetParam().maxKmhAfterOneSecond * v0 / 100.0f);
    EXPECT_GE(v1, GetParam().minKmhAfterOneSecond * v0 / 100.0f);
}
// Percent of the speed left after a second. Drag 5 (a tool pad) brings even
// a tractor on full throttle down to a crawl.
INSTANTIATE_TEST_SUITE_P(Drags, TractorDragTest,
                         ::testing::Values(DragCase{5.0f, 10.0f, 0.0f}, DragCase{0.01f, 110.0f, 95.0f}),
                         furrow::test::PrintedName());

TEST(VehicleControllerTest, SpeedRatingRaisesTopSpeed) {
    float tops[2];
    const float ratings[2] = {0.0f, 100.0f};
    for (int i = 0; i < 2; ++i) {
        TractorScene s;
        s.ground(3000.0f);
        Object& t = s.tractor({0, 0, 0}, ratings[i]);
        s.input->throttle = 1.0f;
        // Long enough to level off, so the two figures compare top speeds and not acceleration.
        s.engine.advance(25.0);
        tops[i] = TractorScene::controller(t).speedKmh();
    }
    // Even at the edges of both tolerances, 27 and 33, the ratings stay 6 km/h apart.
    EXPECT_NEAR(tops[0], 25.0f, 2.0f);
    EXPECT_NEAR(tops[1], 35.0f, 2.0f);
}

TEST(VehicleControllerTest, HugeMassInWaterMakesItCrawl) {
    TractorScene s;
    s.ground(2000.0f);
    Object& t = s.tractor();
    s.engine.advance(0.5);
    // About 370 times the scene's 1350 kg, set on a body already in use. The drive force must not
    // grow with the mass, or the tractor would pull away as usual.
    TractorScene::body(t).mass = 500000.0f;
    s.input->throttle = 1.0f;
    s.engine.advance(3.0);
    EXPECT_LT(TractorScene::controller(t).speedKmh(), 1.0f);
}

TEST(VehicleControllerTest, StaysOnItsWheelsAcrossAGentleSlope) {
    TractorScene s;
    Object& field = s.engine.createObject("Field");
    auto* terrain = field.addComponent<TerrainCollider>();
    // 12 degrees falling towards -X, 201 x 201 samples a metre apart.
    const int n = 201;
    // Row by row, with the column giving the height: 0 in the middle column and about 21 m down or
    // up at the edges.
    std::vector<float> h;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) h.push_back(std::tan(glm::radians(12.0f)) * static_cast<float>(c - n / 2));
    terrain->setHeights(n, n, 1.0f, h);
    Object& t = s.tractor({0, 0.3f, -60});
    s.input->throttle = 1.0f;
    float worst = 0.0f;
    // 600 steps, or 12 s. The steering swaps sides every 100 steps, and as it is set after the
    // step it acts from the next one.
    for (int i = 0; i < 12 * 50; ++i) {
        s.steps(1);
        // A weave across the slope, as a player does.
        s.input->steer = (i / 100) % 2 ? 0.5f : -0.5f;
        worst = std::max(worst, TractorScene::tilt(t));
    }
    // Tilt is measured from the vertical, so standing square on the slope already gives 12
    // degrees. That leaves 8 for leaning in the turns.
    EXPECT_LT(worst, 20.0f);
    EXPECT_GT(TractorScene::controller(t).speedKmh(), 10.0f);
}

TEST(VehicleControllerTest, WheelModelsSpinWhenRolling) {
    TractorScene s;
    s.ground();
    Object& t = s.tractor();
    Object* rr = t.findChild("RearRight");
    // Taken before the first step, so the comparison below gives the rotation since rest, in
    // radians.
    const glm::quat rest = rr->transform().localRotation();
    s.input->throttle = 1.0f;
    s.engine.advance(1.0);
    EXPECT_GT(std::fabs(glm::angle(rr->transform().localRotation() * glm::inverse(rest))), 0.1f);
}

}  // namespace

namespace {

TEST(VehicleControllerTest, BodyIsBuiltOnceAndWheelModelsRideOnTheGround) {
    TractorScene s;
    s.ground(2000.0f);
    Object& t = s.tractor();
    Object& back = s.engine.createObject("BackCol", &t);
    back.setTag("BackCol");
    back.transform().setLocalPosition({0, 1, -2.5f});
    // A trigger behind the tractor, as a child of its object. It must neither carry weight on the
    // ground nor cause the body to be made anew.
    back.addComponent<BoxCollider>()->isTrigger = true;
    s.engine.advance(1.0);
    // Read after a second of simulation, when the body exists. An equal handle at the end means it
    // is still the same one.
    const BodyHandle body = TractorScene::body(t).body();
    s.input->throttle = 1.0f;
    s.input->steer = 0.5f;
    s.engine.advance(5.0);
    EXPECT_EQ(TractorScene::body(t).body(), body) << "driving never rebuilds the body";
    for (const char* name : {"FrontLeft", "RearRight"}) {
        Object* w = t.findChild(name);
        // These match the wheel mount heights in TractorScene. A wheel centre one radius above
        // ground at height 0 means the tyre just touches it.
        const float radius = name[0] == 'F' ? 0.45f : 0.75f;
        EXPECT_NEAR(w->transform().position().y, radius, 0.05f) << name << " touches the ground";
    }
}

}  // namespace

namespace {

TEST(VehicleControllerTest, SwitchingItsOwnVolumeDoesNotJoltTheTractor) {
    // The farmer-detection volume beside an idle tractor comes and goes.
    TractorScene s;
    s.ground(2000.0f);
    Object& t = s.tractor();
    Object& detect = s.engine.createObject("FarmerDetection", &t);
    detect.transform().setLocalPosition({2, 1, 0});
    detect.addComponent<BoxCollider>()->isTrigger = true;
    s.input->throttle = 1.0f;
    s.engine.advance(3.0);
    const BodyHandle body = TractorScene::body(t).body();
    const float v = TractorScene::controller(t).speedKmh();
    detect.setActive(false);
    // A step after each switch lets the physics see the volume gone and then back. Without it the
    // two changes could cancel out unseen.
    s.steps(1);
    detect.setActive(true);
    s.steps(1);
    EXPECT_EQ(TractorScene::body(t).body(), body);
    // Two steps of throttle change the speed little, while a body that lost its motion would fall
    // far outside this range.
    EXPECT_NEAR(TractorScene::controller(t).speedKmh(), v, 0.5f);
}

}  // namespace
