// Cost of a frame while the bot drives a level, drawn every frame offscreen
// through the whole runtime: the camera moves with the tractor, the minimap
// scrolls and the level screen's labels change, as a player sees it. The
// first seconds (the load, the first panel, the first drive off) are played
// before measuring, then a fixed number of frames is timed.
//
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=3 taskset -c 0,1,2
//     build/release/bench/furrow_bench --benchmark_filter=DrivenFrame
//
// Instruction counts of the timed frames alone, every thread (not moved by
// the machine's load):
//   FURROW_BENCH_FRAMES=60 valgrind --tool=callgrind --instr-atstart=no
//     build/release/bench/furrow_bench --benchmark_filter=DrivenFrame/mode:1
//
// Counters: allThreadsCpuMs (every thread's CPU per frame: the main thread
// and llvmpipe's rasterisers, the work the cores have to fit into a frame;
// steadier than wall time on a shared machine), mainCpuMs (the main
// thread's), drawCalls and triangles of the last frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "app/FrameReport.h"
#include "app/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "game/frontend/QuickStart.h"
#include "game/play/AutoplayBot.h"
#include "game/state/Game_Controller.h"
#include "game/state/PrefKeys.h"

using namespace furrow;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 60 * 12;  // loading, the first panel, boarding and the drive off

// Frames timed: FURROW_BENCH_FRAMES, else 600 (10 s). Under callgrind 60 do.
int timedFrames() {
  const char* n = std::getenv("FURROW_BENCH_FRAMES");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 600;
}

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_DrivenFrame(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "furrow-drive-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    game::Game_Controller::unloadForTests();
    RuntimeOptions options;
    options.display = Display::Offscreen;
    options.drawEveryFrame = true;
    options.dataDir = folder;
    std::ostringstream out;
    Runtime runtime(options, out);
    Engine& e = runtime.engine();
    Renderer* renderer = e.service<Renderer>();
    if (!runtime.start() || !renderer || renderer->captureFrame().empty()) {
      state.SkipWithError("no offscreen GL here (SDL_VIDEODRIVER=offscreen?)");
    } else {
      game::keys::InitialCutScenePlayed.set(1);
      game::AutoplayBot::request(e, true);
      if (auto error = game::playLevel(e, int(state.range(0)), int(state.range(1)), 0)) {
        state.SkipWithError(error->c_str());
      } else {
        e.runFrames(kWarmUpFrames, kFrame);
        const double cpuBefore = processCpuSeconds(), mainBefore = FrameReport::threadCpuSeconds();
        // Under callgrind (--instr-atstart=no) only the timed frames are counted.
        CALLGRIND_START_INSTRUMENTATION;
        for (auto _ : state) e.frame(kFrame);
        CALLGRIND_STOP_INSTRUMENTATION;
        const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
        const RenderStats stats = renderer->lastFrameStats();
        if (const char* dir = std::getenv("FURROW_SHOT_DIR"))
          runtime.screenshot(std::string(dir) + "/driven-" + std::to_string(state.range(0)) + "-" +
                             std::to_string(state.range(1)) + ".png");
        state.counters["allThreadsCpuMs"] = (processCpuSeconds() - cpuBefore) / frames * 1000.0;
        state.counters["mainCpuMs"] = (FrameReport::threadCpuSeconds() - mainBefore) / frames * 1000.0;
        state.counters["drawCalls"] = stats.drawCalls;
        state.counters["triangles"] = double(stats.triangles);
      }
    }
  }
  game::Game_Controller::unloadForTests();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
// Arguments: mode and level.
BENCHMARK(BM_DrivenFrame)
    ->ArgNames({"mode", "level"})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Iterations(timedFrames())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
