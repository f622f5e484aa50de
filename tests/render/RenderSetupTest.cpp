// Installing rendering in one call, with and without a GL context, and
// tearing it down in either order.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSetup.h"

using namespace furrow;

// Installs rendering into an engine and runs one frame through it: pollEvents(), engine.frame(),
// then present(). The returned setup holds the window, renderer and system, while the engine holds
// references to the system and renderer too, so either side may be destroyed first.
TEST(RenderSetup, NullBackendDrawsWithoutAWindow) {
  Engine engine;
  auto rendering = installRendering(engine, WindowConfig{}, RenderBackend::Null);
  EXPECT_EQ(rendering->window, nullptr);
  auto* null = dynamic_cast<NullRenderer*>(rendering->renderer.get());
  ASSERT_NE(null, nullptr);
  EXPECT_EQ(engine.system<RenderSystem>(), rendering->system.get());
  EXPECT_EQ(engine.service<Renderer>(), rendering->renderer.get());
  engine.createObject("Cam").addComponent<Camera>();
  EXPECT_TRUE(rendering->pollEvents());
  engine.frame(1.0 / 60.0);
  rendering->present();
  EXPECT_EQ(null->lastFrame().cameras.size(), 1u);
  // The null renderer takes its frame size from the window configuration, whose default is 1280 by
  // 720, though no window is opened.
  EXPECT_EQ(null->frameSize(), glm::ivec2(1280, 720));
}

TEST(RenderSetup, GLBackendOutlivesWhicheverGoesFirst) {
  // Declared outside the engine's scope so that both orders occur: a skip returns early and
  // destroys the engine first, while the full run resets the setup before the engine goes.
  std::unique_ptr<RenderSetup> rendering;
  {
    Engine engine;
    WindowConfig config;
    config.size = {320, 180};
    config.vsync = false;
    rendering = installRendering(engine, config, RenderBackend::Auto);
    if (!rendering->window) GTEST_SKIP() << "no GL context on this machine: " << rendering->fallbackReason;
    ASSERT_NE(dynamic_cast<GLRenderer*>(rendering->renderer.get()), nullptr);
    engine.createObject("Cam").addComponent<Camera>();
    engine.createObject("Box").addComponent<MeshRenderer>()->material.colour = Colour(1, 0, 0, 1);
    std::vector<WindowEvent> seen;
    EXPECT_TRUE(rendering->pollEvents(nullptr, [&](const WindowEvent& e) { seen.push_back(e); }));
    engine.frame(1.0 / 60.0);
    // Pixels are read before present(), because swapping buffers may leave the back buffer's
    // contents undefined.
    const Image shot = rendering->screenshot();
    rendering->present();
    EXPECT_EQ(shot.width(), 320);
    // Setup dropped first here, the engine (holding the renderer) after it.
    rendering.reset();
  }
}
