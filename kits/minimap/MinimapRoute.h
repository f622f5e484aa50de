#pragma once
// The route drawn on the minimap from the player to the current destination.
// Where the farm has a road network (waypoints joined by roads) the route
// follows the roads along the shortest way; otherwise it is a straight line.
//
// Scene data:
//   { "type": "MinimapRoute", "player": "/Player/Marker", "roads": "/Farm/Roads" }
// `roads` is an object whose children are the waypoints; each waypoint's
// `MinimapWaypoint` lists the neighbours it has a road to.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class MinimapWaypoint : public Component {
public:
    std::vector<Ref<Object>> links;  // roads to these waypoints (both ways)
    static void reflect(Reflector<MinimapWaypoint>& r);
};

class MinimapRoute : public Component {
public:
    Ref<Object> player;
    Ref<Object> destination;
    Ref<Object> roads;

    void setDestination(const Ref<Object>& point) { destination = point; }

    // The route in world positions, player first and destination last; empty
    // without a player or a destination.
    std::vector<glm::vec3> route() const;
    // The route this network gives between any two points (the same way the
    // player's route is found), for checks of the level data.
    std::vector<glm::vec3> routeBetween(glm::vec3 from, glm::vec3 to) const;

    static void reflect(Reflector<MinimapRoute>& r);

private:
    // The minimap and the autopilot both ask every frame: the route is worked
    // out once per frame and per pair of ends.
    struct Cached {
        uint64_t frame = ~uint64_t{0};
        glm::vec3 from{0.0f}, to{0.0f};
        std::vector<glm::vec3> route;
    };
    mutable Cached cached_;
    struct Network {
        bool built = false;
        const Object* roads = nullptr;  // the road network it was read from
        std::vector<glm::vec3> points;
        std::vector<std::vector<int>> links;
    };
    const Network& network() const;
    mutable Network network_;
};

// Shortest way through a road network (waypoints joined by straight roads)
// from `from` to `to`: the positions to pass, start and end included. The
// route joins the roads at the nearest point on any road and leaves them at
// the road point nearest the destination; it goes straight across when there
// are no roads, no connection, or when getting onto the roads and off again
// costs more than the direct way.
std::vector<glm::vec3> shortestRoute(const std::vector<glm::vec3>& points,
                                     const std::vector<std::vector<int>>& links, glm::vec3 from, glm::vec3 to);

}  // namespace furrow
