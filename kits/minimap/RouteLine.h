#pragma once
// A way to follow as a line through world points, measured flat (along the
// ground, heights left out): how long it is, how far along it the point
// nearest somewhere lies, and where it is and which way it goes a distance
// along. The drivers, the reset and the safety net all read routes this way.
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace furrow {

// It reads the points where they are (a route kept by its owner), so it
// lives no longer than they do.
class RouteLine {
public:
    explicit RouteLine(std::span<const glm::vec3> points) : points_(points) {}
    // Not from a route about to go away (the points would be gone at once).
    explicit RouteLine(std::vector<glm::vec3>&&) = delete;

    std::span<const glm::vec3> points() const { return points_; }
    bool empty() const { return points_.size() < 2; }
    float length() const;
    // Metres from the start to the point of the line nearest `at`.
    float progressOf(glm::vec3 at) const;
    // The point `along` metres from the start (clamped to the line), its
    // height between its two ends'; the last point on a line of one.
    glm::vec3 pointAt(float along) const;
    // The way the line goes there, flat and of unit length; +Z on a line
    // without length.
    glm::vec3 directionAt(float along) const;

private:
    std::span<const glm::vec3> points_;
};

}  // namespace furrow
