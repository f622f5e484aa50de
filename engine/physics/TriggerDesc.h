#pragma once

#include <cstdint>
#include <optional>

#include "engine/physics/PhysicsTypes.h"

namespace furrow {

// A volume that collides with nothing but reports what overlaps it. Boxes,
// spheres, capsules, cylinders and compounds of those make triggers.
struct TriggerDesc {
    ShapeHandle shape;
    // The world pose; with `follow` set, the offset from that body's frame.
    Pose pose;
    // The body the trigger rides on (a collider on the tractor). Its own body
    // and that body's other triggers are never reported.
    std::optional<BodyHandle> follow;
    // By default a trigger sees bodies and moving triggers, not static scenery.
    CollisionFilter filter{layers::Trigger, layers::All & ~layers::Static};
    bool enabled = true;
    std::uint64_t userId = 0;
};

}  // namespace furrow
