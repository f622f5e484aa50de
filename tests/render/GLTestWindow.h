#pragma once
// A hidden-window GL context for renderer tests. Machines without a GL driver
// skip the test with the reason instead of failing it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/render/GLRenderer.h"
#include "engine/render/Window.h"

namespace furrow::testing {

struct GLContext {
  std::unique_ptr<Window> window;
  std::unique_ptr<GLRenderer> renderer;
};

// A window of `size` with a renderer, or the reason there is none.
inline std::optional<GLContext> makeGLContext(std::string* whyNot, glm::ivec2 size = {320, 180},
                                              GraphicsApi api = preferredGraphicsApi()) {
  GLContext c;
  try {
    WindowConfig config;
    config.size = size;
    config.api = api;
    config.vsync = false;
    config.resizable = false;
    c.window = std::make_unique<Window>(config);
  } catch (const std::exception& e) {
    *whyNot = std::string("no GL context on this machine: ") + e.what();
    return std::nullopt;
  }
  c.renderer = std::make_unique<GLRenderer>(*c.window);  // shader errors are failures, not skips
  return c;
}

}  // namespace furrow::testing

#define FURROW_GL_CONTEXT_OR_SKIP(var, ...)                          \
  std::string var##WhyNot;                                           \
  auto var##Opt = ::furrow::testing::makeGLContext(&var##WhyNot __VA_OPT__(,) __VA_ARGS__); \
  if (!var##Opt) GTEST_SKIP() << var##WhyNot;                        \
  ::furrow::testing::GLContext& var = *var##Opt
