// Heap allocations per frame of steady play: the bot plays a level from the
// moment it can be played (loading and the opening fly-over left out) to its
// complete screen (drawn: its first 20 s), and every malloc, calloc, realloc and aligned allocation
// the main thread makes is counted, whoever makes it (the game, the C++
// library, Bullet, the GL driver when drawing). The aim is none per frame
// while the farm is simply being driven; a task changing or a label taking a
// new text may allocate.
//
//   furrow_alloc_bench                      # every level below, nothing drawn
//   furrow_alloc_bench --benchmark_filter=Drawn   # the same drawn offscreen (needs GL)
//   FURROW_ALLOC_TRACE=20 furrow_alloc_bench ...   # also print where the first
//       20 allocations during play come from (a raw backtrace on stderr; run
//       the addresses through addr2line -Cfpe furrow_alloc_bench)
//
// Counters: allocs_per_frame (mean), frames_allocating (share of frames with
// any), max_in_a_frame, and steady_frames_allocating: the share among frames
// more than a second from a task change or a pause of play (a fade, a panel),
// which is what "steady" means here.
#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/core/Engine.h"
#include "game/frontend/QuickStart.h"
#include "game/play/AutoplayBot.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLinks.h"
#include "game/play/LevelMeta.h"
#include "game/state/Game_Controller.h"
#include "game/state/PrefKeys.h"
#include "tests/platform/TempDir.h"

// ---- the counting allocator: glibc's own, counted per thread ----

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {
thread_local std::uint64_t t_allocations = 0;
// Tracing: while t_tracing, the first g_traceLeft allocations print where they come from.
thread_local bool t_tracing = false, t_inTrace = false;
long g_traceLeft = 0;

void traceAllocation() {
    if (!t_tracing || t_inTrace || g_traceLeft <= 0) return;
    t_inTrace = true;
    --g_traceLeft;
    void* frames[32];
    const int n = backtrace(frames, 32);
    static const char kLine[] = "-- allocation during play:\n";
    (void)!write(2, kLine, sizeof kLine - 1);
    backtrace_symbols_fd(frames, n, 2);
    t_inTrace = false;
}
}  // namespace

extern "C" {
void* malloc(std::size_t n) {
    ++t_allocations;
    traceAllocation();
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
    ++t_allocations;
    return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) {
    ++t_allocations;
    return __libc_realloc(p, n);
}
void* memalign(std::size_t alignment, std::size_t n) {
    ++t_allocations;
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
    ++t_allocations;
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    ++t_allocations;
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

namespace {

using namespace furrow;

struct LevelRun {
    std::vector<std::uint64_t> perFrame;
    std::vector<bool> steady;
    bool won = false;
};

game::LevelPhase phaseNow() {
    game::Game_Controller* hub = game::Game_Controller::Instance();
    game::LevelController* level = hub ? hub->ref_LevelController.get() : nullptr;
    return level ? level->phase() : game::LevelPhase::Loading;
}

// Plays one level with the bot and counts each frame's allocations from the
// first frame of play to the complete screen.
LevelRun playCounted(int mode, int level, Display display, int maxFrames) {
    if (const char* trace = std::getenv("FURROW_ALLOC_TRACE")) {
        g_traceLeft = std::atol(trace);
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder before any allocation is traced
    }
    constexpr double kFrame = 1.0 / 60.0;
    constexpr int kQuietFrames = 60;  // a second either side of an event
    test::TempDir data;
    game::Game_Controller::unloadForTests();
    std::ostringstream out;
    RuntimeOptions options;
    options.dataDir = data.path().string();
    options.display = display;
    options.drawEveryFrame = display == Display::Offscreen;
    LevelRun run;
    {
        auto runtime = std::make_unique<Runtime>(options, out);
        if (!runtime->start()) return run;
        Engine& e = runtime->engine();
        game::keys::InitialCutScenePlayed.set(1);
        game::AutoplayBot::request(e, true);
        if (game::playLevel(e, mode, level, 0)) return run;
        for (int i = 0; i < 3600 && phaseNow() != game::LevelPhase::Playing; ++i) e.frame(kFrame);
        // Past the first frames of play: the instruction panel, the first route.
        for (int i = 0; i < 30; ++i) e.frame(kFrame);
        game::AutoplayBot* bot = e.findComponent<game::AutoplayBot>();
        if (!bot) return run;
        const Ref<game::AutoplayBot> ref(bot);
        std::vector<bool> eventful;
        int lastTask = -1;
        for (int frame = 0; frame < maxFrames && ref && ref->outcome() == game::AutoplayBot::Outcome::Playing; ++frame) {
            const std::uint64_t before = t_allocations;
            t_tracing = true;
            e.frame(kFrame);
            t_tracing = false;
            run.perFrame.push_back(t_allocations - before);
            const game::LevelMeta* meta = game::level::meta();
            const int task = meta ? meta->checkPointnum : -1;
            eventful.push_back(task != lastTask || phaseNow() != game::LevelPhase::Playing);
            lastTask = task;
        }
        run.won = ref && ref->outcome() != game::AutoplayBot::Outcome::Lost;
        run.steady.assign(run.perFrame.size(), true);
        for (size_t i = 0; i < eventful.size(); ++i)
            if (eventful[i])
                for (size_t j = i >= kQuietFrames ? i - kQuietFrames : 0; j < std::min(eventful.size(), i + kQuietFrames); ++j)
                    run.steady[j] = false;
    }
    game::Game_Controller::unloadForTests();
    return run;
}

void BM_AllocationsPerFrame(benchmark::State& state, int mode, int level, Display display) {
    LevelRun run;
    // Drawn, each frame takes the software renderer some milliseconds: the first 20 s of play.
    const int maxFrames = display == Display::None ? 60 * 900 : 60 * 20;
    for (auto _ : state) run = playCounted(mode, level, display, maxFrames);
    if (run.perFrame.empty() || !run.won) {
        state.SkipWithError("the bot lost the level");
        return;
    }
    std::uint64_t total = 0, most = 0;
    size_t allocating = 0, steady = 0, steadyAllocating = 0;
    for (size_t i = 0; i < run.perFrame.size(); ++i) {
        const std::uint64_t n = run.perFrame[i];
        total += n;
        most = std::max(most, n);
        allocating += n > 0;
        if (run.steady[i]) {
            ++steady;
            steadyAllocating += n > 0;
        }
    }
    const double frames = static_cast<double>(run.perFrame.size());
    state.counters["frames"] = frames;
    state.counters["allocs_per_frame"] = static_cast<double>(total) / frames;
    state.counters["frames_allocating"] = static_cast<double>(allocating) / frames;
    state.counters["max_in_a_frame"] = static_cast<double>(most);
    state.counters["steady_frames"] = static_cast<double>(steady);
    state.counters["steady_frames_allocating"] = steady ? static_cast<double>(steadyAllocating) / steady : 0.0;
}

const bool registered = [] {
    struct Level {
        int mode, level;
    };
    for (const Level l : {Level{1, 0}, Level{1, 7}, Level{2, 0}, Level{3, 1}})
        for (const Display d : {Display::None, Display::Offscreen}) {
            const std::string name = std::string("BM_AllocationsPerFrame/") + (d == Display::None ? "Headless" : "Drawn") +
                                     "/mode" + std::to_string(l.mode) + "_level" + std::to_string(l.level);
            benchmark::RegisterBenchmark(name.c_str(), BM_AllocationsPerFrame, l.mode, l.level, d)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
