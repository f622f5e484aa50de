#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Colour.h"
#include "engine/render/MeshData.h"

// Mesh generators for building the farm from shapes. Every shape is centred
// on the origin (the middle of its bounding box), y up, with unit normals and
// UVs in 0..1 running around the shape (u) and up it (v). Segment counts below
// the smallest that makes the shape are raised to it.
namespace furrow::primitives {

MeshData box(glm::vec3 size);

// Axis along y.
MeshData cylinder(float radius, float height, int segments, bool caps = true);

MeshData sphere(float radius, int segments, int rings);

// Base of `radius` at the bottom, apex at the top; axis along y.
MeshData cone(float radius, float height, int segments, bool cap = true);

// `height` includes both rounded ends (like a pill of that total length).
MeshData capsule(float radius, float height, int segments, int ringsPerEnd);

// Lies in the xz plane facing +y; v grows towards -z (away from a camera
// looking down -z).
MeshData plane(glm::vec2 size, glm::ivec2 subdivisions = {1, 1});

// Ring around the y axis (lay it on its side for a wheel or a tyre).
MeshData torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments);

struct TerrainDesc {
  glm::vec2 size{100.0f, 100.0f};  // metres along x and z
  glm::ivec2 cells{64, 64};        // grid cells along x and z
  glm::vec2 uvTiling{1.0f, 1.0f};  // texture repeats across the whole terrain
};

// What the colour function of a terrain learns about a grid point.
struct TerrainSample {
  glm::vec2 xz{0.0f};
  float height = 0.0f;
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float slope = 0.0f;  // 0 on flat ground, 1 on a vertical face (1 - normal.y)
};

using HeightFunction = std::function<float(float x, float z)>;
using TerrainColourFunction = std::function<Colour(const TerrainSample&)>;

// A grid over the xz plane lifted by `height`, with smooth normals. Without a
// colour function the vertex colours stay white.
MeshData terrain(const TerrainDesc& desc, const HeightFunction& height,
                 const TerrainColourFunction& colour = nullptr);

// The segment count of a shape's low-detail version, drawn where it covers
// only a few pixels: half, but never below the fewest that still read as
// round at that size (kLowDetailMinSegments) nor above the full count.
inline constexpr int kLowDetailMinSegments = 6;
int lowDetailSegments(int segments);

// A shape by name, as scene data names it, fitted to `size` (the extent of
// its bounding box in metres, where the shape allows):
//   box       size
//   cylinder  diameter size.x, height size.y      cone     the same
//   sphere    diameter size.x                     capsule  diameter size.x, height size.y
//   plane     size.x by size.z, facing up         torus    outer diameter size.x, tube thickness size.y
// Nothing for a name it does not know.
std::optional<MeshData> shape(std::string_view name, glm::vec3 size, int segments = 24);

}  // namespace furrow::primitives
