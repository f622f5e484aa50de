#pragma once
#include <cstdint>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Colour.h"

namespace furrow {

// One vertex as the GPU reads it. The colour multiplies the material colour,
// so white leaves a mesh as its material paints it.
struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  glm::u8vec4 colour{255, 255, 255, 255};
};

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 centre() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
};

// A triangle mesh on the CPU: counter-clockwise triangles seen from outside,
// y up, metres. Create a GPU copy with Renderer::createMesh.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;

  std::size_t triangleCount() const { return indices.size() / 3; }
  Bounds bounds() const;

  // Adds `other` moved by `transform` with its vertex colours multiplied by
  // `tint`. Batching static scenery this way turns hundreds of draws into one.
  void append(const MeshData& other, const glm::mat4& transform, Colour tint = colours::white);

  // Sets every vertex colour (for meshes merged with differently coloured parts).
  void setColour(Colour colour);
};

}  // namespace furrow
