#include "kits/vehicle/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DrawnPlacement.h"
#include "engine/core/Engine.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace furrow {

void FollowCamera::reflect(Reflector<FollowCamera>& r) {
    r.field("target", &FollowCamera::target)
        .field("distance", &FollowCamera::distance)
        .field("height", &FollowCamera::height)
        .field("lookHeight", &FollowCamera::lookHeight)
        .field("lookAhead", &FollowCamera::lookAhead)
        .field("side", &FollowCamera::side)
        .field("lookAheadTime", &FollowCamera::lookAheadTime)
        .field("maxLookAhead", &FollowCamera::maxLookAhead)
        .field("smoothing", &FollowCamera::smoothing)
        .field("rotationSmoothing", &FollowCamera::rotationSmoothing)
        .field("walkerRotationSmoothing", &FollowCamera::walkerRotationSmoothing)
        .field("avoidObstacles", &FollowCamera::avoidObstacles)
        .field("collisionRadius", &FollowCamera::collisionRadius)
        .op("snap", &FollowCamera::snap)
        .op("clearTarget", &FollowCamera::clearTarget)
        .op("setDistance", &FollowCamera::setDistance)
        .op("setHeight", &FollowCamera::setHeight);
}

void FollowCamera::setTarget(Object* t) {
    target = Ref<Object>(t);
    placed_ = false;
}

void FollowCamera::snap() { place(0.0f, true); }

void FollowCamera::setView(const View& v) {
    distance = v.distance;
    height = v.height;
    side = v.side;
    lookHeight = v.lookHeight;
    lookAhead = v.lookAhead;
}

void FollowCamera::onLateUpdate() { place(engine().clock().frameTime(), !placed_); }

namespace {
constexpr float kPi = 3.14159265f;
// Even a tractor facing the camera is swung round after, slowly, so the view
// ends up behind one that spun round. Someone on foot facing sideways or
// towards the camera is not: the stick is read in the camera's frame, so
// swinging after him would turn a step to the side into a circle.
constexpr float kLeastVehicleFollow = 0.2f;
constexpr float kWallGap = 0.05f;  // m kept between the camera's sphere and a wall

float ease(float rate, float dt) { return rate <= 0.0f ? 1.0f : 1.0f - std::exp(-rate * dt); }
float wrap(float a) {
    while (a > kPi) a -= 2.0f * kPi;
    while (a < -kPi) a += 2.0f * kPi;
    return a;
}
glm::vec3 alongYaw(float yaw) { return {std::sin(yaw), 0.0f, std::cos(yaw)}; }
}  // namespace

float FollowCamera::turnShare(const Object& t, float wantYaw, float dt) const {
    // Someone walked by a stick is swung after only as far as the stick
    // points away from the camera: straight up the screen, the view settles
    // in behind him; sideways or back towards the camera, it holds still.
    // One turned by keys (in his own frame) is followed as a tractor is.
    const auto* mover = t.getComponent<CharacterMover>();
    if (mover && mover->steering() == CharacterMover::Steering::Stick) {
        const std::optional<float> push = mover->stickPush();
        const float away = push ? std::cos(*push) : 0.0f;
        return away > 0.0f ? ease(walkerRotationSmoothing * away, dt) : 0.0f;
    }
    // How far the target faces the way the camera looks: 1 straight ahead, 0 sideways.
    const float facing = std::cos(wrap(wantYaw - yaw_));
    return ease(rotationSmoothing * std::clamp(facing, kLeastVehicleFollow, 1.0f), dt);
}

float FollowCamera::wantAhead(glm::vec3 at, float dt) const {
    if (lookAheadTime <= 0.0f || dt <= 0.0f) return lookAhead;
    // Its speed the way the camera trails; backing up looks no further, and
    // a jump (the target put somewhere else) is no speed at all.
    constexpr float kPutElsewhere = 60.0f;  // m/s, past anything that drives or walks
    float speed = std::max(glm::dot(at - lastAt_, alongYaw(yaw_)) / dt, 0.0f);
    if (speed > kPutElsewhere) speed = 0.0f;
    return std::clamp(lookAhead + speed * lookAheadTime, lookAhead, std::max(maxLookAhead, lookAhead));
}

float FollowCamera::clearShare(const Object& t, glm::vec3 pivot, glm::vec3 want) const {
    if (!avoidObstacles) return 1.0f;
    PhysicsSystem* sys = PhysicsSystem::of(const_cast<FollowCamera*>(this)->engine());
    const glm::vec3 ray = want - pivot;
    const float len = glm::length(ray);
    if (!sys || len < 1e-3f) return 1.0f;
    const Rigidbody* own = t.getComponentInParent<Rigidbody>();
    auto hit = sys->sphereCast(pivot, collisionRadius, ray / len, len, obstacleMask, own);
    return hit ? std::clamp((hit->distance - kWallGap) / len, 0.0f, 1.0f) : 1.0f;
}

void FollowCamera::place(float dt, bool immediate) {
    Object* t = target.get();
    if (!t) return;
    // Trailed where it is drawn (between physics steps), so the view moves as
    // smoothly as the target does on the screen.
    const DrawnPlacement::Pose drawn = DrawnPlacement::of(engine()).pose(*t);
    const glm::vec3 fwd = drawn.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const bool level = glm::length(glm::vec2(fwd.x, fwd.z)) > 1e-4f;
    const float wantYaw = level ? std::atan2(fwd.x, fwd.z) : yaw_;
    const glm::vec3 base = drawn.position;
    if (immediate) {
        yaw_ = wantYaw;
        rise_ = height;
        reach_ = distance;
        pull_ = 1.0f;
        ahead_ = lookAhead;
        aside_ = side;
        lookUp_ = lookHeight;
    } else {
        yaw_ = wrap(yaw_ + wrap(wantYaw - yaw_) * turnShare(*t, wantYaw, dt));
        rise_ += (height - rise_) * ease(smoothing, dt);
        reach_ += (distance - reach_) * ease(smoothing, dt);
        pull_ += (1.0f - pull_) * ease(smoothing, dt);
        ahead_ += (wantAhead(base, dt) - ahead_) * ease(smoothing, dt);
        aside_ += (side - aside_) * ease(smoothing, dt);
        lookUp_ += (lookHeight - lookUp_) * ease(smoothing, dt);
    }
    lastAt_ = base;
    const glm::vec3 pivot = base + glm::vec3(0.0f, lookUp_, 0.0f);
    const glm::vec3 right(std::cos(yaw_), 0.0f, -std::sin(yaw_));
    const glm::vec3 want = base - alongYaw(yaw_) * reach_ + right * aside_ + glm::vec3(0.0f, rise_, 0.0f);
    // In front of any wall at once; out again only as fast as the easing allows.
    pull_ = std::min(pull_, clearShare(*t, pivot, want));
    const glm::vec3 at = pivot + (want - pivot) * pull_;
    // Ahead along the way the camera trails, not the target's own heading: the
    // camera's frame is then steady, which matters to a farmer whose stick is read in it.
    const glm::vec3 lookAt = pivot + alongYaw(yaw_) * ahead_;
    Transform& me = transform();
    me.setPosition(at);
    if (glm::distance(lookAt, at) > 1e-3f) me.lookAt(lookAt);
    placed_ = true;
}

}  // namespace furrow
