/*
 * Times one engineVersion() call per iteration, keeping its result alive.
 */
#include <benchmark/benchmark.h>
namespace furrow { const char* engineVersion(); }
static void BM_Nothing(benchmark::State& s) { for (auto _ : s) benchmark::DoNotOptimize(furrow::engineVersion()); }
BENCHMARK(BM_Nothing);
