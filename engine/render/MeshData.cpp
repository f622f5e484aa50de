/*
 * Measures, merges and recolours triangle meshes held on the CPU. Merging bakes the transform and
 * tint into the copied vertices, then adds the triangles with shifted indices.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/render/Image.h"

namespace furrow {

Bounds MeshData::bounds() const {
  if (vertices.empty()) return Bounds{};
  // Starts inside out so that the first vertex sets both corners.
  Bounds b{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
  for (const Vertex& v : vertices) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
  }
  return b;
}

void MeshData::append(const MeshData& other, const glm::mat4& transform, Colour tint) {
  // Must be read before vertices are added: with 24 already present, the other mesh's index 3
  // becomes 27.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling, where
  // the plain matrix would tilt them. It does not keep their length, hence the division by len
  // below.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  vertices.reserve(vertices.size() + other.vertices.size());
  for (Vertex v : other.vertices) {
    v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
    const glm::vec3 n = normalMatrix * v.normal;
    const float len = glm::length(n);
    v.normal = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    v.colour = toRgba8(Colour(v.colour) / 255.0f * tint);
    vertices.push_back(v);
  }
  // A mirroring transform turns triangles inside out; swap two corners back.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  indices.reserve(indices.size() + other.indices.size());
  // Stops before an incomplete triple at the end of the list.
  for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    indices.push_back(base + other.indices[i]);
    indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
    indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
  }
}

void MeshData::setColour(Colour colour) {
  const glm::u8vec4 c = toRgba8(colour);
  for (Vertex& v : vertices) v.colour = c;
}

}  // namespace furrow
