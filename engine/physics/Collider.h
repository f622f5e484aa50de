#pragma once
// Colliders: the shapes objects have in the physics world. A collider on an
// object with a Rigidbody (or below one) moves with that body; any other
// collider is static scenery. A trigger collider (isTrigger) is a volume that
// nothing bumps into: it reports what enters, stays in and leaves it, to the
// components of both objects (onTriggerEnter / onTriggerStay / onTriggerExit).
//
// Scene data sets the shape fields before the collider starts. Code that
// changes them on a running collider calls markChanged() afterwards (the
// scenario driver's `set` does it); the physics system rebuilds the shape at
// its next step. Moving, scaling or reparenting the object needs no call: the
// transform tells. Positions and sizes are in the object's own frame and
// follow its scale.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ShapeDesc.h"

namespace furrow {

class Rigidbody;
class PhysicsSystem;

class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};

    static void reflect(Reflector<Collider>& r);

    // The Rigidbody this collider moves with (on its object or an ancestor), or null.
    Rigidbody* attachedRigidbody() const;

    // The collider's shape for an object of this scale, centred on its own origin
    // (the caller places it at `center`).
    virtual ShapeDesc shape(glm::vec3 scale) const = 0;
    // Numbers that define the shape; a change rebuilds it.
    virtual void shapeKey(std::vector<float>& out) const = 0;

    void onEnable() final;
    void onDisable() final;
    void onFieldsWritten() final { markChanged(); }

    // Its fields (or, for terrain and meshes, the data they hold) were
    // changed in place: the physics system looks at it again at its next step.
    void markChanged();
    // How many times markChanged() was called.
    std::uint64_t changeCount() const { return changes_; }

    // Engine side: a number unique to this collider in the process, for stable ordering.
    std::uint64_t serial() const { return serial_; }

private:
    std::uint64_t changes_ = 0;
    std::uint64_t serial_ = nextSerial();
    static std::uint64_t nextSerial();
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};
    static void reflect(Reflector<BoxCollider>& r);
    ShapeDesc shape(glm::vec3 scale) const override;
    void shapeKey(std::vector<float>& out) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    static void reflect(Reflector<SphereCollider>& r);
    ShapeDesc shape(glm::vec3 scale) const override;
    void shapeKey(std::vector<float>& out) const override;
};

// Upright along the object's Y axis.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // caps included
    static void reflect(Reflector<CapsuleCollider>& r);
    ShapeDesc shape(glm::vec3 scale) const override;
    void shapeKey(std::vector<float>& out) const override;
};

// Ground from a grid of heights (always static). Sample (column, row) lies at
// ((column - (columns-1)/2) * spacing, height, (row - (rows-1)/2) * spacing)
// from `center`. After editing `heights` in place call markChanged().
class TerrainCollider : public Collider {
public:
    int columns = 2;
    int rows = 2;
    float spacing = 1.0f;
    std::vector<float> heights;  // rows * columns, row after row; missing samples read as 0

    static void reflect(Reflector<TerrainCollider>& r);
    ShapeDesc shape(glm::vec3 scale) const override;
    void shapeKey(std::vector<float>& out) const override;
    void setHeights(int columns, int rows, float spacing, std::vector<float> heights);
    // Ground height under a world point from the grid itself (no physics), for placing things.
    float heightAt(float localX, float localZ) const;
};

// Static triangles: buildings, fences, bridges. Always static.
class MeshCollider : public Collider {
public:
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;  // three per triangle

    static void reflect(Reflector<MeshCollider>& r);
    ShapeDesc shape(glm::vec3 scale) const override;
    void shapeKey(std::vector<float>& out) const override;
};

}  // namespace furrow
