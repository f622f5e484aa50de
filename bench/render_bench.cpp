// Cost of a whole frame: a farm of 500 mesh renderers under one camera, then a
// full UI pass (about 100 quads and panels and 30 texts) at 1280x720.
//
//   SDL_VIDEODRIVER=offscreen build/release/bench/furrow_bench --benchmark_filter=Render
//
// BM_RenderFrameGL draws on the offscreen GL renderer (llvmpipe here) and
// swaps, so its wall time is the full frame; its CPU time is this thread's
// share (llvmpipe rasterises on its own threads). Its peakRssMB counter is the
// process's high-water mark: drawing every frame offscreen must stay about as
// small as in a window (a pbuffer's swap never waits, so the renderer limits
// the frames in flight itself). BM_RenderSubmitNull is the engine-side walk
// and submission alone, on the NullRenderer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatcher.h"
#include "engine/render/Window.h"

#include "app/FrameReport.h"

using namespace furrow;

namespace {

void buildFarm(Engine& engine) {
  Object& camera = engine.createObject("Camera");
  camera.transform().setPosition({0, 18, -30});
  camera.transform().lookAt({0, 0, 10});
  camera.addComponent<Camera>()->farClip = 300.0f;
  Object& sun = engine.createObject("Sun");
  sun.transform().setEulerAngles({50, -30, 0});
  sun.addComponent<Light>();
  Environment* env = engine.createObject("Env").addComponent<Environment>();
  env->fog = true;
  const char* shapes[] = {"box", "cylinder", "sphere", "cone", "capsule"};
  for (int i = 0; i < 500; ++i) {
    Object& o = engine.createObject("Thing" + std::to_string(i));
    const int gx = i % 25, gz = i / 25;
    o.transform().setPosition({float(gx) * 2.0f - 24.0f, 0.5f, float(gz) * 2.0f});
    o.transform().setEulerAngles({0, float(i * 17 % 360), 0});
    MeshRenderer* m = o.addComponent<MeshRenderer>();
    m->shape = shapes[i % 5];
    m->segments = 16;
    m->material.colour = Colour(0.3f + 0.7f * float(i % 7) / 6.0f, 0.6f, 0.3f + 0.7f * float(i % 3) / 2.0f, 1.0f);
    if (i % 10 == 0) m->material.texture = "checker";
    if (i % 25 == 0) m->material.transparent = true;
  }
}

void drawHud(Renderer& r) {
  const glm::ivec2 f = r.frameSize();
  r.beginUi(std::nullopt);
  PanelStyle panel;
  panel.fill = Colour(1, 1, 1, 0.85f);
  panel.outlineWidth = 2.0f;
  panel.shadow = DropShadow{};
  for (int i = 0; i < 100; ++i) {
    const Rect rect{float(20 + (i % 10) * 120), float(20 + (i / 10) * 65), 100.0f, 50.0f};
    if (i % 3 == 0)
      r.drawPanel(rect, panel);
    else if (i % 3 == 1)
      r.fillRect(rect, Colour(0.1f, 0.5f, 0.9f, 0.7f));
    else
      r.drawFilledImage(rect, Colour(1, 0.8f, 0.2f, 1), std::nullopt,
                        ImageFill{FillMethod::Radial360, FillOrigin::Top, float(i % 10) / 10.0f});
  }
  TextStyle text;
  text.size = 22.0f;
  text.outlineWidth = 1.5f;
  text.shadow = TextShadow{};
  for (int i = 0; i < 30; ++i)
    r.drawText("Coins " + std::to_string(1000 + i), Rect{float(30 + (i % 6) * 200), float(f.y - 60 - (i / 6) * 40), 180, 36},
               text);
}

struct GLSetup {
  std::unique_ptr<Window> window;
  std::shared_ptr<GLRenderer> renderer;
  std::string error;
};

GLSetup makeGL(glm::ivec2 size) {
  GLSetup s;
  try {
    WindowConfig config;
    config.size = size;
    config.vsync = false;
    s.window = std::make_unique<Window>(config);
    s.renderer = std::make_shared<GLRenderer>(*s.window);
  } catch (const std::exception& e) {
    s.error = e.what();
  }
  return s;
}

void BM_RenderFrameGL(benchmark::State& state) {
  GLSetup gl = makeGL({int(state.range(2)), int(state.range(3))});
  if (!gl.renderer) {
    state.SkipWithError(("no GL context here: " + gl.error).c_str());
    return;
  }
  {
    Engine engine;
    auto system = std::make_shared<RenderSystem>(engine, gl.renderer);
    system->setStaticBatching(state.range(4) != 0);
    engine.addSystem(system);
    if (state.range(0) != 0) system->addOverlay(drawHud);
    if (state.range(1) != 0) buildFarm(engine);
    // Meshes, textures and glyphs are made on the first frame; the farm
    // settles and merges (when batching) over the next ones.
    for (int i = 0; i <= StaticBatcher::kSettleFrames; ++i) {
      engine.frame(1.0 / 60.0);
      gl.window->swapBuffers();
    }
    for (auto _ : state) {
      engine.frame(1.0 / 60.0);
      gl.window->swapBuffers();
    }
    const RenderStats stats = gl.renderer->lastFrameStats();
    if (const char* dir = std::getenv("FURROW_SHOT_DIR")) {
      engine.frame(1.0 / 60.0);
      gl.renderer->captureFrame().writePng(std::string(dir) + "/render-bench-" + std::to_string(state.range(0)) +
                                           std::to_string(state.range(1)) + ".png");
    }
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = double(stats.triangles);
    state.counters["meshesDrawn"] = system->drawnMeshes();
    state.counters["uiItems"] = stats.uiItems;
    state.counters["peakRssMB"] = double(FrameReport::peakResidentBytes()) / (1024.0 * 1024.0);
  }
}
// Arguments: with the UI pass, with the 500-mesh farm, frame width and
// height, with static batching.
BENCHMARK(BM_RenderFrameGL)
    ->ArgNames({"ui", "farm", "w", "h", "batched"})
    ->Args({1, 1, 1280, 720, 0})
    ->Args({1, 1, 1280, 720, 1})
    ->Args({0, 1, 1280, 720, 0})
    ->Args({1, 0, 1280, 720, 0})
    ->Args({1, 1, 2340, 1080, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RenderSubmitNull(benchmark::State& state) {
  Engine engine;
  auto null = std::make_shared<NullRenderer>(glm::ivec2(1280, 720));
  auto system = std::make_shared<RenderSystem>(engine, null);
  engine.addSystem(system);
  system->addOverlay(drawHud);
  buildFarm(engine);
  engine.frame(1.0 / 60.0);
  for (auto _ : state) engine.frame(1.0 / 60.0);
  state.counters["meshesDrawn"] = system->drawnMeshes();
}
BENCHMARK(BM_RenderSubmitNull)->Unit(benchmark::kMicrosecond);

}  // namespace
