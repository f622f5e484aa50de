/*
 * Turns an object's local position, rotation and scale into its world placement by walking up its
 * parents. The setters end in the three local ones, which mark this transform and its whole
 * subtree as changed. The matrix getters then rebuild their caches on the next read. World setters
 * first convert into the parent's frame and then store a local value. World rotation is multiplied
 * up from the local quaternions, not read from the matrix, so scale never leaks into it.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Object.h"

namespace furrow {

namespace {
// Shared by all transforms and starts equal to a new transform's version_, so the first change
// anywhere gets 2.
uint64_t g_placementVersion = 1;
}

uint64_t Transform::latestVersion() { return g_placementVersion; }

void Transform::markDirty() {
    dirty_ = true;
    inverseDirty_ = true;
    version_ = ++g_placementVersion;
    // Goes down even when a child is already dirty, because its version must still move. A parent
    // stamped 5 gives its first child 6.
    for (const auto& c : owner_.children()) c->transform().markDirty();
}

void Transform::setLocalPosition(const glm::vec3& p) { localPosition_ = p; markDirty(); }
// Normalised so that rounding from repeated turns cannot build up into a scale.
void Transform::setLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); markDirty(); }
void Transform::setLocalScale(const glm::vec3& s) { localScale_ = s; markDirty(); }

glm::quat Transform::fromEuler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    // Yaw about Y, then pitch about X, then roll about Z.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::toEuler(const glm::quat& q) {
    glm::mat4 m = glm::toMat4(q);
    float y, x, z;
    // The extraction order must match the multiplication order in fromEuler, or a round trip
    // changes the angles.
    glm::extractEulerAngleYXZ(m, y, x, z);
    return glm::degrees(glm::vec3(x, y, z));
}

glm::vec3 Transform::localEulerAngles() const { return toEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(fromEuler(d)); }

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        // Asking the parent recurses to the root, so stale ancestors are refreshed first.
        world_ = owner_.parent() ? owner_.parent()->transform().localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

const glm::mat4& Transform::worldToLocal() const {
    if (dirty_ || inverseDirty_) {
        inverse_ = glm::inverse(localToWorld());
        inverseDirty_ = false;
    }
    return inverse_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    // Each ancestor goes on the left, giving root * ... * parent * local.
    for (const Object* p = owner_.parent(); p; p = p->parent()) q = p->transform().localRotation_ * q;
    return q;
}

glm::vec3 Transform::lossyScale() const {
    const glm::mat4& m = localToWorld();
    // Column lengths cannot be negative, so a mirrored scale of (-2, 1, 1) reads as (2, 1, 1).
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

void Transform::setPosition(const glm::vec3& world) {
    if (const Object* p = owner_.parent())
        setLocalPosition(glm::vec3(p->transform().worldToLocal() * glm::vec4(world, 1.0f)));
    else
        setLocalPosition(world);
}

void Transform::setRotation(const glm::quat& world) {
    if (const Object* p = owner_.parent())
        setLocalRotation(glm::inverse(p->transform().rotation()) * world);
    else
        setLocalRotation(world);
}

void Transform::setPositionAndRotation(const glm::vec3& world, const glm::quat& rot) {
    setPosition(world);
    setRotation(rot);
}

glm::vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(fromEuler(d)); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::translate(const glm::vec3& d, bool worldSpace) {
    // A local step is turned but not scaled: after a 90 degree yaw, (0, 0, 1) moves the object
    // along world +X.
    setPosition(position() + (worldSpace ? d : rotation() * d));
}

void Transform::rotate(const glm::vec3& axis, float degrees, bool worldSpace) {
    // The axis must not have zero length, since it is normalised here.
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (worldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(localRotation_ * q);
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target at our own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // An up vector nearly parallel to the view direction cannot fix the roll. Looking straight
    // down with the default up gives a dot of -1, so +Z is used.
    glm::vec3 up = std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.999f ? glm::vec3(0, 0, 1) : worldUp;
    // quatLookAtLH points +Z at the direction, matching forward().
    setRotation(glm::quatLookAtLH(dir, up));
}

}  // namespace furrow
