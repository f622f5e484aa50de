#include "kits/minimap/MinimapRoute.h"

#include <algorithm>
#include <limits>
#include <queue>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace furrow {

void MinimapWaypoint::reflect(Reflector<MinimapWaypoint>& r) { r.field("links", &MinimapWaypoint::links); }

void MinimapRoute::reflect(Reflector<MinimapRoute>& r) {
    r.field("player", &MinimapRoute::player).field("destination", &MinimapRoute::destination).field("roads", &MinimapRoute::roads);
}

namespace {
constexpr float kInfinite = std::numeric_limits<float>::max();
// A destination leaves the roads from any road this much farther from it than
// its nearest one, when that way is shorter.
constexpr float kExitSlack = 8.0f;
// Nearer than this the way is straight across, roads or not (a farmer a few
// steps from the tractor walks to it, not to the road and along it).
constexpr float kNearby = 12.0f;

// Distance on the ground: the minimap is flat.
float flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

// The point of the road a-b nearest p (on the ground).
glm::vec3 nearestOn(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
    const glm::vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + (b - a) * t;
}

// Calls f(u, v) once for every road of the network.
template <class F>
void forEachRoad(const RoadNetwork& net, F&& f) {
    for (size_t u = 0; u < net.links.size() && u < net.points.size(); ++u)
        for (int v : net.links[u])
            if (v >= 0 && static_cast<size_t>(v) < net.points.size() && static_cast<size_t>(v) > u) f(static_cast<int>(u), v);
}

// Where a point joins the road network: its nearest point on any road.
struct Join {
    int a = -1, b = -1;  // the road, -1 when there are none
    glm::vec3 at{0.0f};
    float distance = kInfinite;
};

Join nearestRoad(const RoadNetwork& net, glm::vec3 p) {
    Join best;
    forEachRoad(net, [&](int u, int v) {
        const glm::vec3 at = nearestOn(net.points[static_cast<size_t>(u)], net.points[static_cast<size_t>(v)], p);
        if (const float d = flat(at, p); d < best.distance) best = Join{u, v, at, d};
    });
    return best;
}

bool sameRoad(int a, int b, int c, int d) { return (a == c && b == d) || (a == d && b == c); }

// How the way goes on from where the player joins the roads: straight across
// the fields, by a waypoint, or along the joined road to one of the exits.
struct Choice {
    enum class Kind { Straight, Via, Along } kind = Kind::Straight;
    int index = -1;  // the waypoint (Via) or the exit (Along)
    bool operator==(const Choice&) const = default;
};

Choice choose(const RoadNetwork& net, const RoadsTo& roads, const Join& join, glm::vec3 from) {
    if (join.a < 0 || roads.exits.empty()) return {};
    // Getting onto the roads and off again costs more than going straight
    // there, or the destination is only a few steps away.
    const float straight = flat(from, roads.destination);
    if (straight <= join.distance + roads.roadGap || straight <= kNearby) return {};
    Choice best;
    float cost = kInfinite;
    for (int via : {join.a, join.b}) {
        const float d = roads.distance[static_cast<size_t>(via)];
        if (d == kInfinite) continue;
        if (const float c = flat(join.at, net.points[static_cast<size_t>(via)]) + d; c < cost) {
            cost = c;
            best = {Choice::Kind::Via, via};
        }
    }
    for (size_t k = 0; k < roads.exits.size(); ++k) {
        const RoadsTo::Exit& e = roads.exits[k];
        if (!sameRoad(e.a, e.b, join.a, join.b)) continue;
        if (const float c = flat(join.at, e.at) + e.offRoad; c < cost) {
            cost = c;
            best = {Choice::Kind::Along, static_cast<int>(k)};
        }
    }
    return best;
}

// The way from the choice on to the destination, destination included.
// Into `part`, whose room is reused: a route rebuilt at every junction the
// player passes allocates nothing once it has been as long.
void roadPart(const RoadNetwork& net, const RoadsTo& roads, const Choice& c, std::vector<glm::vec3>& part) {
    part.clear();
    int exit = c.index;
    if (c.kind == Choice::Kind::Via) {
        int at = c.index;
        part.push_back(net.points[static_cast<size_t>(at)]);
        while (roads.next[static_cast<size_t>(at)] >= 0) {
            at = roads.next[static_cast<size_t>(at)];
            part.push_back(net.points[static_cast<size_t>(at)]);
        }
        exit = roads.exit[static_cast<size_t>(at)];
    }
    if (c.kind != Choice::Kind::Straight) part.push_back(roads.exits[static_cast<size_t>(exit)].at);
    part.push_back(roads.destination);
}

// The whole route: the player, where the player joins the roads, the road
// part; points that fall on the one before add nothing. True when the second
// point is where the player joins the roads (the player is off them).
bool assemble(glm::vec3 from, const Join& join, const Choice& c, const std::vector<glm::vec3>& part, std::vector<glm::vec3>& out) {
    out.clear();
    auto add = [&](glm::vec3 p) {
        if (out.empty() || flat(out.back(), p) > 1e-3f) out.push_back(p);
    };
    add(from);
    if (c.kind != Choice::Kind::Straight) add(join.at);
    const bool joins = out.size() == 2;
    for (glm::vec3 p : part) add(p);
    if (out.size() == 1) out.push_back(part.back());  // player on the destination: still a route of two ends
    return joins;
}

std::vector<glm::vec3> routeThrough(const RoadNetwork& net, const RoadsTo& roads, glm::vec3 from) {
    const Join join = nearestRoad(net, from);
    const Choice c = choose(net, roads, join, from);
    std::vector<glm::vec3> out;
    std::vector<glm::vec3> part;
    roadPart(net, roads, c, part);
    assemble(from, join, c, part, out);
    return out;
}
}  // namespace

