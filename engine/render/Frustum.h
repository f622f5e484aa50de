/*
 * Extracts clip planes from a view-projection matrix and tests bounding spheres against them.
 */
#pragma once
#include <array>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace furrow {

// The six planes of a view-projection's frustum, normals pointing inwards.
struct Frustum {
  std::array<glm::vec4, 6> planes;

  explicit Frustum(const glm::mat4& m) {
    // glm indexes column first, so this gathers a row.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Unit normals make the plane equation a true distance, comparable with a radius.
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  }

  // Conservative: a sphere just outside a corner may still pass.
  bool seesSphere(glm::vec3 centre, float radius) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
};

}  // namespace furrow
