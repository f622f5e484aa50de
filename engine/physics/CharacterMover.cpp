/*
 * Turns a two-axis stick into walking. At each step walk reads the stick through moveInput, turns
 * the yaw, eases a signed pace towards the wanted one and passes the horizontal velocity to
 * Character::move. The yaw is read back from the transform each time, while the pace is carried
 * over in pace_.
 */
#include "engine/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Character.h"
#include "engine/physics/PhysicsSystem.h"

namespace furrow {

// Registers center itself instead of going through the Collider base, so isTrigger is not
// registered here.
void CharacterMover::reflect(Reflector<CharacterMover>& r) {
    r.field("center", &CharacterMover::center)
        .field("radius", &CharacterMover::radius)
        .field("height", &CharacterMover::height)
        .field("walkSpeed", &CharacterMover::walkSpeed)
        .field("turnSpeed", &CharacterMover::turnSpeed)
        .field("turnSmoothing", &CharacterMover::turnSmoothing)
        .field("stickTurnSpeed", &CharacterMover::stickTurnSpeed)
        .field("acceleration", &CharacterMover::acceleration)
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

// Mass, slope and step do not alter shape(), but being in the key they count as a change too.
void CharacterMover::shapeKey(std::vector<float>& out) const {
    out.insert(out.end(), {6.0f, radius, height, mass, maxSlope, stepOffset});
}

glm::vec2 CharacterMover::moveInput() const {
    glm::vec2 in = stick_;
    // When the service exists it replaces the component's own stick, even while it reads zero.
    if (useSharedInput)
        if (const WalkInput* shared = engine().service<WalkInput>()) in = {shared->moveX, shared->moveY};
    float len = glm::length(in);
    // A diagonal (1, 1) shrinks to about (0.71, 0.71), so it walks no faster; smaller deflections
    // keep their size.
    if (len > 1.0f) in /= len;
    return in;
}

// The velocity last asked for, with no vertical part; a wall may have stopped the body.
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

float CharacterMover::turnTowards(float yaw, float want, float dt) const {
    // Wrapping picks the short way round: a difference of 350 degrees becomes -10.
    const float error = wrapAngle(want - yaw);
    const float rate = std::clamp(error * turnSmoothing, -glm::radians(turnSpeed), glm::radians(turnSpeed));
    const float step = rate * dt;
    return yaw + (std::fabs(step) > std::fabs(error) ? error : step);
}

void CharacterMover::walk(Character& character, float dt) {
    const glm::vec2 in = moveInput();
    Transform& t = transform();
    glm::vec3 fwd = t.forward();
    float yaw = yawOf(glm::vec3(fwd.x, 0.0f, fwd.z));
    float wantPace = 0.0f;
    if (Object* frame = relativeTo.get()) {
        glm::vec3 f = frame->transform().forward();
        f.y = 0.0f;
        // A frame looking straight up or down leaves nothing to normalise, so +Z stands in.
        if (glm::length(f) < 1e-4f) f = {0, 0, 1};
        f = glm::normalize(f);
        glm::vec3 right(f.z, 0.0f, -f.x);
        const glm::vec3 dir = right * in.x + f * in.y;
        if (glm::length(dir) > 1e-3f) {
            yaw = turnTowards(yaw, yawOf(dir), dt);
            // Walking the way he faces; slower the further he still has to turn.
            const float facing = std::cos(wrapAngle(yawOf(dir) - yaw));
            // With 60 degrees left to turn the wanted pace is halved; from 90 on it is zero.
            wantPace = walkSpeed * glm::length(dir) * std::max(facing, 0.0f);
        }
    } else {
        yaw += in.x * glm::radians(stickTurnSpeed) * dt;
        wantPace = walkSpeed * in.y;
    }
    // Reversing counts as slowing until the pace reaches zero.
    const bool slowing = std::fabs(wantPace) < std::fabs(pace_) || wantPace * pace_ < 0.0f;
    const float change = acceleration * (slowing ? 2.0f : 1.0f) * dt;
    pace_ = wantPace > pace_ ? std::min(pace_ + change, wantPace) : std::max(pace_ - change, wantPace);
    t.setRotation(yawRotation(yaw));
    velocity_ = yawRotation(yaw) * glm::vec3(0, 0, 1) * pace_;
    character.move(velocity_, dt);
    grounded_ = character.isGrounded();
}

}  // namespace furrow
