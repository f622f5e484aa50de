// The minimap route: shortest way along the farm roads, straight line otherwise.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "kits/minimap/MinimapRoute.h"

using namespace furrow;

namespace {

// A square of roads:  0 (0,0) — 1 (100,0)
//                     |          |
//                     3 (0,100)— 2 (100,100)   and a lone waypoint 4 far away.
const std::vector<glm::vec3> kPoints{{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}, {500, 0, 500}};
// Entry i lists the neighbours of kPoints[i], so both lists must have the same length. Every road
// is entered from both ends, and the empty last entry leaves waypoint 4 out of reach.
const std::vector<std::vector<int>> kLinks{{1, 3}, {0, 2}, {1, 3}, {0, 2}, {}};

// A path starts at the player and ends at the destination, with the points where it joins and
// leaves the roads between them. In the third case the way by corner 3 is 90 + 100 + 100 = 290 m,
// against 310 m by corners 0 and 1. In the last, the straight line is about 6.7 m and the way by
// the road 3 + 6 = 9 m, so the road is left out.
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
        {"a few steps away, off the road", {3, 0, 8}, {0, 0, 14}, {{3, 0, 8}, {0, 0, 14}}},
    };
    for (const Case& c : cases) {
        auto path = shortestRoute(kPoints, kLinks, c.from, c.to);
        // Has to stop the test on a wrong size, as the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(path.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < path.size(); ++i) EXPECT_EQ(path[i], c.expected[i]) << c.name << " point " << i;
    }
    EXPECT_EQ(shortestRoute({}, {}, {1, 0, 1}, {9, 0, 9}).size(), 2u) << "no roads: a straight line";
}

// Two roads 10 m apart, joined only at their west ends: a destination between
// them is reached from the road the player is on, not round the loop from
// the road it is nearest (which would be 170 m instead of 6).
TEST(MinimapRoute, TakesTheShortWayToADestinationBetweenTwoRoads) {
    // The south road is 0-1 and the north road 3-2, with 0-3 joining them in the west. At z 4.5
    // the destination is a little nearer to the south road, 4.5 m against 5.5 m.
    const std::vector<glm::vec3> points{{0, 0, 0}, {100, 0, 0}, {100, 0, 10}, {0, 0, 10}};
    const std::vector<std::vector<int>> links{{1, 3}, {0}, {3}, {0, 2}};
    // Adds up the legs between neighbouring points; a path of fewer than two points has length
    // zero.
    auto length = [](const std::vector<glm::vec3>& path) {
        float total = 0.0f;
        for (size_t i = 1; i < path.size(); ++i) total += glm::distance(path[i - 1], path[i]);
        return total;
    };
    const auto fromNorth = shortestRoute(points, links, {80, 0, 10.5f}, {80, 0, 4.5f});
    EXPECT_LT(length(fromNorth), 7.0f) << "straight off the road the player is on";
    // Half a metre on to the road, 60 m along it and 4.5 m off it make 65 m, just under the limit.
    const auto fromSouth = shortestRoute(points, links, {20, 0, -0.5f}, {80, 0, 4.5f});
    EXPECT_LT(length(fromSouth), 66.0f) << "along the nearest road when the player is on it";
    EXPECT_EQ(fromSouth.back(), glm::vec3(80, 0, 4.5f));
}

