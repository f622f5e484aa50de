// Cost of a frame of the real game: a level of mode 1 with the instruction
// panel closed, drawn every frame offscreen through the whole runtime (game
// update, physics, UI, rendering). Wall time per frame is what the player
// waits for (llvmpipe rasterises on its own threads while the next frame is
// built); CPU time is the main thread's.
//
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 0,1
//     build/release/bench/furrow_bench --benchmark_filter=Gameplay
//
// Counters: GL draw calls, triangles and mesh draws of the last frame, the
// CPU time of all threads per frame (steadier than wall time on a shared
// machine) and the process's peak resident memory so far (MB).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/FrameReport.h"
#include "app/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/script/Scenario.h"

using namespace furrow;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kMegabyte = 1024.0 * 1024.0;

// CPU time of every thread of the process: the main thread plus llvmpipe's
// rasterisers, the work a two-core phone or CI machine has to fit in a frame.
double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Starts level `level` past its opening panel; an error message when it cannot.
std::string startLevel(Runtime& runtime, int level) {
  const std::string n = std::to_string(level);
  const std::string script =
      "pref set int InitialCutScenePlayed 1\n"
      "play 1 " + n + " 0\n"
      "until 3 expect active /Levels/Mode1/Level" + n + " true\n"
      "until 3 expect active /UI/Screens/InstructionPanel true\n"
      "click /UI/Screens/InstructionPanel/Window/OkButton\n"
      "frames 30\n";
  const auto result = runtime.scenario().run(script, "bench");
  return result.ok ? std::string() : result.error;
}

void BM_GameplayFrame(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "furrow-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    RuntimeOptions options;
    options.display = Display::Offscreen;
    options.drawEveryFrame = true;
    options.dataDir = folder;
    options.width = int(state.range(1));
    options.height = int(state.range(2));
    std::ostringstream out;
    Runtime runtime(options, out);
    Renderer* renderer = runtime.engine().service<Renderer>();
    if (!runtime.start() || !renderer || renderer->captureFrame().empty()) {
      state.SkipWithError("no offscreen GL here (SDL_VIDEODRIVER=offscreen?)");
    } else if (const std::string error = startLevel(runtime, int(state.range(0))); !error.empty()) {
      state.SkipWithError(error.c_str());
    } else {
      const double cpuBefore = processCpuSeconds();
      for (auto _ : state) runtime.engine().frame(kFrame);
      const double cpuPerFrame = (processCpuSeconds() - cpuBefore) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
      const RenderStats stats = renderer->lastFrameStats();
      if (const char* dir = std::getenv("FURROW_SHOT_DIR"))
        runtime.screenshot(std::string(dir) + "/gameplay-bench-" + std::to_string(state.range(0)) + "-" +
                           std::to_string(state.range(1)) + ".png");
      state.counters["drawCalls"] = stats.drawCalls;
      state.counters["triangles"] = double(stats.triangles);
      state.counters["meshes"] = stats.meshes;
      state.counters["allThreadsCpuMs"] = cpuPerFrame * 1000.0;
      state.counters["peakRssMB"] = double(FrameReport::peakResidentBytes()) / kMegabyte;
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
// Arguments: level of mode 1, frame width and height.
BENCHMARK(BM_GameplayFrame)
    ->ArgNames({"level", "w", "h"})
    ->Args({0, 1280, 720})
    ->Args({1, 1280, 720})
    ->Args({2, 1280, 720})
    ->Args({1, 2340, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace
