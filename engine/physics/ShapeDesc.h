#pragma once
// Descriptions of collision shapes. PhysicsWorld::createShape turns one into a
// shape that any number of bodies and triggers can share.

#include <cstdint>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace furrow {

struct BoxShape {
    glm::vec3 halfExtents{0.5f};
};

struct SphereShape {
    float radius = 0.5f;
};

// Upright along local Y. `height` is the full height, caps included.
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;
};

// Upright along local Y.
struct CylinderShape {
    float radius = 0.5f;
    float height = 1.0f;
};

// Static terrain from a grid of heights. Sample (column, row) sits at local
// ((column - (columns-1)/2) * spacing, height, (row - (rows-1)/2) * spacing):
// the grid is centred on its body in X and Z, and heights are local Y as given.
struct HeightFieldShape {
    int columns = 0;              // samples along X
    int rows = 0;                 // samples along Z
    float spacing = 1.0f;         // metres between neighbouring samples
    std::vector<float> heights;   // rows * columns values, row after row
};

// Static triangle soup (buildings, fences, props that never move).
struct TriangleMeshShape {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

struct CompoundChild {
    ShapeHandle shape;
    Pose offset;  // the child's placement in the compound's frame
};

// Several shapes moving as one (a tractor's cab, bonnet and hitch).
struct CompoundShape {
    std::vector<CompoundChild> children;
};

using ShapeDesc = std::variant<BoxShape, SphereShape, CapsuleShape, CylinderShape, HeightFieldShape,
                               TriangleMeshShape, CompoundShape>;

}  // namespace furrow
