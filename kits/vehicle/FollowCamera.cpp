#include "kits/vehicle/FollowCamera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace furrow {

void FollowCamera::reflect(Reflector<FollowCamera>& r) {
    r.field("target", &FollowCamera::target)
        .field("distance", &FollowCamera::distance)
        .field("height", &FollowCamera::height)
        .field("lookHeight", &FollowCamera::lookHeight)
        .field("smoothing", &FollowCamera::smoothing)
        .field("rotationSmoothing", &FollowCamera::rotationSmoothing)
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

void FollowCamera::onLateUpdate() { place(engine().clock().frameTime(), !placed_); }

namespace {
float ease(float rate, float dt) { return rate <= 0.0f ? 1.0f : 1.0f - std::exp(-rate * dt); }
float wrap(float a) {
    while (a > 3.14159265f) a -= 6.2831853f;
    while (a < -3.14159265f) a += 6.2831853f;
    return a;
}
}  // namespace

void FollowCamera::place(float dt, bool immediate) {
    Object* t = target.get();
    if (!t) return;
    const Transform& tt = t->transform();
    const glm::vec3 fwd = tt.forward();
    const float wantYaw = glm::length(glm::vec2(fwd.x, fwd.z)) > 1e-4f ? std::atan2(fwd.x, fwd.z) : yaw_;
    if (immediate) {
        yaw_ = wantYaw;
        rise_ = height;
    } else {
        yaw_ = wrap(yaw_ + wrap(wantYaw - yaw_) * ease(rotationSmoothing, dt));
        rise_ += (height - rise_) * ease(smoothing, dt);
    }
    const glm::vec3 pivot = tt.position() + glm::vec3(0.0f, lookHeight, 0.0f);
    const glm::vec3 back(-std::sin(yaw_), 0.0f, -std::cos(yaw_));
    glm::vec3 want = tt.position() + back * distance + glm::vec3(0.0f, rise_, 0.0f);

    if (avoidObstacles)
        if (PhysicsSystem* sys = PhysicsSystem::of(engine())) {
            glm::vec3 ray = want - pivot;
            float len = glm::length(ray);
            if (len > 1e-3f) {
                const Rigidbody* own = t->getComponentInParent<Rigidbody>();
                if (auto hit = sys->sphereCast(pivot, collisionRadius, ray / len, len, obstacleMask, own))
                    want = pivot + ray / len * std::max(hit->distance - 0.05f, 0.0f);
            }
        }
    Transform& me = transform();
    me.setPosition(want);
    if (glm::distance(pivot, want) > 1e-3f) me.lookAt(pivot);
    placed_ = true;
}

}  // namespace furrow
