// Cost of the engine's per-frame work: components updated each frame, many
// running sequences, and settings store reads and writes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/settings/SettingsStore.h"

using namespace furrow;

namespace {

class Spinner : public Component {
public:
    float angle = 0;
    void onUpdate() override {
        // Turns at 90 degrees per second of frame time, so a frame of 1/60 s adds 1.5 degrees. The
        // angle is accumulated and never wrapped.
        angle += engine().clock().frameTime() * 90.0f;
        object().transform().setLocalEulerAngles({0, angle, 0});
    }
};

// Overrides nothing; it also serves as the host that sequences are started on.
class Idle : public Component {};

void FrameWithUpdatingComponents(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        Object& o = engine.createObject("Spinner");
        o.addComponent<Spinner>();
        o.addComponent<Idle>();  // a component with no per-frame work costs nothing per frame
    }
    // One frame runs before timing starts, so first-frame work stays out of the measured loop.
    engine.runFrames(1);
    for (auto _ : state) engine.frame(1.0 / 60.0);
    // Items are objects, not frames: with 1000 objects each iteration counts 1000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithUpdatingComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Ticker : public Component {
public:
    int ticks = 0;
    void onUpdate() override { ++ticks; }
};

// The engine's own cost per frame: components whose update does almost nothing.
void FrameWithTrivialComponents(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) engine.createObject("Ticker").addComponent<Ticker>();
    engine.runFrames(1);
    for (auto _ : state) engine.frame(1.0 / 60.0);
}
BENCHMARK(FrameWithTrivialComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Never finishes by itself. The counter belongs to the caller and must outlive every frame in
// which the sequence can resume.
Sequence waitForever(int* ticks) {
    for (;;) {
        // At 1/60 s per frame a 0.5 s wait spans about 30 frames, so in most frames a sequence is
        // just waiting.
        co_await wait(0.5f);
        ++*ticks;
    }
}

void FrameWithRunningSequences(benchmark::State& state) {
    Engine engine;
    Object& host = engine.createObject("Host");
    Component* c = host.addComponent<Idle>();
    int ticks = 0;
    // All sequences hang on one component and share one counter. They start together, so their
    // waits also run out together.
    for (int i = 0; i < state.range(0); ++i) c->startSequence(waitForever(&ticks));
    for (auto _ : state) engine.frame(1.0 / 60.0);
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(FrameWithRunningSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

std::filesystem::path benchStoreFile() {
    auto dir = std::filesystem::temp_directory_path() / "furrow-bench";
    std::filesystem::create_directories(dir);
    auto file = dir / "settings.db";
    // Deleting the previous run's file makes each store start empty. Removing a file that does not
    // exist is not an error.
    std::filesystem::remove(file);
    return file;
}

void SettingsWrite(benchmark::State& state) {
    SettingsStore store(benchStoreFile());
    int i = 0;
    // The value rises each time, so no write repeats the one before it.
    for (auto _ : state) store.setInt("TotalCoins", ++i);
}
BENCHMARK(SettingsWrite)->Unit(benchmark::kMicrosecond);

void SettingsRead(benchmark::State& state) {
    SettingsStore store(benchStoreFile());
    // Keys Level0 to Level199 are written before timing, so the read below looks up a key that
    // exists.
    for (int i = 0; i < 200; ++i) store.setInt("Level" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("Level150"));
}
BENCHMARK(SettingsRead);

}  // namespace
