/*
 * Turns stick or key input into a heading and a pace, and walks a Character along them one physics
 * step at a time. Each call of walk reads both inputs, lets either steerByStick or steerByKeys
 * work out the new heading and the wanted pace, eases the real pace towards the wanted one, then
 * writes the rotation and hands the velocity to Character::move. The heading is read back from the
 * transform every step, while the eased pace, the eased key turn and the stick's frame are carried
 * over between steps.
 */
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
        .field("turnSmoothing", &CharacterMover::turnSmoothing)
        .field("stickTurnSpeed", &CharacterMover::stickTurnSpeed)
        .field("keyTurnSpeed", &CharacterMover::keyTurnSpeed)
        .field("keyTurnEase", &CharacterMover::keyTurnEase)
        .field("backPace", &CharacterMover::backPace)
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
    // The height never drops below two radii, where the capsule is just a sphere: scaled by 0.3 in
    // y alone, 1.8 m would give 0.54 and becomes 0.7.
    return CapsuleShape{rad, std::max(height * s.y, 2.0f * rad)};
}

void CharacterMover::shapeKey(std::vector<float>& out) const {
    out.insert(out.end(), {6.0f, radius, height, mass, maxSlope, stepOffset});
}

glm::vec2 CharacterMover::moveInput() const {
    glm::vec2 in = stick_;
    if (useSharedInput)
        if (const WalkInput* shared = engine().service<WalkInput>()) in = {shared->moveX, shared->moveY};
    // Only a push longer than 1 is shortened, so a diagonal (1, 1) walks no faster than straight
    // ahead while a half push stays half.
    float len = glm::length(in);
    if (len > 1.0f) in /= len;
    return in;
}

glm::vec2 CharacterMover::keyInput() const {
    glm::vec2 in = keys_;
    if (useSharedInput)
        if (const WalkInput* shared = engine().service<WalkInput>()) in = {shared->turn, shared->walk};
    return glm::clamp(in, glm::vec2(-1.0f), glm::vec2(1.0f));
}

glm::vec3 CharacterMover::velocity() const { return velocity_; }

namespace {
constexpr float kPi = 3.14159265f;
// A stick nearer its middle than this is let go; it has to be turned further
// than kTurnedAway (radians) from where it was pushed to count as a new push.
constexpr float kStickRest = 0.1f;
constexpr float kTurnedAway = kPi / 4.0f;

float yawOf(glm::vec3 dir) { return std::atan2(dir.x, dir.z); }  // 0 along +Z, positive towards +X
glm::quat yawRotation(float yaw) { return glm::angleAxis(yaw, glm::vec3(0, 1, 0)); }
float wrapAngle(float a) {
    while (a > kPi) a -= 2.0f * kPi;
    while (a < -kPi) a += 2.0f * kPi;
    return a;
}
glm::vec3 alongYaw(float yaw) { return {std::sin(yaw), 0.0f, std::cos(yaw)}; }
}  // namespace

float CharacterMover::frameYawNow() const {
    const Object* frame = relativeTo.get();
    if (!frame) return 0.0f;
    const glm::vec3 f = frame->transform().forward();
    // A frame looking straight up or down has no heading, so it counts as 0.
    return glm::length(glm::vec2(f.x, f.z)) < 1e-4f ? 0.0f : yawOf(f);
}

float CharacterMover::stickFrameYaw() const { return frame_ ? frame_->yaw : frameYawNow(); }

std::optional<float> CharacterMover::stickPush() const {
    const glm::vec2 in = moveInput();
    if (!frame_ || glm::length(in) <= kStickRest) return std::nullopt;
    return std::atan2(in.x, in.y);
}

