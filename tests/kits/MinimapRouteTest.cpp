// The minimap route: shortest way along the farm roads, straight line otherwise.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "kits/minimap/MinimapRoute.h"

using namespace furrow;

namespace {

// A square of roads:  0 (0,0) — 1 (100,0)
//                     |          |
//                     3 (0,100)— 2 (100,100)   and a lone waypoint 4 far away.
const std::vector<glm::vec3> kPoints{{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}, {500, 0, 500}};
// Entry i lists the neighbours of kPoints[i]. Roads are entered from both ends, and the empty last
// entry cuts waypoint 4 off.
const std::vector<std::vector<int>> kLinks{{1, 3}, {0, 2}, {1, 3}, {0, 2}, {}};

// Expected paths drop from the start onto the nearest road and leave it at the point nearest the
// end. Round the corner, going by waypoint 1 costs 90 + 90 = 180 along the roads against 220 by 3
// and 2, and the end already lies on a road, so it is not repeated.
TEST(MinimapRoute, FollowsTheShortestWayAlongRoads) {
    struct Case {
        const char* name;
        glm::vec3 from, to;
        std::vector<glm::vec3> expected;
    } cases[] = {
        {"along one road", {20, 0, -3}, {80, 0, 2}, {{20, 0, -3}, {20, 0, 0}, {80, 0, 0}, {80, 0, 2}}},
        {"round the corner", {10, 0, -5}, {100, 0, 90}, {{10, 0, -5}, {10, 0, 0}, {100, 0, 0}, {100, 0, 90}}},
        {"off the roads at the end", {0, 0, 10}, {200, 0, 100}, {{0, 0, 10}, {0, 0, 100}, {100, 0, 100}, {200, 0, 100}}},
        {"destination right there", {40, 0, 48}, {60, 0, 52}, {{40, 0, 48}, {60, 0, 52}}},
    };
    for (const Case& c : cases) {
        auto path = shortestRoute(kPoints, kLinks, c.from, c.to);
        // Stops here on a length mismatch, because the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(path.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < path.size(); ++i) EXPECT_EQ(path[i], c.expected[i]) << c.name << " point " << i;
    }
    EXPECT_EQ(shortestRoute({}, {}, {1, 0, 1}, {9, 0, 9}).size(), 2u) << "no roads: a straight line";
}

TEST(MinimapRoute, ReadsWaypointsFromTheSceneAndFollowsTheDestination) {
    Engine engine;
    Object& roads = engine.createObject("Roads");
    std::vector<Object*> nodes;
    for (size_t i = 0; i < 4; ++i) {
        Object& n = engine.createObject("P" + std::to_string(i), &roads);
        n.transform().setPosition(kPoints[i]);
        n.addComponent<MinimapWaypoint>();
        nodes.push_back(&n);
    }
    // Needs all four nodes to exist, since each links to the next and the last back to the first.
    for (size_t i = 0; i < 4; ++i) nodes[i]->getComponent<MinimapWaypoint>()->links.emplace_back(nodes[(i + 1) % 4]);
    Object& player = engine.createObject("Player");
    player.transform().setPosition({0, 0, -5});
    Object& target = engine.createObject("Target");
    target.transform().setPosition({100, 0, 105});
    auto* route = engine.createObject("Minimap").addComponent<MinimapRoute>();
    EXPECT_TRUE(route->route().empty()) << "no player, no destination";
    route->player = Ref<Object>(&player);
    route->roads = Ref<Object>(&roads);
    route->setDestination(Ref<Object>(&target));
    // Player, (0,0,0), one corner, (100,0,100), target: both ways round are 200 long, so the count
    // is five whichever is taken.
    EXPECT_EQ(route->route().size(), 5u);
    // Moved without another setDestination; the route now leaves the first road at (60,0,0), with
    // no corner between.
    target.transform().setPosition({60, 0, -1});
    EXPECT_EQ(route->route().size(), 4u) << "the route follows a moved destination";
    engine.destroy(target);
    engine.runFrames(1);
    EXPECT_TRUE(route->route().empty()) << "a destroyed destination reads as none";
}

}  // namespace
