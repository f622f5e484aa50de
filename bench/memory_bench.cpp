// Memory over many levels in one run, as the window's attract mode plays
// them: the bot plays ten levels in a row, each level drawn offscreen (every
// sixth frame: every mesh, texture and shader a level needs is still made,
// at a fraction of the time) with the real sound device, and the process's
// resident memory is read as each next level has settled, after the heap
// trim the window loop does. A level that leaves something behind (GPU
// buffers, textures, sound clips, caches) shows as growth from one to the next.
//
//   SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LP_NUM_THREADS=2
//     build/release/bench/furrow_bench --benchmark_filter=TenLevels
//
// Counters: rss_mb_1 .. rss_mb_10 (after each level), growth_per_level_mb
// (the mean change from the second level on).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/FrameReport.h"
#include "app/MemoryTrim.h"
#include "app/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/frontend/QuickStart.h"
#include "game/play/AutoplayBot.h"
#include "game/state/Game_Controller.h"
#include "game/state/PrefKeys.h"

using namespace furrow;

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr int kLevels = 10;

void BM_TenLevelsInARow(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "furrow-memory-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::vector<double> rss;
    for (auto _ : state) {
        rss.clear();
        game::Game_Controller::unloadForTests();
        RuntimeOptions options;
        options.display = Display::Offscreen;
        options.realAudio = true;
        options.drawEveryFrame = true;
        options.drawInterval = 6;
        options.dataDir = folder;
        std::ostringstream out;
        Runtime runtime(options, out);
        if (!runtime.start()) {
            state.SkipWithError("the game did not start");
            break;
        }
        Engine& e = runtime.engine();
        game::keys::InitialCutScenePlayed.set(1);
        game::AutoplayBot::request(e, true, /*attract=*/true);
        if (game::playLevel(e, 1, 0, 0)) {
            state.SkipWithError("no first level");
            break;
        }
        MemoryTrim trim;
        const unsigned long long first = e.scenes().switches();
        unsigned long long seen = first;
        int settle = -1;  // frames until the level just started is measured
        for (long long frame = 0; frame < 60LL * 60 * 30 && static_cast<int>(rss.size()) < kLevels; ++frame) {
            e.frame(1.0 / 60.0);
            trim.frame(e.scenes().switches());
            if (e.scenes().switches() != seen) {
                seen = e.scenes().switches();
                settle = MemoryTrim::kSettleFrames + 30;
            }
            // Each level is measured once the next has started and settled, so
            // what the finished one kept is in the figure.
            if (settle > 0 && --settle == 0 && seen > first + 1)
                rss.push_back(double(FrameReport::residentBytes()) / kMegabyte);
        }
    }
    game::Game_Controller::unloadForTests();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (rss.size() < 2) {
        state.SkipWithError("the bot did not get through two levels");
        return;
    }
    for (size_t i = 0; i < rss.size(); ++i) state.counters["rss_mb_" + std::to_string(i + 1)] = rss[i];
    const double spans = rss.size() > 2 ? double(rss.size() - 2) : 1.0;
    state.counters["growth_per_level_mb"] = (rss.back() - rss[1]) / spans;
}

BENCHMARK(BM_TenLevelsInARow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
