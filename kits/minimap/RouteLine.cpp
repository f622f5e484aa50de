/*
 * Measures and walks a line of points by ground distance. A position becomes metres along the
 * line, and metres along become a position or a heading, each found by walking the segments from
 * the start. Nothing is stored between calls, so the cost grows with the number of points.
 */
#include "kits/minimap/RouteLine.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace furrow {

namespace {
constexpr float kNoLength = 1e-4f;  // a segment shorter than this has no direction
glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }
float flatLength(glm::vec3 a, glm::vec3 b) { return glm::distance(flat(a), flat(b)); }
}  // namespace

float RouteLine::length() const {
    float total = 0.0f;
    for (size_t i = 1; i < points_.size(); ++i) total += flatLength(points_[i - 1], points_[i]);
    return total;
}

float RouteLine::progressOf(glm::vec3 at) const {
    const glm::vec2 p = flat(at);
    float best = 1e30f, bestAlong = 0.0f, along = 0.0f;
    for (size_t i = 1; i < points_.size(); ++i) {
        const glm::vec2 a = flat(points_[i - 1]), b = flat(points_[i]);
        const float len = glm::distance(a, b);
        // The nearest point is held within the segment. On (0,0), (10,0), (10,10), a position at
        // (12,4) lies 2 m from the second segment at t 0.4, so the progress is 10 + 4 = 14.
        const float t = len > kNoLength ? std::clamp(glm::dot(p - a, b - a) / (len * len), 0.0f, 1.0f) : 0.0f;
        const float d = glm::distance(p, a + (b - a) * t);
        if (d < best) {
            best = d;
            bestAlong = along + t * len;
        }
        along += len;
    }
    return bestAlong;
}

glm::vec3 RouteLine::pointAt(float along) const {
    if (points_.empty()) return glm::vec3(0.0f);
    along = std::max(along, 0.0f);
    for (size_t i = 1; i < points_.size(); ++i) {
        const float len = flatLength(points_[i - 1], points_[i]);
        if (len > kNoLength && along <= len) return points_[i - 1] + (points_[i] - points_[i - 1]) * (along / len);
        // What remains is measured from the start of the next segment; running out of segments
        // gives the last point.
        along -= len;
    }
    return points_.back();
}

glm::vec3 RouteLine::directionAt(float along) const {
    glm::vec3 last(0.0f, 0.0f, 1.0f);
    along = std::max(along, 0.0f);
    for (size_t i = 1; i < points_.size(); ++i) {
        const float len = flatLength(points_[i - 1], points_[i]);
        // Skipping these avoids dividing by almost zero and keeps the heading of the last real
        // segment.
        if (len <= kNoLength) continue;
        const glm::vec3 d = points_[i] - points_[i - 1];
        last = glm::vec3(d.x, 0.0f, d.z) / len;
        if (along <= len) return last;
        along -= len;
    }
    return last;
}

}  // namespace furrow
