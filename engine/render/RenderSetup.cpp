/*
 * Builds the window, the renderer and the RenderSystem in that order and hands them back together.
 * A null window marks a run without a display, and the later calls test for it instead of the
 * backend.
 */
#include "engine/render/RenderSetup.h"

#include <stdexcept>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/NullRenderer.h"

namespace furrow {

std::unique_ptr<RenderSetup> installRendering(Engine& engine, const WindowConfig& config, RenderBackend backend) {
  auto setup = std::make_unique<RenderSetup>();
  if (backend != RenderBackend::Null) {
    try {
      setup->window = std::make_shared<Window>(config);
      setup->renderer = std::make_shared<GLRenderer>(setup->window);
    } catch (const std::exception& e) {
      // With GL demanded the exception goes on to the caller, and the engine hasn't been touched
      // yet. Under Auto a window that opened before the renderer failed is let go again.
      if (backend == RenderBackend::GL) throw;
      setup->fallbackReason = e.what();
      setup->window.reset();
      spdlog::warn("no GL rendering ({}); drawing nothing", e.what());
    }
  }
  if (!setup->renderer) setup->renderer = std::make_shared<NullRenderer>(config.size);
  setup->system = std::make_shared<RenderSystem>(engine, setup->renderer);
  engine.addSystem(setup->system);
  return setup;
}

bool RenderSetup::pollEvents(const RawEventHandler& raw, const std::function<void(const WindowEvent&)>& onWindow) {
  // Without a window nobody can ask to close, so the caller needs another way to end its loop.
  if (!window) return true;
  for (const WindowEvent& e : window->pollEvents(raw))
    if (onWindow) onWindow(e);
  return !window->closeRequested();
}

void RenderSetup::present() {
  if (window) window->swapBuffers();
}

Image RenderSetup::screenshot() { return renderer->captureFrame(); }

}  // namespace furrow
