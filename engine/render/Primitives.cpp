#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/Image.h"

namespace furrow::primitives {
namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kHalfPi = 1.57079632679f;
constexpr float kPlaneCell = 20.0f;  // metres: fog across a cell this size still reads as smooth
constexpr int kMaxPlaneCells = 48;

// The direction around the y axis at angle theta: +z at 0, +x at a quarter
// turn. Walking theta upwards with y growing keeps triangles counter-clockwise
// seen from outside.
glm::vec3 around(float theta) { return {std::sin(theta), 0.0f, std::cos(theta)}; }

void addQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A (columns+1) x (rows+1) vertex grid from a point function, stitched into
// quads. Triangles whose corners meet at a point (poles, apexes) are left out.
template <class PointAt>
void addGrid(MeshData& m, int columns, int rows, PointAt&& pointAt) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  // Both ends are inclusive: a closed shape repeats its first column at the same position, so u
  // can end at 1 and not run back to 0 across the last cell.
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= columns; ++i) m.vertices.push_back(pointAt(i, j));
  const auto stride = static_cast<std::uint32_t>(columns + 1);
  auto distinct = [&](std::uint32_t p, std::uint32_t q) {
    return glm::length(m.vertices[p].position - m.vertices[q].position) > 1e-7f;
  };
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      // With 3 columns and base 0 the stride is 4, so cell i = 1, j = 0 has a = 1, b = 2, c = 6, d
      // = 5. A bottom pole drops the first triangle, a top pole or apex the second.
      const std::uint32_t a = base + std::uint32_t(j) * stride + std::uint32_t(i);
      const std::uint32_t b = a + 1, c = a + stride + 1, d = a + stride;
      if (distinct(a, b)) m.indices.insert(m.indices.end(), {a, b, c});
      if (distinct(c, d)) m.indices.insert(m.indices.end(), {a, c, d});
    }
}

// A flat disc of `segments` facing up (+y) or down at height y.
void addDisc(MeshData& m, float radius, float y, int segments, bool facingUp) {
  const auto centre = static_cast<std::uint32_t>(m.vertices.size());
  const glm::vec3 n(0.0f, facingUp ? 1.0f : -1.0f, 0.0f);
  m.vertices.push_back(Vertex{{0.0f, y, 0.0f}, n, {0.5f, 0.5f}});
  for (int i = 0; i <= segments; ++i) {
    const glm::vec3 d = around(kTau * float(i) / float(segments));
    // Seen from below the disc is mirrored, so its u runs the other way.
    const float u = 0.5f + (facingUp ? d.x : -d.x) * 0.5f;
    m.vertices.push_back(Vertex{d * radius + glm::vec3(0.0f, y, 0.0f), n, {u, 0.5f - d.z * 0.5f}});
  }
  for (int i = 0; i < segments; ++i) {
    const std::uint32_t p = centre + 1 + std::uint32_t(i);
    // The ring turns from +z towards +x, which is counter-clockwise from above, so the downward
    // disc swaps its last two indices.
    if (facingUp)
      m.indices.insert(m.indices.end(), {centre, p, p + 1});
    else
      m.indices.insert(m.indices.end(), {centre, p + 1, p});
  }
}

}  // namespace

MeshData box(glm::vec3 size) {
  struct Face { glm::vec3 n, u, v; };
  // In every row u cross v equals n, which makes the corner order below wind outwards. A changed
  // row must keep that.
  static const Face faces[6] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  const glm::vec3 half = size * 0.5f;
  MeshData m;
  // Each face has four vertices of its own, as a corner shared by three faces needs three normals:
  // 6 * 4 = 24 vertices, and 6 * 6 = 36 indices.
  m.vertices.reserve(24);
  m.indices.reserve(36);
  for (const Face& f : faces) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (glm::vec2 c : corners)
      m.vertices.push_back(Vertex{(f.n + f.u * c.x + f.v * c.y) * half, f.n, (c + 1.0f) * 0.5f});
    addQuad(m, base, base + 1, base + 2, base + 3);
  }
  return m;
}

