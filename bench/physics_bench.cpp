// One physics step of a busy level: four tractors driving circles over a
// hilly field of 129 x 129 samples, through sixty task volumes.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicle/VehicleController.h"

namespace {

using namespace furrow;

// The constructor builds the whole scene and runs it in, so a benchmark only has to step it.
struct BusyLevel {
    BusyLevel() : physics(PhysicsSystem::install(engine)) {
        Object& field = engine.createObject("Field");
        auto* terrain = field.addComponent<TerrainCollider>();
        const int n = 129;
        // Heights are stored row by row: row 2, column 5 is at 2 * 129 + 5 = 263. Sine times
        // cosine keeps them within 0.6 of zero.
        std::vector<float> h(static_cast<size_t>(n) * n);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) h[r * n + c] = 0.6f * std::sin(c * 0.11f) * std::cos(r * 0.07f);
        terrain->setHeights(n, n, 2.0f, h);
        for (int i = 0; i < 60; ++i) {
            Object& v = engine.createObject("Volume");
            // Every third volume, from 0 to 57, is LoadCrop (20 in all); the other 40 are MudArea.
            v.setTag(i % 3 ? "MudArea" : "LoadCrop");
            // Ten columns 12 apart in x and six rows 12 apart in z. Volume 37 has column 7 and row
            // 3, giving x = 30, z = 6.
            v.transform().setPosition({(i % 10) * 12.0f - 54.0f, 1.0f, (i / 10) * 12.0f - 30.0f});
            auto* box = v.addComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = {6, 3, 6};
        }
        for (int i = 0; i < 4; ++i) {
            Object& t = engine.createObject("Tractor");
            t.setTag("Tractor");
            t.transform().setPosition({i * 20.0f - 30.0f, 1.0f, 0.0f});
            auto* rb = t.addComponent<Rigidbody>();
            rb->mass = 1350.0f;
            rb->drag = 0.01f;
            auto* box = t.addComponent<BoxCollider>();
            box->center = {0, 1.2f, 0.2f};
            box->size = {1.8f, 1.2f, 3.6f};
            // The trigger is a child of the tractor, so its position is relative to it and it
            // moves along.
            Object& back = engine.createObject("BackCol", &t);
            back.setTag("BackCol");
            back.transform().setLocalPosition({0, 1, -2.5f});
            auto* hitch = back.addComponent<BoxCollider>();
            hitch->isTrigger = true;
            hitch->size = {1, 1, 1};
            auto* vc = t.addComponent<VehicleController>();
            // Each controller must use the input set on it here, because the last value alternates
            // in sign between tractors.
            vc->useSharedInput = false;
            vc->setInput({1.0f, 0.0f, i % 2 ? 0.5f : -0.5f});
            tractors.emplace_back(vc);
        }
        for (int i = 0; i < 100; ++i) engine.frame(Clock::kFixedStep);  // settled and rolling
    }
    // Must stay declared before physics, which is initialised from it.
    Engine engine;
    PhysicsSystem& physics;
    std::vector<Ref<VehicleController>> tractors;
};

void BM_PhysicsStepBusyLevel(benchmark::State& state) {
    BusyLevel level;
    for (auto _ : state) {
        // The loop steps physics directly instead of calling engine.frame, so the controllers are
        // updated by hand, ahead of the step that uses their work.
        for (auto& t : level.tractors) t->onFixedUpdate();
        level.physics.fixedStep(Clock::kFixedStep);
    }
    // Both counters are fixed numbers; change them together with the loops in BusyLevel.
    state.counters["tractors"] = 4;
    state.counters["volumes"] = 60;
}
BENCHMARK(BM_PhysicsStepBusyLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