float CharacterMover::turnTowards(float yaw, float want, float dt) const {
    const float error = wrapAngle(want - yaw);
    // With the defaults the cap rules while the error is above 37.5 degrees (450 / 12); below that
    // the turn slows in proportion.
    const float rate = std::clamp(error * turnSmoothing, -glm::radians(turnSpeed), glm::radians(turnSpeed));
    const float step = rate * dt;
    // A long step could swing past the target, so it lands on it instead.
    return yaw + (std::fabs(step) > std::fabs(error) ? error : step);
}

float CharacterMover::steerByStick(glm::vec2 in, float yaw, float dt, float& wantPace) {
    if (!relativeTo) {
        wantPace = walkSpeed * in.y;
        return yaw + in.x * glm::radians(stickTurnSpeed) * dt;
    }
    const float stickAngle = std::atan2(in.x, in.y);  // 0 pushed up, positive to the right
    // The angle is compared with the one at the push, not the last step's, so a slow drift of the
    // stick also adds up to a new frame.
    if (!frame_ || std::fabs(wrapAngle(stickAngle - frame_->stickAngle)) > kTurnedAway)
        frame_ = StickFrame{frameYawNow(), stickAngle};
    const float want = wrapAngle(frame_->yaw + stickAngle);
    yaw = turnTowards(yaw, want, dt);
    // Walking the way he faces; slower the further he still has to turn.
    const float facing = std::cos(wrapAngle(want - yaw));
    // At 60 degrees still to turn he walks at half pace, and from 90 degrees on he turns on the
    // spot.
    wantPace = walkSpeed * std::min(glm::length(in), 1.0f) * std::max(facing, 0.0f);
    return yaw;
}

float CharacterMover::steerByKeys(glm::vec2 keys, float yaw, float dt, float& wantPace) {
    // The turn comes up to its steady rate, and stops, over keyTurnEase.
    const float target = keys.x * keyTurnSpeed;
    // At 60 steps a second the defaults change the rate by 20 degrees per second each step, six
    // steps to full speed; without an ease the whole difference is allowed at once.
    const float change = keyTurnEase > 0.0f ? keyTurnSpeed / keyTurnEase * dt : std::fabs(target - keyTurnRate_);
    keyTurnRate_ += std::clamp(target - keyTurnRate_, -change, change);
    wantPace = walkSpeed * (keys.y >= 0.0f ? keys.y : keys.y * backPace);
    return yaw + glm::radians(keyTurnRate_) * dt;
}

void CharacterMover::walk(Character& character, float dt) {
    const glm::vec2 in = moveInput();
    const glm::vec2 keys = keyInput();
    Transform& t = transform();
    const glm::vec3 fwd = t.forward();
    float yaw = yawOf(glm::vec3(fwd.x, 0.0f, fwd.z));
    float wantPace = 0.0f;
    if (glm::length(in) > kStickRest) {
        steering_ = Steering::Stick;
        // Otherwise a key turn cut short by the stick would carry on once the stick is let go.
        keyTurnRate_ = 0.0f;
        yaw = steerByStick(in, yaw, dt, wantPace);
    } else {
        frame_.reset();
        if (keys != glm::vec2(0.0f)) steering_ = Steering::Keys;
        // Runs with no key held too, which is what eases the turn and the pace back to zero.
        yaw = steerByKeys(keys, yaw, dt, wantPace);
    }
    // Reversing counts as slowing until the pace reaches zero; from there it builds up at the
    // plain rate.
    const bool slowing = std::fabs(wantPace) < std::fabs(pace_) || wantPace * pace_ < 0.0f;
    const float change = acceleration * (slowing ? 2.0f : 1.0f) * dt;
    pace_ = wantPace > pace_ ? std::min(pace_ + change, wantPace) : std::max(pace_ - change, wantPace);
    t.setRotation(yawRotation(yaw));
    // This is the velocity asked for; a wall may hold the body back while velocity() still reports
    // it.
    velocity_ = alongYaw(yaw) * pace_;
    character.move(velocity_, dt);
    grounded_ = character.isGrounded();
}

}  // namespace furrow
