#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "engine/physics/CharacterSetup.h"
#include "engine/physics/PhysicsTypes.h"

namespace furrow {

class PhysicsWorld;

// Walks a dynamic capsule with locked rotation by setting its velocity each
// step. On walkable ground it follows the ground (up and down slopes, down
// small drops) and does not slide; walls and buildings stop it through normal
// collisions; in the air gravity takes over. Owned by PhysicsWorld
// (createCharacter / character(handle)).
class Character {
public:
    Character(PhysicsWorld& world, BodyHandle body, const CharacterSetup& setup);

    // Call once per physics step, before PhysicsWorld::step. Only the
    // horizontal part of desiredVelocity is used; the ground decides the rest.
    void move(glm::vec3 desiredVelocity, float dt);

    BodyHandle body() const { return body_; }
    bool isGrounded() const { return grounded_; }
    glm::vec3 groundNormal() const { return groundNormal_; }

private:
    struct GroundProbe {
        glm::vec3 normal;
        float gap;  // along the vertical from the capsule's bottom to the ground
    };
    std::optional<GroundProbe> probeGround() const;
    bool walkable(glm::vec3 normal) const;

    PhysicsWorld& world_;
    BodyHandle body_;
    CharacterSetup setup_;
    bool grounded_ = false;
    glm::vec3 groundNormal_{0.0f, 1.0f, 0.0f};
};

}  // namespace furrow
