// Shape generators and mesh merging: sizes, outward winding, normals, UVs,
// terrain heights, and the colours and transforms of merged parts.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/ModelLibrary.h"
#include "engine/render/Primitives.h"

using namespace furrow;

namespace {

// Checks generated geometry by measuring the vertices and triangles themselves, not by comparing
// against stored meshes. A table of shapes runs through one set of checks for extent, normals and
// winding, while terrain, merged parts and the model library have tests of their own. Expected
// values follow from simple arithmetic on sizes, cell counts and transforms. Boxes recur as merge
// input because their 24 vertices and 36 indices make part boundaries easy to find.
struct ShapeCase {
  const char* name;
  glm::vec3 size;
  glm::vec3 expectedExtent;  // of the bounding box
  bool closed;               // every triangle faces away from the centre
};

// gtest picks this overload up to show the shape's name in a failure, where it would otherwise
// print the raw bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

}  // namespace

TEST_P(Shapes, FitTheirSizeFaceOutwardsAndHaveUnitNormals) {
  const ShapeCase& c = GetParam();
  const std::optional<MeshData> mesh = primitives::shape(c.name, c.size, 16);
  ASSERT_TRUE(mesh.has_value());
  ASSERT_GT(mesh->triangleCount(), 0u);
  ASSERT_EQ(mesh->indices.size() % 3, 0u);
  const Bounds b = mesh->bounds();
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.size()[i], c.expectedExtent[i], 0.02f) << "axis " << i;
  EXPECT_NEAR(glm::length(b.centre()), 0.0f, 1e-4f) << "centred on the origin";
  for (const Vertex& v : mesh->vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    EXPECT_GE(v.uv.x, -1e-5f);
    EXPECT_LE(v.uv.x, 1.0f + 1e-5f);
  }
  for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
    const glm::vec3 a = mesh->vertices[mesh->indices[i]].position, p = mesh->vertices[mesh->indices[i + 1]].position,
                    q = mesh->vertices[mesh->indices[i + 2]].position;
    // For corners in counter-clockwise order the cross product points towards the viewer, and its
    // length is twice the triangle's area, so a zero length means the triangle has collapsed.
    const glm::vec3 faceNormal = glm::cross(p - a, q - a);
    ASSERT_GT(glm::length(faceNormal), 0.0f) << "no degenerate triangles";
    const glm::vec3 vertexNormal = mesh->vertices[mesh->indices[i]].normal;
    EXPECT_GT(glm::dot(faceNormal, vertexNormal), 0.0f) << "counter-clockwise seen from where the normal points";
    // The direction from the origin to the triangle's middle only works as "outwards" for convex
    // solids. A plane through the origin gives a dot product of zero, and the inner side of a
    // torus rightly faces the centre, so both are marked as not closed.
    if (c.closed) {
      EXPECT_GT(glm::dot(faceNormal, (a + p + q) / 3.0f), 0.0f) << "faces away from the centre";
    }
  }
}

