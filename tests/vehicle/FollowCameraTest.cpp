// The follow camera behind the tractor or the farmer: its place, its easing,
// runtime changes of target, distance and height, and walls in the way.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "engine/core/DrawnPlacement.h"
#include "engine/physics/CharacterMover.h"
#include "kits/vehicle/FollowCamera.h"
#include "tests/vehicle/TractorScene.h"

using namespace furrow;
using namespace furrow::testing;

namespace {

// Places a follow camera behind a tractor or a walking farmer, runs the simulation and compares
// the camera's position with the target's. A test sets up the ground and the target, then calls
// the fixture's camera helper, which also fills the pointer that camPos reads, and only then lets
// time run. Some tests look at the settled position, where the untouched defaults give 6 behind
// and 2.5 above. Others sample during the motion, because a lag or a brush with a wall would be
// gone by the end.
constexpr double HandlingStep = Clock::kFixedStep;  // one physics step a frame

class FollowCameraTest : public ::testing::Test {
protected:
    // Makes a new camera object on each call and points cam at it; the scene owns the component,
    // so cam must not be deleted.
    FollowCamera& camera(Object* target) {
        Object& c = s.engine.createObject("TruckCam");
        cam = c.addComponent<FollowCamera>();
        cam->setTarget(target);
        return *cam;
    }
    glm::vec3 camPos() const { return cam->transform().position(); }
    TractorScene s;
    FollowCamera* cam = nullptr;
};

TEST_F(FollowCameraTest, SitsBehindAndAboveLookingAheadOfTheTarget) {
    s.ground();
    Object& t = s.tractor();
    camera(&t);
    // One step is enough because the first placement is immediate; easing applies to later
    // changes.
    s.steps(1);
    glm::vec3 p = camPos();
    EXPECT_NEAR(p.z, t.transform().position().z - 6.0f, 0.05f);
    EXPECT_NEAR(p.y, t.transform().position().y + 2.5f, 0.05f);
    const glm::vec3 ahead = t.transform().position() + glm::vec3(0, cam->lookHeight, cam->lookAhead);
    // A dot product above 0.999 allows the view about 2.5 degrees off the look point.
    EXPECT_GT(glm::dot(cam->transform().forward(), glm::normalize(ahead - p)), 0.999f);
    EXPECT_LT(cam->transform().forward().y, -0.05f) << "looking down on the tractor";
}

TEST_F(FollowCameraTest, TrailsTheTractorWhileItDrivesAndTurns) {
    s.ground(2000.0f);
    Object& t = s.tractor();
    camera(&t);
    s.input->throttle = 1.0f;
    s.input->steer = 0.4f;
    s.engine.advance(8.0);
    s.input->steer = 0.0f;
    s.engine.advance(4.0);  // straight again: the camera swings in behind
    // Trailed where the tractor is drawn, between its last two physics steps.
    const DrawnPlacement::Pose drawn = DrawnPlacement::of(s.engine).pose(t);
    const glm::vec3 tp = drawn.position;
    const glm::vec3 behind = tp - drawn.rotation * glm::vec3(0.0f, 0.0f, 6.0f);
    EXPECT_LT(glm::distance(glm::vec2(camPos().x, camPos().z), glm::vec2(behind.x, behind.z)), 0.6f);
    EXPECT_NEAR(glm::distance(glm::vec2(camPos().x, camPos().z), glm::vec2(tp.x, tp.z)), 6.0f, 0.05f);
}

// At a steady speed the camera glides with the tractor as it is drawn:
// the same distance every 60 fps frame, none standing still or jumping.
TEST_F(FollowCameraTest, FollowsASteadyTractorTheSameDistanceEveryFrame) {
    s.ground(2000.0f);
    Object& t = s.tractor();
    camera(&t);
    s.input->throttle = 1.0f;
    s.engine.advance(10.0, false, 1.0 / 60.0);  // up to its top speed on the straight
    std::vector<float> moved;
    glm::vec3 last = camPos();
    for (int i = 0; i < 60; ++i) {
        s.engine.runFrames(1, 1.0 / 60.0);
        moved.push_back(glm::distance(camPos(), last));
        last = camPos();
    }
    const float mean = std::accumulate(moved.begin(), moved.end(), 0.0f) / static_cast<float>(moved.size());
    ASSERT_GT(mean, 0.1f) << "driving at speed";
    for (size_t i = 0; i < moved.size(); ++i) EXPECT_NEAR(moved[i], mean, mean * 0.1f) << "frame " << i;
}

TEST_F(FollowCameraTest, DistanceHeightAndTargetChangeAtRuntime) {
    s.ground();
    Object& t = s.tractor();
    Object& farmerObj = s.engine.createObject("Farmer");
    farmerObj.transform().setPosition({10, 0, 0});
    camera(&t);
    // Lets the camera settle at the default distance first, so that the changes below start from a
    // camera already in place.
    s.steps(1);
    cam->setDistance(12.0f);  // a trolley behind the tractor
    cam->setHeight(3.5f);
    s.engine.advance(3.0);
    EXPECT_NEAR(camPos().z, -12.0f, 0.1f);
    EXPECT_NEAR(camPos().y, 3.5f, 0.1f) << "the height eases in";
    cam->setTarget(&farmerObj);
    // A new target is taken up at once: a single step brings the camera the whole 10 units across.
    s.steps(1);
    EXPECT_NEAR(camPos().x, 10.0f, 0.05f);
}

TEST_F(FollowCameraTest, WithoutTargetItStopsFollowing) {
    s.ground(2000.0f);
    Object& t = s.tractor();
    camera(&t);
    s.input->throttle = 1.0f;
    s.engine.advance(2.0);
    cam->clearTarget();  // the tractor went into the water
    const glm::vec3 p = camPos();
    s.engine.advance(2.0);
    // Exact equality is meant: without a target the camera isn't moved at all, not even by
    // leftover easing.
    EXPECT_EQ(camPos(), p);
    EXPECT_GT(t.transform().position().z - p.z, 10.0f) << "the tractor drove on";
}

TEST_F(FollowCameraTest, WallBehindPullsTheCameraIn) {
    s.ground();
    Object& t = s.tractor();
    Object& barn = s.engine.createObject("Barn");
    barn.transform().setPosition({0, 3, -4});
    // Unobstructed, the camera would rest at z = -6, beyond the barn's far face at -4.5.
    barn.addComponent<BoxCollider>()->size = {10, 6, 1};  // near face at z = -3.5
    camera(&t);
    s.steps(1);
    EXPECT_GT(camPos().z, -3.5f + cam->collisionRadius - 0.1f) << "in front of the barn";
    // The upper bound keeps the camera from being pulled in much further than the wall requires.
    EXPECT_LT(camPos().z, -2.0f);
}

TEST_F(FollowCameraTest, FollowsTheFarmerOnFootThroughHisOwnCapsule) {
    s.ground();
    Object& f = s.engine.createObject("Farmer");
    f.setTag("Farmer");
    auto* mover = f.addComponent<CharacterMover>();
    auto& c = camera(&f);
    c.distance = 4.0f;
    c.height = 2.0f;
    mover->setMoveInput({0, 1});
    // Makes the mover use the direction set above and not the shared input.
    mover->useSharedInput = false;
    s.engine.advance(2.0);
    // The full distance of 4 shows that the target's own collider isn't taken for a wall in the
    // way.
    EXPECT_NEAR(camPos().z, f.transform().position().z - 4.0f, 0.1f);
}

}  // namespace

