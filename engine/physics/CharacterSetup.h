#pragma once

#include <cstdint>

#include "engine/physics/PhysicsTypes.h"

namespace furrow {

// The farmer on foot: an upright capsule that never tips over.
struct CharacterSetup {
    float radius = 0.35f;
    float height = 1.8f;          // full height, caps included
    float mass = 75.0f;
    Pose pose;                    // of the capsule's centre; only its yaw matters
    float maxSlopeDegrees = 45.0f;  // steeper ground is a wall to walk up and a slide to stand on
    float groundSnap = 0.3f;      // m below the feet that ground is still followed (bumps, kerbs)
    CollisionFilter filter{layers::Character, layers::All};
    std::uint64_t userId = 0;
};

}  // namespace furrow
