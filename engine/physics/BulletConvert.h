#pragma once
// Conversions between our glm types and Bullet's. Only the physics sources
// include this: Bullet stays out of every public header.
#include <LinearMath/btTransform.h>

#include "engine/physics/PhysicsTypes.h"

namespace furrow {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(const Pose& p) { return btTransform(toBt(glm::normalize(p.rotation)), toBt(p.position)); }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline Pose toPose(const btTransform& t) { return {toGlm(t.getOrigin()), glm::normalize(toGlm(t.getRotation()))}; }

}  // namespace furrow
