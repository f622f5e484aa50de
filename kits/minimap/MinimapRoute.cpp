/*
 * Works out the line from player to destination over a graph of roads. route() reads both
 * positions and answers from its cache, or goes through routeBetween() to shortestRoute() with the
 * graph that network() builds from the waypoint objects. shortestRoute() projects both ends onto
 * their nearest roads, adds those two points to the graph and searches between them. Lengths are
 * measured on x and z, so heights are carried into the result without affecting the choice. The
 * cache and the network are mutable members, so these const calls write to them.
 */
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
// Distance on the ground: the minimap is flat.
float flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

}  // namespace

namespace {
struct Entry {
    int a = -1, b = -1;  // the road (edge) joined, -1 when there are none
    glm::vec3 at{0.0f};  // the nearest point on it
    float distance = 0.0f;
};

// Where a point joins the road network: its nearest point on any road.
Entry nearestRoad(const std::vector<glm::vec3>& points, const std::vector<std::vector<int>>& links, glm::vec3 p) {
    Entry best;
    // Starts above any real distance so that the first road wins; with no usable road `a` stays
    // -1, which the caller tests.
    best.distance = std::numeric_limits<float>::max();
    for (size_t u = 0; u < links.size(); ++u)
        for (int v : links[u]) {
            // Roads are listed from both ends, so skipping v < u measures each one from its lower
            // index. This relies on the two-way lists network() makes; indices outside `points`
            // are ignored.
            if (v < 0 || static_cast<size_t>(v) >= points.size() || static_cast<size_t>(v) < u) continue;
            const glm::vec2 a(points[u].x, points[u].z), b(points[static_cast<size_t>(v)].x, points[static_cast<size_t>(v)].z);
            const glm::vec2 q(p.x, p.z), ab = b - a;
            const float len2 = glm::dot(ab, ab);
            // The share of the way from a to b at which q projects, clamped to stay on the road.
            // With a = (0, 0), b = (10, 0) and q = (3, 4) it is 30 / 100 = 0.3, giving the point
            // (3, 0) at distance 4. A road of zero length would divide by zero, so it uses its
            // first end.
            const float t = len2 > 0.0f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            const glm::vec3 at = points[u] + (points[static_cast<size_t>(v)] - points[u]) * t;
            const float d = flat(at, p);
            if (d < best.distance) best = Entry{static_cast<int>(u), v, at, d};
        }
    return best;
}
}  // namespace

std::vector<glm::vec3> shortestRoute(const std::vector<glm::vec3>& points, const std::vector<std::vector<int>>& links,
                                     glm::vec3 from, glm::vec3 to) {
    const std::vector<glm::vec3> straight{from, to};
    const Entry in = nearestRoad(points, links, from), out = nearestRoad(points, links, to);
    // Straight across when there are no roads, or when getting onto them and
    // off again costs more than the direct way.
    if (in.a < 0 || out.a < 0 || flat(from, to) <= in.distance + out.distance) return straight;

    // Dijkstra over the waypoints plus the two joining points (n and n + 1).
    const size_t n = points.size(), s = n, g = n + 1;
    // A copy, because the two joining points belong to this query and must not enter the shared
    // network.
    std::vector<glm::vec3> node(points);
    node.push_back(in.at);
    node.push_back(out.at);
    std::vector<std::vector<int>> adj(n + 2);
    auto link = [&](size_t u, size_t v) {
        adj[u].push_back(static_cast<int>(v));
        adj[v].push_back(static_cast<int>(u));
    };
    // A road listed from both ends is linked twice; the repeat is harmless, since only a strictly
    // shorter distance changes anything below.
    for (size_t u = 0; u < links.size() && u < n; ++u)
        for (int v : links[u])
            if (v >= 0 && static_cast<size_t>(v) < n) link(u, static_cast<size_t>(v));
    link(s, static_cast<size_t>(in.a));
    link(s, static_cast<size_t>(in.b));
    link(g, static_cast<size_t>(out.a));
    link(g, static_cast<size_t>(out.b));
    const bool sameRoad = (in.a == out.a && in.b == out.b) || (in.a == out.b && in.b == out.a);
    // Without this link a trip along one road would detour through a waypoint: joining at 40 and
    // leaving at 60 on a road of length 100 would cost 100 instead of 20.
    if (sameRoad) link(s, g);

    std::vector<float> dist(n + 2, std::numeric_limits<float>::max());
    std::vector<int> prev(n + 2, -1);
    using Item = std::pair<float, int>;
    // std::greater puts the smallest distance on top; the default order would give the largest.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[s] = 0;
    open.push({0.0f, static_cast<int>(s)});
    while (!open.empty()) {
        auto [d, u] = open.top();
        open.pop();
        // Improved nodes are pushed again rather than updated in place, so an entry longer than
        // the recorded distance is stale.
        if (d > dist[static_cast<size_t>(u)]) continue;
        // Lengths are never negative, so the distance of a node taken from the queue is final and
        // the search can stop at the goal.
        if (static_cast<size_t>(u) == g) break;
        for (int v : adj[static_cast<size_t>(u)]) {
            const float nd = d + flat(node[static_cast<size_t>(u)], node[static_cast<size_t>(v)]);
            if (nd < dist[static_cast<size_t>(v)]) {
                dist[static_cast<size_t>(v)] = nd;
                prev[static_cast<size_t>(v)] = u;
                open.push({nd, v});
            }
        }
    }
    // Still at its starting value: the two joining points lie on unconnected parts of the network.
    if (dist[g] == std::numeric_limits<float>::max()) return straight;
    std::vector<glm::vec3> path{to};
    // Follows the predecessors from goal to start, where prev is still -1, so the list is built
    // backwards between `to` and `from` and then reversed.
    for (int at = static_cast<int>(g); at != -1; at = prev[static_cast<size_t>(at)]) path.push_back(node[static_cast<size_t>(at)]);
    path.push_back(from);
    std::reverse(path.begin(), path.end());
    // Joining points that fall on a waypoint or on the ends add nothing.
    std::vector<glm::vec3> clean;
    // Of two successive points within 0.001 on the ground the earlier is kept; a difference in
    // height alone does not keep a point.
    for (const glm::vec3& p : path)
        if (clean.empty() || flat(clean.back(), p) > 1e-3f) clean.push_back(p);
    return clean;
}

