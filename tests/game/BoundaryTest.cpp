// The edge of the farm: each store tractor driven, and the farmer walked,
// straight out from the farm's centre in sixteen directions, on into the
// hedge and on against it. Nothing leaves the world and nothing falls; the
// hedge holds each of them by itself (the safety net never has to step in).
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/play/WorldBounds.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

constexpr int kDirections = 16;
constexpr float kRunUp = 60.0f;       // metres of clear way before the hedge, at most
constexpr double kPushOn = 3.0;       // seconds spent pushing against it
// The sphere that looks for a clear run: as wide as the body, this high.
constexpr float kTractorRadius = 1.1f, kTractorHeight = 1.3f;
constexpr float kFarmerRadius = 0.4f, kFarmerHeight = 0.9f;

class BoundaryTest : public GameplayTest {
protected:
    game::WorldBounds& bounds() {
        auto* b = engine().findComponent<game::WorldBounds>();
        EXPECT_NE(b, nullptr) << "the gameplay scene has the farm's boundary";
        return *b;
    }
    // Where on the line from the centre out along `dir` a body as wide as
    // `radius` can run straight into the hedge from: the far side of the last
    // thing in the way, at most kRunUp short of the hedge.
    glm::vec3 runUpStart(glm::vec3 dir, float radius, float height) {
        auto* physics = PhysicsSystem::of(engine());
        const float hedge = std::min(bounds().halfSize.x / std::max(std::fabs(dir.x), 1e-3f),
                                     bounds().halfSize.y / std::max(std::fabs(dir.z), 1e-3f));
        constexpr CollisionMask solid = layers::All & ~(layers::Trigger | layers::Character);
        float from = 0.0f;
        for (;;) {
            const glm::vec3 at = dir * from + glm::vec3(0, height, 0);
            auto hit = physics->sphereCast(at, radius, dir, hedge - from, solid);
            // The first thing hit from here on is the hedge itself: a clear run.
            if (!hit || from + hit->distance > hedge - 3.0f) break;
            from += hit->distance + 2.0f * radius + 1.0f;
        }
        return dir * std::max(from, hedge - kRunUp);
    }
    void expectInside(glm::vec3 p, const std::string& what) {
        ASSERT_TRUE(bounds().contains(p)) << what << " left the world at " << p.x << ", " << p.y << ", " << p.z;
        ASSERT_GT(p.y, -0.5f) << what << " fell below the ground at " << p.x << ", " << p.z;
    }
    // Metres from p to the hedge's middle line, the nearest side.
    float toTheHedge(glm::vec3 p) {
        return std::min(bounds().halfSize.x - std::fabs(p.x), bounds().halfSize.y - std::fabs(p.z));
    }
    // Runs frames with `what` moving itself on until it has spent kPushOn
    // seconds at the hedge (stopped against it, or glancing along it), or
    // `limit` seconds have passed, checking every frame that it is still on
    // the farm; the seconds it spent at the hedge.
    double pushOn(Object& body, const std::string& what, double limit) {
        constexpr double kFrame = 1.0 / 60.0;
        constexpr float kAtTheHedge = 5.0f;  // metres from its middle line: against it
        double there = 0.0;
        for (int step = 0; step < static_cast<int>(limit / kFrame) && there < kPushOn; ++step) {
            engine().runFrames(1, kFrame);
            const glm::vec3 p = body.transform().position();
            expectInside(p, what);
            if (HasFatalFailure()) break;
            if (toTheHedge(p) < kAtTheHedge) there += kFrame;
        }
        return there;
    }
    // From the centre out along `yaw`: `body` put down past the last thing in
    // its way, facing out, and W held until it has been at the hedge for
    // kPushOn seconds; it never leaves the farm, and the hedge holds it alone.
    void straightOut(Object& body, float yaw, float radius, float height, const char* what) {
        SCOPED_TRACE(testing::Message() << what << " heading " << yaw << " deg");
        const glm::vec3 dir(std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw)));
        const glm::vec3 start = runUpStart(dir, radius, height);
        run("move " + body.path() + " " + std::to_string(start.x) + " 0 " + std::to_string(start.z) + " " +
            std::to_string(yaw));
        run("frames 20");  // a tractor settles on its springs
        Input& in = *Input::of(engine());
        in.keyDown("W");
        const double atTheHedge = pushOn(body, what, 60.0);
        in.keyUp("W");
        run("frames 5");
        const glm::vec3 end = body.transform().position();
        EXPECT_GE(atTheHedge, kPushOn) << "it came to the hedge and pushed on against it, from " << start.x << ", "
                                       << start.z << " to " << end.x << ", " << end.z;
        EXPECT_EQ(bounds().rescues(), 0) << "the hedge held it, the safety net was not needed";
    }
};

class TractorBoundaryTest : public BoundaryTest, public ::testing::WithParamInterface<int> {};

TEST_P(TractorBoundaryTest, DrivenStraightOutInSixteenDirectionsItStaysOnTheFarm) {
    const int tractorIndex = GetParam();
    game::keys::UnlockedPlayer(tractorIndex).set(1);
    startLevel(1, false, tractorIndex);  // at the wheel
    closeInstruction();
    for (int k = 0; k < kDirections; ++k) {
        const float yaw = 360.0f * static_cast<float>(k) / kDirections;
        straightOut(tractor(), yaw, kTractorRadius, kTractorHeight, "the tractor");
        if (HasFatalFailure()) return;
    }
}
INSTANTIATE_TEST_SUITE_P(StoreTractors, TractorBoundaryTest, ::testing::Range(0, 4),
                         [](const auto& info) { return "Tractor" + std::to_string(info.param); });

TEST_F(BoundaryTest, WalkedStraightOutInSixteenDirectionsTheFarmerStaysOnTheFarm) {
    startLevel(0);  // on foot
    closeInstruction();
    for (int k = 0; k < kDirections; ++k) {
        const float yaw = 360.0f * static_cast<float>(k) / kDirections;
        straightOut(*find("/Farmer"), yaw, kFarmerRadius, kFarmerHeight, "the farmer");
        if (HasFatalFailure()) return;
    }
}

}  // namespace
