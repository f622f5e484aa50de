#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace furrow {

// Everything a rigid body starts with. Height fields and triangle meshes only
// make static bodies.
struct BodyDesc {
    ShapeHandle shape;
    BodyType type = BodyType::Dynamic;
    Pose pose;
    float mass = 1.0f;                  // kg; kept by kinematic bodies for when they turn dynamic
    glm::vec3 centreOfMass{0.0f};       // in the body's own frame; low for vehicles
    float linearDrag = 0.0f;            // per step v *= 1 / (1 + dt * drag)
    float angularDrag = 0.05f;          // the same for the spin
    float friction = 0.5f;
    float restitution = 0.0f;
    glm::bvec3 lockRotation{false};     // world axes the body may not turn about
    bool useGravity = true;
    bool enabled = true;                // a disabled body is out of the world
    // Without one, static bodies sit on layers::Static and others on
    // layers::Default; both collide with everything.
    std::optional<CollisionFilter> filter;
    std::uint64_t userId = 0;
};

}  // namespace furrow
