// What a driver sees coming: each store tractor flat out along the farm's
// main road towards the crossing in the middle of the farm, with the level
// screen's own driving camera. Two seconds before the tractor gets there,
// and until a second before, the crossing is on screen, in the clear part of
// the picture between the instruction bar and the controls, and neither the
// tractor nor anything else hides it.
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderComponents.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

constexpr glm::ivec2 kScreen{1280, 720};
// The clear part of a 1280 x 720 picture, from the bottom: over the
// speedometer and under the instruction bar.
constexpr float kClearBottom = 110.0f, kClearTop = 720.0f - 185.0f;

class ChaseViewTest : public GameplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChaseViewTest, ACrossingAheadIsInSightTwoSecondsBeforeItIsReached) {
    const int tractorIndex = GetParam();
    game::keys::UnlockedPlayer(tractorIndex).set(1);
    startLevel(1, false, tractorIndex);  // at the wheel
    closeInstruction();
    const glm::vec3 crossing(0.0f, 0.05f, 0.0f);
    run("move " + tractor().path() + " 0 0 -110 0");  // on the main road, heading north for the crossing
    run("call /Cameras/TractorCamera FollowCamera.snap");
    auto* lens = get<Camera>("/Cameras/TractorCamera");
    ASSERT_NE(lens, nullptr);
    Input::of(engine())->keyDown("W");
    // The tractor's back end at the ground, which the picture keeps in it.
    const auto* box = tractor().getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    auto rearBottom = [&] {
        return tractor().transform().transformPoint({0.0f, 0.3f, box->center.z - box->size.z * 0.5f});
    };
    float lowestTractor = 1e9f;  // pixels from the bottom
    double seenFrom = -1.0;  // seconds before the crossing it was first in clear sight
    double lostAt = -1.0;    // ... and the first time after that it was not
    for (int i = 0; i < 60 * 30 && tractor().transform().position().z < -3.0f; ++i) {
        engine().runFrames(1);
        const glm::vec3 at = tractor().transform().position();
        const float speed = std::max(glm::length(body().velocity()), 0.1f);
        const double secondsAway = (crossing.z - at.z) / speed;
        if (secondsAway > 2.5) continue;
        const glm::vec3 eye = lens->object().transform().position();
        const glm::vec3 screen = lens->worldToScreenPoint(crossing, kScreen);
        const glm::vec3 toIt = crossing - eye;
        const bool framed = screen.z > 0.0f && screen.x > 0.1f * kScreen.x && screen.x < 0.9f * kScreen.x &&
                            screen.y > kClearBottom && screen.y < kClearTop;
        const bool hidden = PhysicsSystem::of(engine())
                                ->rayCast(eye, toIt, glm::length(toIt) - 0.3f,
                                          layers::DefaultQuery & ~(layers::Trigger | layers::Character))
                                .has_value();
        const bool seen = framed && !hidden;
        lowestTractor = std::min(lowestTractor, lens->worldToScreenPoint(rearBottom(), kScreen).y);
        if (seen && seenFrom < 0.0) seenFrom = secondsAway;
        if (!seen && seenFrom >= 0.0 && lostAt < 0.0) lostAt = secondsAway;
        if (secondsAway < 1.0) break;
    }
    Input::of(engine())->keyUp("W");
    std::printf("[view] tractor %d: the crossing in clear sight from %.2f s before it%s\n", tractorIndex, seenFrom,
                lostAt >= 0.0 ? (" until " + std::to_string(lostAt) + " s").c_str() : ", until 1 s before");
    EXPECT_GE(seenFrom, 2.0) << "in sight two seconds before";
    EXPECT_TRUE(lostAt < 0.0 || lostAt < 1.9) << "and kept in sight from then on, lost " << lostAt << " s before";
    EXPECT_GT(lowestTractor, 0.0f) << "with the whole tractor in the picture";
    std::printf("[view] tractor %d: its back end %.0f px over the bottom edge\n", tractorIndex, lowestTractor);
}
INSTANTIATE_TEST_SUITE_P(StoreTractors, ChaseViewTest, ::testing::Range(0, 4),
                         [](const auto& info) { return "Tractor" + std::to_string(info.param); });

}  // namespace