// The last argument turns the shape's name into the test's suffix, so names here must be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    All, Shapes,
    ::testing::Values(ShapeCase{"box", {2, 1, 3}, {2, 1, 3}, true},
                      ShapeCase{"cylinder", {1, 2, 1}, {1, 2, 1}, true},
                      ShapeCase{"cone", {1, 1.5f, 1}, {1, 1.5f, 1}, true},
                      ShapeCase{"sphere", {2, 2, 2}, {2, 2, 2}, true},
                      ShapeCase{"capsule", {1, 3, 1}, {1, 3, 1}, true},
                      ShapeCase{"plane", {4, 0, 2}, {4, 0, 2}, false},
                      ShapeCase{"torus", {2, 0.4f, 2}, {2, 0.4f, 2}, false}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(Primitives, UnknownShapeNameGivesNothing) { EXPECT_FALSE(primitives::shape("teapot", glm::vec3(1)).has_value()); }

TEST(Primitives, TerrainFollowsItsHeightFunction) {
  // A linear height gives the whole terrain one slope, so a single normal can be compared with
  // every vertex.
  const auto height = [](float x, float z) { return 0.5f * x + 0.25f * z; };
  const MeshData t = primitives::terrain(primitives::TerrainDesc{{10, 20}, {5, 10}, {2, 4}}, height,
                                         [](const primitives::TerrainSample& s) {
                                           return s.height > 0.0f ? Colour(1, 1, 1, 1) : Colour(0, 0, 0, 1);
                                         });
  // Neighbouring cells share vertices: 5 by 10 cells need 6 by 11 = 66 of them, and two triangles
  // per cell make 100.
  EXPECT_EQ(t.vertices.size(), 6u * 11u);
  EXPECT_EQ(t.triangleCount(), 5u * 10u * 2u);
  // The surface y = h(x, z) has the normal (-dh/dx, 1, -dh/dz), here (-0.5, 1, -0.25) before it is
  // scaled to unit length.
  const glm::vec3 slopeNormal = glm::normalize(glm::vec3(-0.5f, 1.0f, -0.25f));
  for (const Vertex& v : t.vertices) {
    EXPECT_NEAR(v.position.y, height(v.position.x, v.position.z), 1e-5f);
    EXPECT_NEAR(glm::dot(v.normal, slopeNormal), 1.0f, 1e-4f);
    EXPECT_EQ(v.colour.r, v.position.y > 0.0f ? 255 : 0) << "the colour function paints by height";
  }
  const Bounds b = t.bounds();
  EXPECT_NEAR(b.size().x, 10.0f, 1e-4f);
  EXPECT_NEAR(b.size().z, 20.0f, 1e-4f);
  EXPECT_NEAR(t.vertices.back().uv.x, 2.0f, 1e-5f) << "uv tiling";
}

TEST(MeshMerging, PartsKeepTheirPlacementAndColour) {
  ModelBuilder b;
  b.add(primitives::box(glm::vec3(1)), {5, 0, 0}, Colour(1, 0, 0, 1));
  b.add(primitives::box(glm::vec3(1)), {0, 0, 0}, Colour(0, 0, 1, 1), {0, 90, 0}, {2, 1, 1});
  EXPECT_EQ(b.partCount(), 2);
  const MeshData& m = b.mesh();
  ASSERT_EQ(m.vertices.size(), 48u);
  ASSERT_EQ(m.indices.size(), 72u);
  // Parts are appended in the order they were added, so vertices 0 to 23 are the first box and 24
  // to 47 the second. Vertex 30, checked below, is therefore a blue one.
  const Bounds first = MeshData{{m.vertices.begin(), m.vertices.begin() + 24}, {}}.bounds();
  EXPECT_NEAR(first.centre().x, 5.0f, 1e-5f);
  EXPECT_EQ(m.vertices[0].colour, glm::u8vec4(255, 0, 0, 255));
  const Bounds second = MeshData{{m.vertices.begin() + 24, m.vertices.end()}, {}}.bounds();
  EXPECT_NEAR(second.size().x, 1.0f, 1e-4f) << "scaled along its own x, then turned a quarter";
  EXPECT_NEAR(second.size().z, 2.0f, 1e-4f);
  EXPECT_EQ(m.vertices[30].colour, glm::u8vec4(0, 0, 255, 255));
  for (std::uint32_t i : m.indices) EXPECT_LT(i, 48u);
}

TEST(MeshMerging, MirroredPartStaysOutwardFacing) {
  MeshData m;
  // Mirroring one axis reverses the winding of every triangle, so append has to swap the corner
  // order back. Without that the cross products below would point inwards.
  m.append(primitives::box(glm::vec3(1)), glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const glm::vec3 a = m.vertices[m.indices[i]].position, p = m.vertices[m.indices[i + 1]].position,
                    q = m.vertices[m.indices[i + 2]].position;
    EXPECT_GT(glm::dot(glm::cross(p - a, q - a), (a + p + q) / 3.0f), 0.0f);
  }
}

TEST(MeshMerging, TintMultipliesVertexColours) {
  MeshData part = primitives::box(glm::vec3(1));
  part.setColour(Colour(1.0f, 0.5f, 1.0f, 1.0f));
  MeshData m;
  m.append(part, glm::mat4(1.0f), Colour(0.5f, 1.0f, 0.0f, 1.0f));
  // The product is taken per channel: 1.0 * 0.5 and 0.5 * 1.0 both give 127.5, which rounds to
  // 128, and the zero blue tint removes blue altogether.
  EXPECT_EQ(m.vertices[0].colour, glm::u8vec4(128, 128, 0, 255));
}

TEST(ModelLibrary, BuildsOnFirstUseAndRebuildsWhenReplaced) {
  int builds = 0;
  ModelLibrary::global().add("test-crate", [&] {
    ++builds;
    return primitives::box(glm::vec3(1));
  });
  EXPECT_TRUE(ModelLibrary::global().contains("test-crate"));
  EXPECT_EQ(builds, 0);
  const auto a = ModelLibrary::global().get("test-crate");
  const auto b = ModelLibrary::global().get("test-crate");
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(a, b);
  ModelLibrary::global().add("test-crate", [&] {
    ++builds;
    return primitives::sphere(1, 8, 4);
  });
  // The old mesh is still held by a, so the new one cannot land on the same address and the
  // pointer comparison is reliable.
  EXPECT_NE(ModelLibrary::global().get("test-crate"), a);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(ModelLibrary::global().get("nope"), nullptr);
}
