/*
 * Aims each arrow of a path at its successor and then tilts it to the ground, in one pass that
 * changes rotations and leaves positions alone.
 */
#include "game/tasks/DrawArrow.h"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/physics/PhysicsSystem.h"

namespace furrow::game {

void DrawArrow::reflect(Reflector<DrawArrow>& r) {
    r.field("ArrowPrefab", &DrawArrow::ArrowPrefab).field("Points", &DrawArrow::Points);
    r.op("RefreshDirection", &DrawArrow::RefreshDirection);
}

void DrawArrow::RefreshDirection() {
    // Adding to i rather than subtracting from the unsigned size keeps an empty list from
    // wrapping; with three points, pieces 0 and 1 turn.
    for (size_t i = 0; i + 1 < Points.size(); ++i) {
        Object* piece = Points[i].get();
        Object* next = Points[i + 1].get();
        if (!piece || !next) continue;
        Transform& t = piece->transform();
        const glm::vec3 to = next->transform().position() - t.position();
        const glm::vec3 flat(to.x, 0.0f, to.z);
        // Two pieces in one place, or one straight above the other, give no heading.
        if (glm::length(to) < 1e-4f || glm::length(flat) < 1e-4f) continue;
        t.lookAt(next->transform().position());
        const glm::vec3 up = t.rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
        // The ray follows the piece's own down after aiming. The tilt multiplies on the left, so
        // it acts in world space on top of the aim.
        if (auto hit = Physics::rayCast(t.position(), -up, kGroundSearch))
            t.setRotation(glm::rotation(up, glm::normalize(hit->normal)) * t.rotation());
    }
}

}  // namespace furrow::game
