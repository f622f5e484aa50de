// Moving bodies are drawn between their last two physics steps: at a steady
// speed and 60 frames a second, what rides on a body moves the same distance
// every frame (physics steps 50 times a second, so drawn where the steps leave
// it, it would stand still one frame in six and jump the next), while the
// body's Transform, which game logic and triggers read, stays where the
// steps put it. A body placed by code is drawn where it was put at once.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/DrawnPlacement.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "tests/physics/PhysicsScene.h"

using namespace furrow;
using namespace furrow::testing;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kSpeed = 9.0f;  // m/s, about a tractor's top speed

class DrawnMotionTest : public ::testing::Test {
protected:
    DrawnMotionTest() {
        registerRenderTypes();
        null = std::make_shared<NullRenderer>(glm::ivec2(1280, 720));
        scene.engine.addSystem(std::make_shared<RenderSystem>(scene.engine, null));
        Object& cam = scene.engine.createObject("Camera");
        cam.transform().setPosition({0, 20, -40});
        cam.addComponent<Camera>()->farClip = 5000.0f;
        cart = &scene.box("Cart", "Untagged", {0, 5, 0}, glm::vec3(1.0f), 100.0f, /*gravity=*/false);
        Object& load = scene.engine.createObject("Load", cart);
        load.transform().setLocalPosition({0, 1, 0});
        load.addComponent<MeshRenderer>();
        scene.steps(1);
        cart->getComponent<Rigidbody>()->setVelocity({0, 0, kSpeed});
    }
    // Runs one 60 fps frame and returns where the load was drawn.
    glm::vec3 drawnLoad() {
        scene.engine.frame(kFrame);
        for (const auto& d : null->lastFrame().meshes) return glm::vec3(d.world[3]);
        ADD_FAILURE() << "the load was not drawn";
        return glm::vec3(0.0f);
    }

    PhysicsScene scene;
    std::shared_ptr<NullRenderer> null;
    Object* cart = nullptr;
};

TEST_F(DrawnMotionTest, AtASteadySpeedWhatRidesOnABodyMovesTheSameEveryFrame) {
    for (int i = 0; i < 5; ++i) drawnLoad();  // under way
    glm::vec3 last = drawnLoad();
    const float perFrame = kSpeed * static_cast<float>(kFrame);
    const float perStep = kSpeed * static_cast<float>(Clock::kFixedStep);
    for (int i = 0; i < 120; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const glm::vec3 now = drawnLoad();
        EXPECT_NEAR(now.z - last.z, perFrame, perFrame * 0.05f) << "no frame standing still, none jumping";
        EXPECT_NEAR(now.y, 6.0f, 1e-3f) << "still a metre above the cart";
        // The cart's own placement is where the steps left it: a whole number of
        // steps along, and the drawing at most one step behind it.
        const float z = cart->transform().position().z;
        EXPECT_NEAR(z / perStep, std::round(z / perStep), 1e-2f);
        EXPECT_GE(z - now.z + 1e-4f, 0.0f);
        EXPECT_LE(z - now.z, perStep + 1e-4f);
        last = now;
    }
}

TEST_F(DrawnMotionTest, ABodyPlacedByCodeIsDrawnWhereItWasPut) {
    for (int i = 0; i < 30; ++i) drawnLoad();
    cart->transform().setPosition({0, 5, 100});
    const glm::vec3 drawn = drawnLoad();
    EXPECT_GE(drawn.z, 100.0f - 1e-3f) << "not sliding over from where it was";
    EXPECT_LE(drawn.z, 100.0f + kSpeed * Clock::kFixedStep + 1e-3f);
    EXPECT_NEAR(DrawnPlacement::of(scene.engine).pose(*cart).position.z, drawn.z, 1e-4f);
}

}  // namespace
