#include "kits/minimap/MinimapRoute.h"

#include <algorithm>
#include <limits>
#include <queue>

#include <glm/geometric.hpp>

#include "engine/core/Object.h"

namespace furrow {

void MinimapWaypoint::reflect(Reflector<MinimapWaypoint>& r) { r.field("links", &MinimapWaypoint::links); }

void MinimapRoute::reflect(Reflector<MinimapRoute>& r) {
    r.field("player", &MinimapRoute::player).field("destination", &MinimapRoute::destination).field("roads", &MinimapRoute::roads);
}

namespace {
// Distance on the ground: the minimap is flat.
float flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

int nearest(const std::vector<glm::vec3>& points, glm::vec3 p) {
    int best = -1;
    float bestD = std::numeric_limits<float>::max();
    for (size_t i = 0; i < points.size(); ++i)
        if (float d = flat(points[i], p); d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    return best;
}
}  // namespace

std::vector<glm::vec3> shortestRoute(const std::vector<glm::vec3>& points, const std::vector<std::vector<int>>& links,
                                     glm::vec3 from, glm::vec3 to) {
    const std::vector<glm::vec3> straight{from, to};
    const int start = nearest(points, from), goal = nearest(points, to);
    if (start < 0 || goal < 0) return straight;
    const size_t n = points.size();
    std::vector<float> dist(n, std::numeric_limits<float>::max());
    std::vector<int> prev(n, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[static_cast<size_t>(start)] = 0;
    open.push({0.0f, start});
    while (!open.empty()) {
        auto [d, u] = open.top();
        open.pop();
        if (d > dist[static_cast<size_t>(u)]) continue;
        if (u == goal) break;
        for (int v : links[static_cast<size_t>(u)]) {
            if (v < 0 || static_cast<size_t>(v) >= n) continue;
            float nd = d + flat(points[static_cast<size_t>(u)], points[static_cast<size_t>(v)]);
            if (nd < dist[static_cast<size_t>(v)]) {
                dist[static_cast<size_t>(v)] = nd;
                prev[static_cast<size_t>(v)] = u;
                open.push({nd, v});
            }
        }
    }
    if (dist[static_cast<size_t>(goal)] == std::numeric_limits<float>::max()) return straight;
    const float byRoad = flat(from, points[static_cast<size_t>(start)]) + dist[static_cast<size_t>(goal)] +
                         flat(points[static_cast<size_t>(goal)], to);
    if (flat(from, to) <= byRoad * 0.5f) return straight;  // the destination is right there
    std::vector<glm::vec3> path{to};
    for (int at = goal; at != -1; at = prev[static_cast<size_t>(at)]) path.push_back(points[static_cast<size_t>(at)]);
    path.push_back(from);
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<glm::vec3> MinimapRoute::route() const {
    if (!player || !destination) return {};
    const glm::vec3 from = player->transform().position(), to = destination->transform().position();
    std::vector<glm::vec3> points;
    std::vector<std::vector<int>> links;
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
    return shortestRoute(points, links, from, to);
}

}  // namespace furrow
