#pragma once
// Rendering for the game in one call: the window, the renderer and the
// RenderSystem installed in the engine.
//
//   Engine engine;
//   auto rendering = installRendering(engine);   // 1280x720, GLES when FURROW_GLES=1
//   registerRenderTypes();
//   while (rendering->pollEvents(input.handler())) {   // raw SDL events to the input layer
//     engine.frame(dt);
//     rendering->present();
//   }
//
// The renderer keeps the window alive, so the engine (which holds the
// renderer through the system and the Renderer service) may go before or
// after `rendering` in any order.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace furrow {

enum class RenderBackend {
  Auto,  // the window and GL; the NullRenderer when no GL context can be made
  GL,    // the window and GL, or throw
  Null   // no window: the NullRenderer (tests, servers, tools)
};

struct RenderSetup {
  std::shared_ptr<Window> window;      // null without one
  std::shared_ptr<Renderer> renderer;  // the GLRenderer or the NullRenderer
  std::shared_ptr<RenderSystem> system;
  std::string fallbackReason;          // why Auto ended up without GL

  // Pumps the window's events: each raw SDL event to `raw`, then the
  // window's own (focus, resize, close) to `onWindow`. False once the player
  // asked to close the window. Pausing on focus loss is the game's choice.
  bool pollEvents(const RawEventHandler& raw = nullptr,
                  const std::function<void(const WindowEvent&)>& onWindow = nullptr);
  // Shows the finished frame (swaps buffers); nothing without a window.
  void present();
  // The last finished frame; call between engine.frame() and present().
  Image screenshot();
};

std::unique_ptr<RenderSetup> installRendering(Engine& engine, const WindowConfig& config = {},
                                              RenderBackend backend = RenderBackend::Auto);

}  // namespace furrow
