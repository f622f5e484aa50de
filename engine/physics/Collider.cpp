/*
 * Describes each collider as a ShapeDesc at a given scale and tells the physics system when one is
 * enabled, disabled or changed. The numbers from shapeKey start with a different tag for each
 * type, so a box and a sphere with equal fields stay distinct. Terrain and meshes put only the
 * sizes of their arrays in the key, so edits inside those arrays show through markChanged and its
 * counter instead.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace furrow {

std::uint64_t Collider::nextSerial() {
    // Atomic, so colliders constructed on different threads still get different numbers.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

void Collider::reflect(Reflector<Collider>& r) { r.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center); }

// Searches from the collider's own object upwards and takes the nearest active body. A disabled
// Rigidbody is passed over, so the collider then belongs to the next active one above, or to none.
Rigidbody* Collider::attachedRigidbody() const {
    for (Object* o = &object(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::onEnable() {
    if (auto* s = PhysicsSystem::of(engine())) s->addCollider(*this);
}

void Collider::onDisable() {
    if (auto* s = PhysicsSystem::of(engine())) s->removeCollider(*this);
}

void Collider::markChanged() {
    // Counted even when there is no physics system to tell.
    ++changes_;
    if (auto* s = PhysicsSystem::of(engine())) s->colliderChanged(*this);
}

// ---- box ----

void BoxCollider::reflect(Reflector<BoxCollider>& r) { r.base<Collider>().field("size", &BoxCollider::size); }
// Halved because the box is given by its half sizes; a size of 2 at scale -3 gives 3.
ShapeDesc BoxCollider::shape(glm::vec3 scale) const { return BoxShape{glm::abs(size * scale) * 0.5f}; }
void BoxCollider::shapeKey(std::vector<float>& out) const { out.insert(out.end(), {1.0f, size.x, size.y, size.z}); }

// ---- sphere ----

void SphereCollider::reflect(Reflector<SphereCollider>& r) { r.base<Collider>().field("radius", &SphereCollider::radius); }
ShapeDesc SphereCollider::shape(glm::vec3 scale) const {
    glm::vec3 s = glm::abs(scale);
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 2, 1) becomes
    // 1.
    return SphereShape{radius * std::max({s.x, s.y, s.z})};
}
void SphereCollider::shapeKey(std::vector<float>& out) const { out.insert(out.end(), {2.0f, radius}); }

// ---- capsule ----

void CapsuleCollider::reflect(Reflector<CapsuleCollider>& r) {
    r.base<Collider>().field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
}
ShapeDesc CapsuleCollider::shape(glm::vec3 scale) const {
    glm::vec3 s = glm::abs(scale);
    float rad = radius * std::max(s.x, s.z);
    // A capsule shorter than its two caps is impossible, so the height is raised to at least twice
    // the scaled radius.
    return CapsuleShape{rad, std::max(height * s.y, 2.0f * rad)};
}
void CapsuleCollider::shapeKey(std::vector<float>& out) const { out.insert(out.end(), {3.0f, radius, height}); }

// ---- terrain ----

void TerrainCollider::reflect(Reflector<TerrainCollider>& r) {
    r.base<Collider>()
        .field("columns", &TerrainCollider::columns)
        .field("rows", &TerrainCollider::rows)
        .field("spacing", &TerrainCollider::spacing)
        .field("heights", &TerrainCollider::heights);
}

ShapeDesc TerrainCollider::shape(glm::vec3 scale) const {
    HeightFieldShape h;
    h.columns = std::max(columns, 2);
    h.rows = std::max(rows, 2);
    // The grid has one spacing for both directions, taken from the X scale; the Z scale has no
    // effect.
    h.spacing = spacing * std::fabs(scale.x);
    h.heights.assign(static_cast<size_t>(h.columns) * h.rows, 0.0f);
    // Surplus heights are ignored and missing ones stay 0: a 3 by 3 grid with 7 heights ends in
    // two zeros.
    for (size_t i = 0; i < h.heights.size() && i < heights.size(); ++i) h.heights[i] = heights[i] * scale.y;
    return h;
}

void TerrainCollider::shapeKey(std::vector<float>& out) const {
    out.insert(out.end(), {4.0f, static_cast<float>(columns), static_cast<float>(rows), spacing,
                           static_cast<float>(heights.size())});
}

void TerrainCollider::setHeights(int c, int r, float s, std::vector<float> h) {
    columns = c;
    rows = r;
    spacing = s;
    heights = std::move(h);
    // Comes after all four fields are set, and is needed because new heights of the same count
    // leave the key unchanged.
    markChanged();
}

// Blends the four samples around the point. The object's transform and scale play no part, so x
// and z are in its own unscaled frame.
float TerrainCollider::heightAt(float x, float z) const {
    if (columns < 2 || rows < 2 || spacing <= 0.0f) return center.y;
    auto sample = [&](int c, int r) {
        // Clamping carries the edge heights on outwards for points beyond the grid.
        c = std::clamp(c, 0, columns - 1);
        r = std::clamp(r, 0, rows - 1);
        size_t i = static_cast<size_t>(r) * columns + c;
        return i < heights.size() ? heights[i] : 0.0f;
    };
    // The grid is centred: with 5 columns, spacing 2 and center.x 0, x = 1 gives 2.5, midway
    // between columns 2 and 3.
    float fx = (x - center.x) / spacing + (columns - 1) * 0.5f;
    float fz = (z - center.z) / spacing + (rows - 1) * 0.5f;
    // Floor rather than a plain cast keeps the fractions between 0 and 1 for negative positions
    // too: -0.5 gives cell -1 and fraction 0.5.
    int c0 = static_cast<int>(std::floor(fx)), r0 = static_cast<int>(std::floor(fz));
    float tx = fx - c0, tz = fz - r0;
    float a = sample(c0, r0) + (sample(c0 + 1, r0) - sample(c0, r0)) * tx;
    float b = sample(c0, r0 + 1) + (sample(c0 + 1, r0 + 1) - sample(c0, r0 + 1)) * tx;
    return center.y + a + (b - a) * tz;
}

// ---- mesh ----

void MeshCollider::reflect(Reflector<MeshCollider>& r) {
    r.base<Collider>().field("vertices", &MeshCollider::vertices).field("indices", &MeshCollider::indices);
}

ShapeDesc MeshCollider::shape(glm::vec3 scale) const {
    TriangleMeshShape m;
    m.vertices.reserve(vertices.size());
    for (const glm::vec3& v : vertices) m.vertices.push_back(v * scale);
    // A negative index becomes 0; cast directly it would wrap to a huge unsigned number.
    for (int i : indices) m.indices.push_back(static_cast<std::uint32_t>(std::max(i, 0)));
    return m;
}

void MeshCollider::shapeKey(std::vector<float>& out) const {
    out.insert(out.end(), {5.0f, static_cast<float>(vertices.size()), static_cast<float>(indices.size())});
}

}  // namespace furrow
