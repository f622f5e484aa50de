#include "engine/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Character.h"
#include "engine/physics/PhysicsSystem.h"

namespace furrow {

void CharacterMover::reflect(Reflector<CharacterMover>& r) {
    r.field("center", &CharacterMover::center)
        .field("radius", &CharacterMover::radius)
        .field("height", &CharacterMover::height)
        .field("walkSpeed", &CharacterMover::walkSpeed)
        .field("turnSpeed", &CharacterMover::turnSpeed)
        .field("mass", &CharacterMover::mass)
        .field("maxSlope", &CharacterMover::maxSlope)
        .field("stepOffset", &CharacterMover::stepOffset)
        .field("useSharedInput", &CharacterMover::useSharedInput)
        .field("relativeTo", &CharacterMover::relativeTo);
}

ShapeDesc CharacterMover::shape(glm::vec3 scale) const {
    glm::vec3 s = glm::abs(scale);
    float rad = radius * std::max(s.x, s.z);
    return CapsuleShape{rad, std::max(height * s.y, 2.0f * rad)};
}

void CharacterMover::shapeKey(std::vector<float>& out) const {
    out.insert(out.end(), {6.0f, radius, height, mass, maxSlope, stepOffset});
}

glm::vec2 CharacterMover::moveInput() const {
    glm::vec2 in = stick_;
    if (useSharedInput)
        if (const WalkInput* shared = engine().service<WalkInput>()) in = {shared->moveX, shared->moveY};
    float len = glm::length(in);
    if (len > 1.0f) in /= len;
    return in;
}

glm::vec3 CharacterMover::velocity() const { return velocity_; }

namespace {
float yawOf(glm::vec3 dir) { return std::atan2(dir.x, dir.z); }  // 0 along +Z, positive towards +X
glm::quat yawRotation(float yaw) { return glm::angleAxis(yaw, glm::vec3(0, 1, 0)); }
float wrapAngle(float a) {
    while (a > 3.14159265f) a -= 6.2831853f;
    while (a < -3.14159265f) a += 6.2831853f;
    return a;
}
}  // namespace

void CharacterMover::walk(Character& character, float dt) {
    const glm::vec2 in = moveInput();
    Transform& t = transform();
    glm::vec3 fwd = t.forward();
    float yaw = yawOf(glm::vec3(fwd.x, 0.0f, fwd.z));
    const float turn = glm::radians(turnSpeed) * dt;
    glm::vec3 dir(0.0f);
    if (Object* frame = relativeTo.get()) {
        glm::vec3 f = frame->transform().forward();
        f.y = 0.0f;
        if (glm::length(f) < 1e-4f) f = {0, 0, 1};
        f = glm::normalize(f);
        glm::vec3 right(f.z, 0.0f, -f.x);
        dir = right * in.x + f * in.y;
        if (glm::length(dir) > 1e-3f) {
            float want = yawOf(dir);
            yaw += std::clamp(wrapAngle(want - yaw), -turn, turn);
        }
    } else {
        yaw += in.x * turn;
        dir = yawRotation(yaw) * glm::vec3(0, 0, 1) * in.y;
    }
    t.setRotation(yawRotation(yaw));
    velocity_ = dir * walkSpeed;
    character.move(velocity_, dt);
    grounded_ = character.isGrounded();
}

}  // namespace furrow
