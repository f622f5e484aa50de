// How long the synthesized stock sounds take to build: the whole set (what a
// cold start pays, on the warm-up thread) and each clip on its own.
#include <benchmark/benchmark.h>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/synth/StockClips.h"

namespace {

void BM_BuildAllStockClips(benchmark::State& state) {
    double seconds = 0.0;
    for (auto _ : state) {
        furrow::ClipLibrary library;
        furrow::synth::addStockClips(library);
        library.warmUp();
        seconds = 0.0;
        for (const auto& name : library.names()) seconds += library.get(name)->length();
        benchmark::DoNotOptimize(seconds);
    }
    state.counters["audio_seconds"] = seconds;
}
BENCHMARK(BM_BuildAllStockClips)->Unit(benchmark::kMillisecond);

void BM_BuildStockClip(benchmark::State& state, const std::string& name) {
    for (auto _ : state) benchmark::DoNotOptimize(furrow::synth::buildStockClip(name));
}

const bool registered = [] {
    for (const auto& clip : furrow::synth::stockClips())
        benchmark::RegisterBenchmark(("BM_BuildStockClip/" + clip.name).c_str(), BM_BuildStockClip, clip.name)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
