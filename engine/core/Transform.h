#pragma once
// Placement of an object: local position, rotation and scale relative to its
// parent, and the derived world placement. World matrices are cached and
// recomputed only after a change to the object or one of its ancestors.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace furrow {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    // Euler angles in degrees, applied Y (yaw), then X (pitch), then Z (roll).
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    void setPositionAndRotation(const glm::vec3& world, const glm::quat& rot);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    const glm::mat4& localToWorld() const;
    // The inverse of localToWorld, worked out on first use after a change.
    const glm::mat4& worldToLocal() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;

    // Unit axes in world space; forward is +Z, up is +Y, right is +X.
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    void translate(const glm::vec3& delta, bool worldSpace = false);
    void rotate(const glm::vec3& axis, float degrees, bool worldSpace = false);
    void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    // Bumped whenever the world placement of this object changes, including
    // through an ancestor. Physics compares it to know when code moved a body.
    uint64_t version() const { return version_; }
    // The newest version of any transform: while it stays the same, nothing
    // anywhere has been placed, so a system can skip looking for changes.
    static uint64_t latestVersion();

    // Called by the object when it changes parent.
    void parentChanged() { markDirty(); }

    static glm::quat fromEuler(const glm::vec3& degrees);
    static glm::vec3 toEuler(const glm::quat& q);

private:
    void markDirty();

    Object& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverse_{1.0f};
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
    uint64_t version_ = 1;
};

}  // namespace furrow