RoadsTo RoadsTo::find(const RoadNetwork& net, glm::vec3 destination) {
    RoadsTo t;
    t.destination = destination;
    const size_t n = net.points.size();
    t.distance.assign(n, kInfinite);
    t.next.assign(n, -1);
    t.exit.assign(n, -1);
    const Join nearest = nearestRoad(net, destination);
    t.roadGap = nearest.distance;
    if (nearest.a < 0) return t;
    forEachRoad(net, [&](int u, int v) {
        const glm::vec3 at = nearestOn(net.points[static_cast<size_t>(u)], net.points[static_cast<size_t>(v)], destination);
        if (const float d = flat(at, destination); d <= nearest.distance + kExitSlack) t.exits.push_back(Exit{u, v, at, d});
    });

    // Dijkstra outwards from the exits over the waypoints.
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    for (size_t k = 0; k < t.exits.size(); ++k)
        for (int w : {t.exits[k].a, t.exits[k].b}) {
            const float c = flat(net.points[static_cast<size_t>(w)], t.exits[k].at) + t.exits[k].offRoad;
            if (c < t.distance[static_cast<size_t>(w)]) {
                t.distance[static_cast<size_t>(w)] = c;
                t.exit[static_cast<size_t>(w)] = static_cast<int>(k);
                open.push({c, w});
            }
        }
    while (!open.empty()) {
        const auto [d, u] = open.top();
        open.pop();
        if (d > t.distance[static_cast<size_t>(u)]) continue;
        for (int v : net.links[static_cast<size_t>(u)]) {
            if (v < 0 || static_cast<size_t>(v) >= n) continue;
            const float nd = d + flat(net.points[static_cast<size_t>(u)], net.points[static_cast<size_t>(v)]);
            if (nd >= t.distance[static_cast<size_t>(v)]) continue;
            t.distance[static_cast<size_t>(v)] = nd;
            t.next[static_cast<size_t>(v)] = u;
            t.exit[static_cast<size_t>(v)] = t.exit[static_cast<size_t>(u)];
            open.push({nd, v});
        }
    }
    return t;
}

std::vector<glm::vec3> shortestRoute(const std::vector<glm::vec3>& points, const std::vector<std::vector<int>>& links,
                                     glm::vec3 from, glm::vec3 to) {
    RoadNetwork net{points, links};
    net.links.resize(points.size());
    return routeThrough(net, RoadsTo::find(net, to), from);
}

const std::vector<glm::vec3>& MinimapRoute::route() const {
    static const std::vector<glm::vec3> kNone;
    if (!player || !destination) {
        cached_.valid = false;
        return kNone;
    }
    const glm::vec3 from = player->transform().position(), to = destination->transform().position();
    const uint64_t frame = engine().clock().frameCount();
    if (cached_.valid && cached_.frame == frame && cached_.from == from && cached_.to == to) return cached_.route;

    const RoadNetwork& net = network();
    const bool moved = !roadsToValid_ || roadsTo_.destination != to;
    if (moved) {
        roadsTo_ = RoadsTo::find(net, to);
        roadsToValid_ = true;
    }
    const Join join = nearestRoad(net, from);
    const Choice c = choose(net, roadsTo_, join, from);
    const bool rejoined = !cached_.valid || join.a != cached_.joinA || join.b != cached_.joinB ||
                          static_cast<int>(c.kind) != cached_.choiceKind || c.index != cached_.choiceIndex;
    if (moved || rejoined) {
        roadPart(net, roadsTo_, c, cached_.roadPart);
        ++searches_;
    }
    cached_.valid = true;
    cached_.frame = frame;
    cached_.from = from;
    cached_.to = to;
    cached_.joinA = join.a;
    cached_.joinB = join.b;
    cached_.choiceKind = static_cast<int>(c.kind);
    cached_.choiceIndex = c.index;
    cached_.joins = assemble(from, join, c, cached_.roadPart, cached_.route);
    return cached_.route;
}

std::vector<glm::vec3> MinimapRoute::routeBetween(glm::vec3 from, glm::vec3 to) const {
    const RoadNetwork& net = network();
    return routeThrough(net, RoadsTo::find(net, to), from);
}

// The farm's roads do not move: the network is read from its waypoints once.
const RoadNetwork& MinimapRoute::network() const {
    if (network_.built && network_.roads == roads.get()) return network_.net;
    network_ = Network{};
    network_.built = true;
    network_.roads = roads.get();
    roadsToValid_ = false;
    cached_.valid = false;
    std::vector<glm::vec3>& points = network_.net.points;
    std::vector<std::vector<int>>& links = network_.net.links;
    if (roads) {
        std::vector<Object*> nodes;
        for (const auto& c : roads->children())
            if (c->getComponent<MinimapWaypoint>()) nodes.push_back(c.get());
        points.reserve(nodes.size());
        links.resize(nodes.size());
        for (Object* o : nodes) points.push_back(o->transform().position());
        for (size_t i = 0; i < nodes.size(); ++i)
            for (const auto& l : nodes[i]->getComponent<MinimapWaypoint>()->links) {
                auto it = std::find(nodes.begin(), nodes.end(), l.get());
                if (it == nodes.end()) continue;
                int j = static_cast<int>(it - nodes.begin());
                links[i].push_back(j);
                links[static_cast<size_t>(j)].push_back(static_cast<int>(i));
            }
    }
    return network_.net;
}

}  // namespace furrow