// The way through the roads is worked out when the destination moves or the
// player joins the roads elsewhere, not every frame.
TEST(MinimapRoute, WorksTheWayOutOnlyWhenTheDestinationOrTheJoiningRoadChanges) {
    Engine engine;
    Object& roads = engine.createObject("Roads");
    std::vector<Object*> nodes;
    for (size_t i = 0; i < 4; ++i) {
        Object& n = engine.createObject("P" + std::to_string(i), &roads);
        n.transform().setPosition(kPoints[i]);
        n.addComponent<MinimapWaypoint>();
        nodes.push_back(&n);
    }
    // A second loop, because a link needs its target to exist already. The remainder closes the
    // ring: P3 links back to P0.
    for (size_t i = 0; i < 4; ++i) nodes[i]->getComponent<MinimapWaypoint>()->links.emplace_back(nodes[(i + 1) % 4]);
    Object& player = engine.createObject("Player");
    Object& target = engine.createObject("Target");
    target.transform().setPosition({100, 0, 105});
    auto* route = engine.createObject("Minimap").addComponent<MinimapRoute>();
    route->player = Ref<Object>(&player);
    route->roads = Ref<Object>(&roads);
    route->setDestination(Ref<Object>(&target));

    // Along the south road towards its east corner: one search for the whole drive.
    for (int step = 0; step < 60; ++step) {
        // The player goes from x 20 to 79 and stays beside the same road, so the ends of the route
        // move every frame while the way through the roads stays the same.
        player.transform().setPosition({20.0f + step, 0, -1});
        engine.runFrames(1);
        const std::vector<glm::vec3>& path = route->route();
        // Guards path[1] below: the start, the joining point and the destination are the least
        // there can be here.
        ASSERT_GE(path.size(), 3u);
        EXPECT_EQ(path.front(), player.transform().position()) << "the route starts at the player";
        EXPECT_LT(glm::distance(path[1], glm::vec3(20.0f + step, 0, 0)), 1e-3f) << "and joins the road beside the player";
        EXPECT_EQ(path.back(), target.transform().position());
        EXPECT_TRUE(route->joinsRoads()) << "a metre off the road, the second point is where it gets on";
    }
    EXPECT_EQ(route->searches(), 1u);
    route->route();
    EXPECT_EQ(route->searches(), 1u) << "asked again in the same frame";

    // Now the nearest road is the east one instead of the south one, which costs the second
    // search. Standing on the road, the player needs no joining point, so the second point is
    // already the corner.
    player.transform().setPosition({100, 0, 40});  // on the east road itself
    engine.runFrames(1);
    EXPECT_EQ(route->route()[1], kPoints[2]) << "straight on to the corner";
    EXPECT_FALSE(route->joinsRoads());
    EXPECT_EQ(route->searches(), 2u);
    // The player stays where it was, so the third search comes from the destination alone.
    target.transform().setPosition({-5, 0, 100});
    engine.runFrames(1);
    route->route();
    EXPECT_EQ(route->searches(), 3u) << "a moved destination";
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
    for (size_t i = 0; i < 4; ++i) nodes[i]->getComponent<MinimapWaypoint>()->links.emplace_back(nodes[(i + 1) % 4]);
    Object& player = engine.createObject("Player");
    player.transform().setPosition({0, 0, -5});
    Object& target = engine.createObject("Target");
    target.transform().setPosition({100, 0, 105});
    auto* route = engine.createObject("Minimap").addComponent<MinimapRoute>();
    // Asking before anything is set is allowed and gives an empty route.
    EXPECT_TRUE(route->route().empty()) << "no player, no destination";
    route->player = Ref<Object>(&player);
    route->roads = Ref<Object>(&roads);
    route->setDestination(Ref<Object>(&target));
    // The player, P0, one corner, P2 and the target make five. By P1 or by P3 the way is 200 m, so
    // the count holds for either.
    EXPECT_EQ(route->route().size(), 5u);
    target.transform().setPosition({60, 0, -1});
    // No frame has run since the move, so the destination is compared on the call itself. The four
    // points are the player, P0, (60, 0, 0) and the target.
    EXPECT_EQ(route->route().size(), 4u) << "the route follows a moved destination";
    engine.destroy(target);
    // The destination is looked up after a frame has run, and by then the Ref to the destroyed
    // object reads as empty.
    engine.runFrames(1);
    EXPECT_TRUE(route->route().empty()) << "a destroyed destination reads as none";
}

}  // namespace
