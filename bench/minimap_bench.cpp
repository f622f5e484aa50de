// Cost of the minimap route while a player drives: the farm's road network
// (a 5 x 5 grid of crossings, 70 m apart), the player moving a metre a frame
// along a road towards a destination on the far side. RouteWhileDriving is
// what the game pays each frame (the way through the roads is kept while the
// player joins the same road); RouteWorkedOutAfresh is the same question
// answered from nothing every time, as it was before.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "kits/minimap/MinimapRoute.h"

using namespace furrow;

namespace {

constexpr int kGrid = 5;
constexpr float kSpacing = 70.0f;

struct Farm {
    Engine engine;
    Object* player = nullptr;
    MinimapRoute* route = nullptr;

    Farm() {
        Object& roads = engine.createObject("Roads");
        std::vector<Object*> nodes;
        for (int z = 0; z < kGrid; ++z)
            for (int x = 0; x < kGrid; ++x) {
                Object& n = engine.createObject("W", &roads);
                n.transform().setPosition({x * kSpacing, 0.0f, z * kSpacing});
                n.addComponent<MinimapWaypoint>();
                nodes.push_back(&n);
            }
        for (int z = 0; z < kGrid; ++z)
            for (int x = 0; x < kGrid; ++x) {
                auto* w = nodes[static_cast<size_t>(z * kGrid + x)]->getComponent<MinimapWaypoint>();
                if (x + 1 < kGrid) w->links.emplace_back(nodes[static_cast<size_t>(z * kGrid + x + 1)]);
                if (z + 1 < kGrid) w->links.emplace_back(nodes[static_cast<size_t>((z + 1) * kGrid + x)]);
            }
        player = &engine.createObject("Player");
        Object& target = engine.createObject("Target");
        target.transform().setPosition({(kGrid - 1) * kSpacing + 6.0f, 0.0f, (kGrid - 1) * kSpacing - 20.0f});
        route = engine.createObject("Minimap").addComponent<MinimapRoute>();
        route->player = Ref<Object>(player);
        route->roads = Ref<Object>(&roads);
        route->setDestination(Ref<Object>(&target));
    }
    // The player a metre further along the first road each frame, back at its start after one road.
    void drive(int step) {
        player->transform().setPosition({static_cast<float>(step % 70), 0.0f, 1.0f});
        engine.runFrames(1);
    }
};

void RouteWhileDriving(benchmark::State& state) {
    Farm farm;
    int step = 0;
    for (auto _ : state) {
        farm.drive(step++);
        benchmark::DoNotOptimize(farm.route->route().size());
    }
    state.counters["searches"] = static_cast<double>(farm.route->searches());
}
BENCHMARK(RouteWhileDriving)->Unit(benchmark::kMicrosecond);

void RouteWorkedOutAfresh(benchmark::State& state) {
    Farm farm;
    int step = 0;
    for (auto _ : state) {
        farm.drive(step++);
        benchmark::DoNotOptimize(
            farm.route->routeBetween(farm.player->transform().position(), farm.route->destination->transform().position()).size());
    }
}
BENCHMARK(RouteWorkedOutAfresh)->Unit(benchmark::kMicrosecond);

}  // namespace