std::vector<glm::vec3> MinimapRoute::route() const {
    if (!player || !destination) return {};
    const glm::vec3 from = player->transform().position(), to = destination->transform().position();
    const uint64_t frame = engine().clock().frameCount();
    // The positions are compared as well as the frame, so a destination changed within a frame
    // gets a new route. The initial frame value is the largest uint64_t, which makes the first
    // call miss.
    if (cached_.frame == frame && cached_.from == from && cached_.to == to) return cached_.route;
    cached_ = Cached{frame, from, to, routeBetween(from, to)};
    return cached_.route;
}

std::vector<glm::vec3> MinimapRoute::routeBetween(glm::vec3 from, glm::vec3 to) const {
    const Network& net = network();
    return shortestRoute(net.points, net.links, from, to);
}

// The farm's roads do not move: the network is read from its waypoints once.
const MinimapRoute::Network& MinimapRoute::network() const {
    // Only a different `roads` object causes a new read; waypoints moved or relinked under the
    // same object are not noticed. An absent `roads` is remembered too, as an empty network.
    if (network_.built && network_.roads == roads.get()) return network_;
    network_ = Network{};
    network_.built = true;
    network_.roads = roads.get();
    std::vector<glm::vec3>& points = network_.points;
    std::vector<std::vector<int>>& links = network_.links;
    if (roads) {
        // The position in `nodes` is the waypoint's index in both `points` and `links`, so the
        // three must keep the same order.
        std::vector<Object*> nodes;
        for (const auto& c : roads->children())
            if (c->getComponent<MinimapWaypoint>()) nodes.push_back(c.get());
        points.reserve(nodes.size());
        links.resize(nodes.size());
        for (Object* o : nodes) points.push_back(o->transform().position());
        for (size_t i = 0; i < nodes.size(); ++i)
            for (const auto& l : nodes[i]->getComponent<MinimapWaypoint>()->links) {
                auto it = std::find(nodes.begin(), nodes.end(), l.get());
                // A link to something other than a waypoint child of `roads` has no index and is
                // left out.
                if (it == nodes.end()) continue;
                int j = static_cast<int>(it - nodes.begin());
                links[i].push_back(j);
                // Adds the way back even if only one end names the road: when waypoint 3 lists 1,
                // links[1] also gets 3, and nearestRoad finds the road from 1.
                links[static_cast<size_t>(j)].push_back(static_cast<int>(i));
            }
    }
    return network_;
}

}  // namespace furrow
