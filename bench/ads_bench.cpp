// What ads cost a frame, through the whole runtime on the stand-in network:
//
//   AdRequest      a rewarded request from the main menu, from the tap to the
//                  video on screen: the request's own work is the time of
//                  these frames above the same frames without it (compare
//                  AdIdleMenuFrames, the same number of menu frames)
//   BannerPlace    the banners' placement when the controls under them change
//                  every frame (the placement is worked out again each time)
//   HouseAdFrame   a frame with a full-screen house ad up, drawn offscreen
//                  (the card's scene and its layer), against MenuFrame
//
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 0,1
//     build/release/bench/furrow_bench --benchmark_filter='Ad|Banner|Menu'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/script/Scenario.h"
#include "game/ads/AdsManager.h"
#include "game/ads/RewardedAdsScript.h"
#include "game/state/PrefKeys.h"
#include "kits/ads/AdNetwork.h"

using namespace furrow;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Frames from a request to its video on screen (0.1 s panel, 0.5 s latency give or take a quarter, 0.5 s delay).
constexpr int kRequestFrames = 90;

class Payee : public Component {
public:
    void Pay() {}
    static void reflect(Reflector<Payee>&) {}
};

struct Game {
    explicit Game(Display display) {
        folder = (std::filesystem::temp_directory_path() / "furrow-ads-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) return;
        RuntimeOptions options;
        options.display = display;
        options.drawEveryFrame = display != Display::None;
        options.dataDir = folder;
        options.ads = "fill=1,latency=0.5,seed=1,video=120,close=0";
        Platform::overrideNetwork(NetworkReachability::ViaLocalArea);
        runtime = std::make_unique<Runtime>(options, out);
        ok = runtime->start() && runtime->scenario().run("pref set int consent 1\nload 1\nframes 1\nadvance 2 real", "bench").ok;
    }
    ~Game() {
        runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        Platform::overrideNetwork(std::nullopt);
    }
    Engine& engine() { return runtime->engine(); }
    game::AdsManager& ads() { return *game::AdsManager::Instance(); }
    std::string folder;
    std::ostringstream out;
    std::unique_ptr<Runtime> runtime;
    bool ok = false;
};

void AdRequest(benchmark::State& state) {
    Game g(Display::None);
    if (!g.ok) return state.SkipWithError("the game did not start");
    Payee& payee = *g.engine().createObject("Payee").addComponent<Payee>();
    auto* network = kits::ads::AdNetwork::of(g.engine());
    double worst = 0.0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        auto t = Clock::now();
        g.ads().ShowRewardedAds({payee, &Payee::Pay}, "x", game::BannersHandling::SimpleBannerShowAfterAd);
        for (int f = 0; f < kRequestFrames; ++f) {
            g.engine().runFrames(1, kFrame);
            const auto now = Clock::now();
            worst = std::max(worst, std::chrono::duration<double, std::micro>(now - t).count());
            t = now;
        }
        state.PauseTiming();
        if (!network->showing()) {
            state.SkipWithError("the video did not come");
            break;
        }
        // The player leaves the video: nothing paid, the panel comes down.
        g.engine().runFrames(2, kFrame);
        if (!g.runtime->scenario().run("ads tap-close\nads leave\nframes 10", "bench").ok) {
            state.SkipWithError("the video could not be left");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["frames"] = kRequestFrames;
    state.counters["worst_frame_us"] = worst;
}
BENCHMARK(AdRequest)->Unit(benchmark::kMillisecond)->Iterations(30);

void AdIdleMenuFrames(benchmark::State& state) {
    Game g(Display::None);
    if (!g.ok) return state.SkipWithError("the game did not start");
    for (auto _ : state) g.engine().runFrames(kRequestFrames, kFrame);
    state.counters["frames"] = kRequestFrames;
}
BENCHMARK(AdIdleMenuFrames)->Unit(benchmark::kMillisecond)->Iterations(30);

void BannerPlace(benchmark::State& state) {
    Game g(Display::None);
    if (!g.ok) return state.SkipWithError("the game did not start");
    g.ads().ShowSimpleBannerAds();
    g.engine().runFrames(5, kFrame);
    Object* play = g.engine().find("/MenuUI/Main/Safe/PlayButton");
    auto* network = kits::ads::AdNetwork::of(g.engine());
    bool shown = true;
    for (auto _ : state) {
        state.PauseTiming();
        shown = !shown;
        if (play) play->setActive(shown);  // the controls change: the placement is redone
        state.ResumeTiming();
        network->afterLateUpdate();
    }
}
BENCHMARK(BannerPlace)->Unit(benchmark::kMicrosecond);

void frames(benchmark::State& state, bool withAd) {
    Game g(Display::Offscreen);
    if (!g.ok) return state.SkipWithError("the game did not start");
    if (withAd) {
        game::keys::LevelsPlayed.set(1);
        g.ads().ShowInterstital_2_Ads(game::BannersHandling::None);
        g.engine().runFrames(90, kFrame);
        if (!kits::ads::AdNetwork::of(g.engine())->showing()) return state.SkipWithError("no house ad on screen");
    }
    for (auto _ : state) g.engine().runFrames(1, kFrame);
}
void HouseAdFrame(benchmark::State& state) { frames(state, true); }
void MenuFrame(benchmark::State& state) { frames(state, false); }
BENCHMARK(HouseAdFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(MenuFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
