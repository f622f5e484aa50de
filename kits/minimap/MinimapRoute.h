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

// A road network in world positions: waypoints and, for each, the waypoints
// it has a road to (both ways).
struct RoadNetwork {
    std::vector<glm::vec3> points;
    std::vector<std::vector<int>> links;
};

// Everything the network knows about the way to one destination, worked out
// once for it: from every waypoint, how far it is to the destination along
// the roads, the next waypoint on that way, and the road it leaves the
// network by. The destination leaves the roads from its nearest road, or
// from another road about as near when that makes the way shorter (a
// destination by a crossing is reached from whichever road comes first).
struct RoadsTo {
    struct Exit {
        int a = -1, b = -1;  // the road
        glm::vec3 at{0.0f};  // where the way leaves it
        float offRoad = 0.0f;  // metres from there to the destination
    };
    glm::vec3 destination{0.0f};
    float roadGap = 0.0f;  // metres from the destination to its nearest road
    std::vector<Exit> exits;
    std::vector<float> distance;  // per waypoint; infinite when unconnected
    std::vector<int> next;        // per waypoint; -1 at the waypoint that leaves by `exit`
    std::vector<int> exit;        // per waypoint: the entry of `exits` it leaves by, at the end of its way

    static RoadsTo find(const RoadNetwork& net, glm::vec3 destination);
};

class MinimapRoute : public Component {
public:
    Ref<Object> player;
    Ref<Object> destination;
    Ref<Object> roads;

    void setDestination(const Ref<Object>& point) { destination = point; }

    // The route in world positions, player first and destination last; empty
    // without a player or a destination. The way through the roads is worked
    // out again only when the destination moves or the player joins the
    // roads elsewhere (another road, or the other way along it); in between
    // only the player's end moves.
    const std::vector<glm::vec3>& route() const;
    // The route this network gives between any two points (the same way the
    // player's route is found), for checks of the level data.
    std::vector<glm::vec3> routeBetween(glm::vec3 from, glm::vec3 to) const;
    // True when the route's second point is where it gets onto the roads
    // from off them (as of the last route()).
    bool joinsRoads() const { return cached_.valid && cached_.joins; }
    // How often the way through the roads has been worked out, for tests and
    // the performance figures.
    uint64_t searches() const { return searches_; }

    static void reflect(Reflector<MinimapRoute>& r);

private:
    const RoadNetwork& network() const;

    // The player's route as last worked out. The road part (`roadPart`, from
    // the waypoint the player joins to the destination) is kept while the
    // player joins the same road towards the same waypoint; the two ends are
    // redone whenever asked in a new frame.
    struct Cached {
        bool valid = false;
        uint64_t frame = ~uint64_t{0};
        glm::vec3 from{0.0f}, to{0.0f};
        int joinA = -1, joinB = -1;           // the road joined
        int choiceKind = -1, choiceIndex = -1;  // how the way goes on from there
        std::vector<glm::vec3> roadPart;
        std::vector<glm::vec3> route;
        bool joins = false;  // route[1] is where the player gets onto the roads
    };
    mutable Cached cached_;
    mutable RoadsTo roadsTo_;
    mutable bool roadsToValid_ = false;
    mutable uint64_t searches_ = 0;

    struct Network {
        bool built = false;
        const Object* roads = nullptr;  // the road network it was read from
        RoadNetwork net;
    };
    mutable Network network_;
};

// Shortest way through a road network (waypoints joined by straight roads)
// from `from` to `to`: the positions to pass, start and end included. The
// route joins the roads at the nearest point on any road and leaves them
// towards the destination (see RoadsTo); it goes straight across when there
// are no roads, no connection, when getting onto the roads and off again
// costs more than the direct way, or when the destination is a few steps
// (12 m) away.
std::vector<glm::vec3> shortestRoute(const std::vector<glm::vec3>& points,
                                     const std::vector<std::vector<int>>& links, glm::vec3 from, glm::vec3 to);

}  // namespace furrow
