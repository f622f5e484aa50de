// A whole level played headless, as the CI bot plays every level: the demo
// script of the first levels of the first mode, a crop level of the second
// (the fork-lifter) and a passenger round of the third (its cut scenes), from
// pressing play to the complete screen, on simulated clocks with nothing
// drawn and a silent sound device.
// The figure that matters is game_s_per_wall_s: how many seconds of game time
// the bot gets through per second on the clock.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/script/Scenario.h"
#include "game/frontend/QuickStart.h"
#include "game/play/AutoplayBot.h"
#include "game/play/LevelCatalog.h"
#include "game/state/Game_Controller.h"
#include "tests/platform/TempDir.h"

namespace {

using namespace furrow;

void BM_HeadlessLevel(benchmark::State& state, const std::string& script) {
    double gameSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        test::TempDir data;
        game::Game_Controller::unloadForTests();
        std::ostringstream out;
        RuntimeOptions options;
        options.dataDir = data.path().string();
        auto runtime = std::make_unique<Runtime>(options, out);
        if (!runtime->start()) {
            state.SkipWithError("the game did not start");
            break;
        }
        const double startedAt = runtime->engine().clock().time();
        state.ResumeTiming();

        const auto result = runtime->scenario().runFile((Platform::assetFolder() / "demo" / script).string());

        state.PauseTiming();
        if (!result.ok) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        gameSeconds = runtime->engine().clock().time() - startedAt;
        runtime.reset();
        game::Game_Controller::unloadForTests();
        state.ResumeTiming();
    }
    state.counters["game_s"] = gameSeconds;
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

// The CI bot's sweep: every level of every mode, one after the other in one
// run of the game (as a player going from level to level), from pressing
// play to the complete screen. Start-up and each level's scene load count.
void BM_AutoplaySweep(benchmark::State& state) {
    double gameSeconds = 0.0;
    size_t levels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        test::TempDir data;
        game::Game_Controller::unloadForTests();
        std::ostringstream out;
        RuntimeOptions options;
        options.dataDir = data.path().string();
        state.ResumeTiming();
        auto runtime = std::make_unique<Runtime>(options, out);
        if (!runtime->start()) {
            state.SkipWithError("the game did not start");
            break;
        }
        Engine& e = runtime->engine();
        const std::vector<game::LevelInfo> all = game::LevelCatalog::read(e);
        game::AutoplayBot::request(e, true);
        gameSeconds = 0.0;
        levels = 0;
        for (const game::LevelInfo& l : all) {
            if (game::playLevel(e, l.mode, l.level, 0)) continue;
            const double start = e.clock().time();
            const double limit = l.timeLimit ? *l.timeLimit + 60.0 : 600.0;
            if (game::AutoplayBot::playHeadless(e, 1.0 / 60.0, limit) != game::AutoplayBot::Outcome::Won) {
                state.SkipWithError(("the bot did not finish mode " + std::to_string(l.mode) + " level " +
                                     std::to_string(l.level)).c_str());
                break;
            }
            gameSeconds += e.clock().time() - start;
            ++levels;
        }
        state.PauseTiming();
        runtime.reset();
        game::Game_Controller::unloadForTests();
        state.ResumeTiming();
    }
    state.counters["levels"] = double(levels);
    state.counters["game_s"] = gameSeconds;
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AutoplaySweep)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

const bool registered = [] {
    for (const char* level : {"mode1_level0", "mode1_level1", "mode1_level2", "mode2_level0", "mode3_level1"})
        benchmark::RegisterBenchmark((std::string("BM_HeadlessLevel/") + level).c_str(), BM_HeadlessLevel,
                                     std::string(level) + ".txt")
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
    return true;
}();

}  // namespace