MeshData cylinder(float radius, float height, int segments, bool caps) {
  segments = std::max(segments, 3);
  const float half = height * 0.5f;
  MeshData m;
  addGrid(m, segments, 1, [&](int i, int j) {
    const float u = float(i) / float(segments);
    const glm::vec3 d = around(kTau * u);
    return Vertex{d * radius + glm::vec3(0.0f, j == 0 ? -half : half, 0.0f), d, {u, float(j)}};
  });
  if (caps) {
    addDisc(m, radius, half, segments, true);
    addDisc(m, radius, -half, segments, false);
  }
  return m;
}

MeshData sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  MeshData m;
  addGrid(m, segments, rings, [&](int i, int j) {
    const float u = float(i) / float(segments), v = float(j) / float(rings);
    const float phi = -kHalfPi + v * 2.0f * kHalfPi;
    glm::vec3 n = around(kTau * u) * std::cos(phi) + glm::vec3(0.0f, std::sin(phi), 0.0f);
    // The cosine of a rounded half pi is not quite zero; scaled by a large radius, the pole's
    // points could drift past the distance that distinct allows and leave sliver triangles.
    if (j == 0 || j == rings) n = glm::vec3(0.0f, j == 0 ? -1.0f : 1.0f, 0.0f);
    return Vertex{n * radius, n, {u, v}};
  });
  return m;
}

MeshData cone(float radius, float height, int segments, bool cap) {
  segments = std::max(segments, 3);
  const float half = height * 0.5f;
  MeshData m;
  addGrid(m, segments, 1, [&](int i, int j) {
    const float u = float(i) / float(segments);
    const glm::vec3 d = around(kTau * u);
    // Perpendicular to the slope: radius 3 and height 4 give 0.8 outwards and 0.6 up. The apex
    // keeps one vertex per column so that each side has its own normal there.
    const glm::vec3 n = glm::normalize(d * height + glm::vec3(0.0f, radius, 0.0f));
    const glm::vec3 p = j == 0 ? d * radius - glm::vec3(0.0f, half, 0.0f) : glm::vec3(0.0f, half, 0.0f);
    return Vertex{p, n, {u, float(j)}};
  });
  if (cap) addDisc(m, radius, -half, segments, false);
  return m;
}

MeshData capsule(float radius, float height, int segments, int ringsPerEnd) {
  segments = std::max(segments, 3);
  ringsPerEnd = std::max(ringsPerEnd, 1);
  // The height includes both caps: radius 0.5 and height 2 leave 1 for the straight part. A height
  // under the diameter gives a plain sphere.
  const float straight = std::max(height - 2.0f * radius, 0.0f);
  const float total = straight + 2.0f * radius;
  // Rows 0..ringsPerEnd make the lower cap up to its equator, the next
  // ringsPerEnd + 1 rows the upper cap from its equator; the band between the
  // two equators is the straight part.
  const int rows = 2 * ringsPerEnd + 1;
  MeshData m;
  addGrid(m, segments, rows, [&](int i, int j) {
    const float u = float(i) / float(segments);
    const bool upper = j > ringsPerEnd;
    const int k = upper ? j - 1 : j;  // ring index over both caps, 0..2*ringsPerEnd
    const float phi = -kHalfPi + float(k) / float(ringsPerEnd) * kHalfPi;
    glm::vec3 n = around(kTau * u) * std::cos(phi) + glm::vec3(0.0f, std::sin(phi), 0.0f);
    if (k == 0 || k == 2 * ringsPerEnd) n = glm::vec3(0.0f, k == 0 ? -1.0f : 1.0f, 0.0f);
    const glm::vec3 p = n * radius + glm::vec3(0.0f, upper ? straight * 0.5f : -straight * 0.5f, 0.0f);
    return Vertex{p, n, {u, total > 0.0f ? p.y / total + 0.5f : 0.5f}};
  });
  return m;
}

