#include "game/play/RouteReturn.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/play/LevelController.h"
#include "kits/minimap/RouteLine.h"
#include "kits/vehicle/FollowCamera.h"
#include "kits/vehicle/VehicleController.h"

namespace furrow::game {

namespace {
// The box is swept down from this high over the ground, and must get to
// within kGroundGap of it: kerbs and pads lower than that do not count.
constexpr float kSweepFrom = 8.0f;
constexpr float kGroundGap = 0.25f;
// Solid things only: volumes are walked and driven through, and the farmer
// is never in his own way (the tractor he is not in stands parked, solid).
constexpr CollisionMask kSolid = layers::DefaultQuery & ~(layers::Trigger | layers::Character);

glm::quat facingRotation(glm::vec3 facing) {
    return glm::angleAxis(std::atan2(facing.x, facing.z), glm::vec3(0, 1, 0));
}

// The way to follow: the route from where it joins the roads. Its first
// point is where the player is (off the way, perhaps out of the world or in
// the air); a route straight to its end keeps it, at the height of the end.
std::vector<glm::vec3> wayOf(const std::vector<glm::vec3>& route) {
    if (route.size() >= 3) return {route.begin() + 1, route.end()};
    std::vector<glm::vec3> way = route;
    if (way.size() == 2) way.front().y = way.back().y;
    return way;
}
}  // namespace

std::optional<RouteReturn::Spot> RouteReturn::findOnRoute(const std::vector<glm::vec3>& route, glm::vec3 from,
                                                          const Footprint& room, const Allowed& allowed) {
    const std::vector<glm::vec3> way = wayOf(route);
    const RouteLine line(way);
    if (line.empty()) return std::nullopt;
    const float length = line.length();
    for (float along = line.progressOf(from); along <= length + 1e-3f; along += kStep) {
        const Spot spot{line.pointAt(along), line.directionAt(along)};
        if (allowed && !allowed(spot.position)) continue;
        if (isClear(spot, room)) return spot;
    }
    return std::nullopt;
}

std::optional<RouteReturn::Spot> RouteReturn::spotFor(Object& body, const Allowed& allowed) {
    const LevelController* c = levelController();
    if (!c) return std::nullopt;
    return findOnRoute(c->route(), body.transform().position(), footprintOf(body), allowed);
}

RouteReturn::Footprint RouteReturn::footprintOf(const Object& body) {
    const glm::vec3 scale = glm::abs(body.transform().lossyScale());
    if (const auto* walker = body.getComponent<CharacterMover>()) {
        const float r = walker->radius * std::max(scale.x, scale.z) + kMargin;
        const float h = walker->height * scale.y;
        return {{r, h * 0.5f, r}, {0.0f, h * 0.5f, 0.0f}};
    }
    Footprint room;
    for (const auto* box : body.getComponents<BoxCollider>()) {
        if (box->isTrigger || !box->enabled()) continue;
        room.half = box->size * scale * 0.5f + glm::vec3(kMargin, 0.0f, kMargin);
        room.centre = box->center * scale;
        break;
    }
    if (body.getComponent<VehicleController>()) {
        room.half.z += kToolRoom * 0.5f;
        room.centre.z -= kToolRoom * 0.5f;
    }
    return room;
}

bool RouteReturn::isClear(const Spot& spot, const Footprint& room) {
    // The column the body takes up from just over the ground to its top (so
    // whatever its wheels would land on counts too), swept down from above.
    const glm::quat turn = facingRotation(spot.facing);
    const float top = room.centre.y + room.half.y;
    const glm::vec3 half(room.half.x, std::max(top - kGroundGap, 0.1f) * 0.5f, room.half.z);
    const glm::vec3 over = spot.position + turn * glm::vec3(room.centre.x, 0.0f, room.centre.z) +
                           glm::vec3(0.0f, kSweepFrom + half.y, 0.0f);
    return !Physics::boxCast(over, half, turn, {0.0f, -1.0f, 0.0f}, kSweepFrom - kGroundGap, kSolid).has_value();
}

void RouteReturn::placeAt(Object& body, const Spot& spot) {
    if (auto* vehicle = body.getComponent<VehicleController>()) {
        vehicle->resetAt(spot.position, spot.facing);
    } else {
        body.transform().setPositionAndRotation(spot.position, facingRotation(spot.facing));
        if (auto* rb = body.getComponent<Rigidbody>()) rb->sleep();
    }
    // Behind it at once, not swinging in from wherever the camera was left.
    if (Engine* e = Engine::current())
        for (FollowCamera* cam : e->findComponents<FollowCamera>())
            if (cam->target.get() == &body) cam->snap();
}

}  // namespace furrow::game
