// What the driver sees of each store tractor from the chase camera at its
// resting distance and height (the tractor prefab's own, as the game sets
// them): the whole tractor in the picture, and the front wheels over the big
// rear ones, so a player can see where the front wheels point.
#include "engine/render/RenderComponents.h"
#include "game/play/ToolsHandler.h"
#include "kits/vehicle/FollowCamera.h"
#include "tests/vehicle/HandlingCourse.h"

using namespace furrow;
using namespace furrow::test;

namespace {

constexpr glm::ivec2 kScreen{1280, 720};

class ChaseCameraViewTest : public ::testing::TestWithParam<TractorPrefab> {};

TEST_P(ChaseCameraViewTest, ShowsTheFrontWheelsOverTheRearOnes) {
    HandlingCourse c(GetParam().prefab);
    Object& camObject = c.engine().createObject("TractorCamera");
    auto* lens = camObject.addComponent<Camera>();
    lens->fieldOfView = 55.0f;  // as the gameplay scene's driving camera
    auto* chase = camObject.addComponent<FollowCamera>();
    chase->lookHeight = 1.2f;
    const auto* tools = c.tractor().getComponent<game::ToolsHandler>();
    ASSERT_NE(tools, nullptr);
    chase->distance = tools->defaultCamDistance;
    chase->height = tools->defaultCamHeight;
    chase->setTarget(&c.tractor());
    c.steps(2);

    const Transform& tractor = c.tractor().transform();
    const glm::vec3 eye = tractor.inverseTransformPoint(camObject.transform().position());
    for (const char* side : {"Left", "Right"}) {
        SCOPED_TRACE(side);
        Object* front = c.tractor().findChild(std::string("Wheels/Front") + side);
        Object* rear = c.tractor().findChild(std::string("Wheels/Rear") + side);
        ASSERT_TRUE(front && rear);
        const auto& vc = c.controller();
        const glm::vec3 frontTop = tractor.inverseTransformPoint(front->transform().position()) + glm::vec3(0, vc.frontWheelRadius, 0);
        const glm::vec3 rearTop = tractor.inverseTransformPoint(rear->transform().position()) + glm::vec3(0, vc.rearWheelRadius, 0);
        // The sight line to the top of the front tyre, where it passes the rear axle.
        const float share = (rearTop.z - eye.z) / (frontTop.z - eye.z);
        const float sightHeight = eye.y + (frontTop.y - eye.y) * share;
        constexpr float kFender = 0.25f;  // the mudguard over the rear tyre
        EXPECT_GT(sightHeight, rearTop.y + kFender) << "the front wheel shows over the rear one";
        // And it is in the picture, below the middle, clear of the edges.
        const glm::vec3 onScreen = lens->worldToScreenPoint(front->transform().position(), kScreen);
        EXPECT_GT(onScreen.z, 0.0f);
        EXPECT_GT(onScreen.x, 0.1f * kScreen.x);
        EXPECT_LT(onScreen.x, 0.9f * kScreen.x);
        EXPECT_GT(onScreen.y, 0.1f * kScreen.y);
        EXPECT_LT(onScreen.y, 0.6f * kScreen.y);
    }
}
INSTANTIATE_TEST_SUITE_P(StoreTractors, ChaseCameraViewTest, ::testing::ValuesIn(kTractorPrefabs), tractorTestName);

}  // namespace