MeshData plane(glm::vec2 size, glm::ivec2 subdivisions) {
  const glm::ivec2 cells = glm::max(subdivisions, glm::ivec2(1));
  MeshData m;
  addGrid(m, cells.x, cells.y, [&](int i, int j) {
    const glm::vec2 uv(float(i) / float(cells.x), float(j) / float(cells.y));
    // z falls as the row rises, which makes the fixed winding face up.
    const glm::vec3 p((uv.x - 0.5f) * size.x, 0.0f, (0.5f - uv.y) * size.y);
    return Vertex{p, {0.0f, 1.0f, 0.0f}, uv};
  });
  return m;
}

MeshData torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
  majorSegments = std::max(majorSegments, 3);
  minorSegments = std::max(minorSegments, 3);
  MeshData m;
  addGrid(m, majorSegments, minorSegments, [&](int i, int j) {
    const float u = float(i) / float(majorSegments), v = float(j) / float(minorSegments);
    const glm::vec3 d = around(kTau * u);
    const float phi = kTau * v;
    const glm::vec3 n = d * std::cos(phi) + glm::vec3(0.0f, std::sin(phi), 0.0f);
    return Vertex{d * majorRadius + n * minorRadius, n, {u, v}};
  });
  return m;
}

MeshData terrain(const TerrainDesc& desc, const HeightFunction& height, const TerrainColourFunction& colour) {
  const glm::ivec2 cells = glm::max(desc.cells, glm::ivec2(1));
  const glm::vec2 step = desc.size / glm::vec2(cells);
  MeshData m;
  addGrid(m, cells.x, cells.y, [&](int i, int j) {
    const glm::vec2 t(float(i) / float(cells.x), float(j) / float(cells.y));
    const float x = (t.x - 0.5f) * desc.size.x, z = (0.5f - t.y) * desc.size.y;
    // The height function runs five times per vertex and is asked one cell beyond the edges, so it
    // must give values there too.
    const float y = height(x, z);
    // Central differences over one cell give smooth normals across the grid.
    const float dx = (height(x + step.x, z) - height(x - step.x, z)) / (2.0f * step.x);
    const float dz = (height(x, z + step.y) - height(x, z - step.y)) / (2.0f * step.y);
    const glm::vec3 n = glm::normalize(glm::vec3(-dx, 1.0f, -dz));
    Vertex v{{x, y, z}, n, t * desc.uvTiling};
    // The last value measures steepness: 0 on the flat and about 0.29 on a 45 degree slope.
    if (colour) v.colour = toRgba8(colour(TerrainSample{{x, z}, y, n, 1.0f - n.y}));
    return v;
  });
  return m;
}

// The outer min keeps a shape already below the floor from gaining segments.
int lowDetailSegments(int segments) { return std::min(segments, std::max(segments / 2, kLowDetailMinSegments)); }

std::optional<MeshData> shape(std::string_view name, glm::vec3 size, int segments) {
  const int rings = std::max(segments / 2, 2);
  if (name == "box" || name == "cube") return box(size);
  if (name == "cylinder") return cylinder(size.x * 0.5f, size.y, segments);
  if (name == "cone") return cone(size.x * 0.5f, size.y, segments);
  if (name == "sphere") return sphere(size.x * 0.5f, segments, rings);
  if (name == "capsule") return capsule(size.x * 0.5f, size.y, segments, std::max(rings / 2, 1));
  if (name == "plane" || name == "quad") {
    // Light and fog are worked out at the corners: a big field in one quad
    // would take the fog of its far corners everywhere, so it is cut into
    // cells of at most kPlaneCell metres (a 720 m ground: 36 x 36 cells).
    const auto cells = [](float metres) { return std::clamp(int(std::ceil(metres / kPlaneCell)), 1, kMaxPlaneCells); };
    return plane({size.x, size.z}, {cells(size.x), cells(size.z)});
  }
  if (name == "torus") {
    const float minor = size.y * 0.5f;
    return torus(std::max(size.x * 0.5f - minor, minor * 0.01f), minor, segments, std::max(segments / 2, 3));
  }
  return std::nullopt;
}

}  // namespace furrow::primitives