namespace {

// Shifts an angle by whole turns until it is within 180 degrees of the previous one. With near =
// 175, a = -170 differs by -345 and becomes 190, so a turn past 180 keeps rising and doesn't jump.
float unwrapNear(float a, float near) {
    while (a - near > 180.0f) a -= 360.0f;
    while (a - near < -180.0f) a += 360.0f;
    return a;
}

TEST_F(FollowCameraTest, LagsTheTractorsTurnByAtMostAThirdOfASecond) {
    s.ground(2000.0f);
    Object& t = s.tractor();
    camera(&t);
    s.input->throttle = 1.0f;
    s.engine.advance(3.0, false, HandlingStep);
    s.input->steer = 1.0f;
    // Heading of the tractor and of the camera's place behind it, every step, unwrapped.
    std::vector<float> tractorYaw, cameraYaw;
    for (int i = 0; i < 4 * 50; ++i) {
        s.engine.advance(HandlingStep, false, HandlingStep);
        // The second vector runs from the camera to the tractor, so its heading equals the
        // tractor's when the camera is exactly behind.
        const glm::vec3 f = t.transform().forward(), back = t.transform().position() - camPos();
        const float ty = glm::degrees(std::atan2(f.x, f.z)), cy = glm::degrees(std::atan2(back.x, back.z));
        tractorYaw.push_back(tractorYaw.empty() ? ty : unwrapNear(ty, tractorYaw.back()));
        cameraYaw.push_back(cameraYaw.empty() ? cy : unwrapNear(cy, cameraYaw.back()));
    }
    ASSERT_GT(tractorYaw.back() - tractorYaw.front(), 90.0f) << "a proper turn";
    // How many steps back the tractor pointed where the camera trails now.
    const size_t now = tractorYaw.size() - 1;
    // Walks back from the last sample to the first one where the tractor's heading was no greater
    // than the camera's is now. This relies on a right turn, where yaw keeps growing. Ten steps of
    // 0.02 s would be a lag of 0.2 s. If no sample matches, the walk ends at the oldest one and
    // the limit below fails.
    size_t back = 0;
    while (back < now && tractorYaw[now - back] > cameraYaw[now]) ++back;
    const double lag = back * HandlingStep;
    EXPECT_GT(lag, 0.0) << "eased, not bolted on";
    EXPECT_LE(lag, 0.3);
}

TEST_F(FollowCameraTest, NeverGoesThroughAWallBesideATurningTractor) {
    s.ground(2000.0f);
    Object& t = s.tractor();
    Object& barn = s.engine.createObject("Barn");
    barn.transform().setPosition({-3.5f, 3, 40});
    barn.addComponent<BoxCollider>()->size = {2, 6, 100};  // its face at x = -2.5, along the tractor's left
    // A longer distance than the default makes the camera swing wider, towards the barn.
    camera(&t).distance = 8.0f;
    s.input->throttle = 0.6f;
    s.engine.advance(2.0);
    s.input->steer = 1.0f;  // hard right: the camera swings out to the left, where the barn is
    for (int i = 0; i < 4 * 60; ++i) {
        s.engine.runFrames(1);
        // Checked on each frame, since a camera that cut through the wall briefly could be back
        // outside by the end.
        ASSERT_GT(camPos().x, -2.5f + cam->collisionRadius - 0.06f) << "in the barn at frame " << i;
    }
    s.input->steer = 0.0f;
    s.input->throttle = 0.0f;
}

TEST_F(FollowCameraTest, SomeoneWalkingSidewaysIsFollowedWithoutTheViewWhirling) {
    s.ground();
    Object& f = s.engine.createObject("Farmer");
    f.setTag("Farmer");
    auto* mover = f.addComponent<CharacterMover>();
    auto& c = camera(&f);
    // Walking is relative to the view, which makes a loop: if the camera swung round after him,
    // "right" would turn with it and he would circle.
    mover->relativeTo = Ref<Object>(&c.object());
    mover->useSharedInput = false;
    s.steps(1);
    const float startYaw = c.trailingYaw();
    // Taken before he moves, as the camera's own right may turn during the walk.
    const glm::vec3 right = cam->transform().right();
    mover->setMoveInput({1, 0});  // D held
    s.engine.advance(3.0);
    EXPECT_LT(std::fabs(glm::degrees(c.trailingYaw() - startYaw)), 60.0f) << "the view turned only a little";
    const glm::vec3 walked = f.transform().position();
    // He started at the origin, so his position is the path covered; projecting it on the first
    // right axis would give little if he had gone round in a circle.
    EXPECT_GT(glm::dot(walked, right), 6.0f) << "he went off to the right of the screen, not round in a circle";
}

}  // namespace
