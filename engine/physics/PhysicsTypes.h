#pragma once
// Small value types shared by the physics layer's public interface. Nothing
// here knows about Bullet or about game objects: the engine maps user ids and
// handles to its own objects.

#include <compare>
#include <cstdint>
#include <optional>
#include <variant>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace furrow {

// A generational reference into one of PhysicsWorld's stores. It reads as gone
// (PhysicsWorld::contains is false, operations do nothing) once the thing it
// named is destroyed, even if the slot is reused later. A default handle names
// nothing.
template <class Tag>
struct PhysicsHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // slots start at generation 1, so 0 never matches

    explicit operator bool() const { return generation != 0; }
    friend auto operator<=>(const PhysicsHandle&, const PhysicsHandle&) = default;
};

using ShapeHandle = PhysicsHandle<struct ShapeTag>;
using BodyHandle = PhysicsHandle<struct BodyTag>;
using TriggerHandle = PhysicsHandle<struct TriggerTag>;
using VehicleHandle = PhysicsHandle<struct VehicleTag>;
using CharacterHandle = PhysicsHandle<struct CharacterTag>;

// World placement: right-handed, +Y up, metres.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // (w, x, y, z): no rotation
};

enum class BodyType {
    Static,     // never moves by itself; placed by setPose
    Dynamic,    // moved by forces, gravity and collisions
    Kinematic,  // moved only by placement; pushes dynamic bodies, is never pushed
};

// Collision layers are bits. A pair interacts when each side's layer is in the
// other side's mask.
using CollisionMask = std::uint32_t;
namespace layers {
inline constexpr CollisionMask Default = 1u << 0;
inline constexpr CollisionMask Static = 1u << 1;
inline constexpr CollisionMask Character = 1u << 2;
inline constexpr CollisionMask Vehicle = 1u << 3;
inline constexpr CollisionMask Trigger = 1u << 4;
inline constexpr CollisionMask IgnoreRaycast = 1u << 5;
inline constexpr CollisionMask All = ~0u;
// What ray and sphere casts look at unless told otherwise.
inline constexpr CollisionMask DefaultQuery = All & ~IgnoreRaycast;
}  // namespace layers

struct CollisionFilter {
    CollisionMask layer = layers::Default;
    CollisionMask mask = layers::All;
};

// What a teleport does to the body's motion.
enum class TeleportVelocity { Keep, Reset };

struct QueryFilter {
    CollisionMask mask = layers::DefaultQuery;
    std::optional<BodyHandle> ignore;  // typically the caster's own body
};

struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;  // from the query origin along its direction
    BodyHandle body;
    std::uint64_t userId = 0;
    int part = -1;          // child of a compound shape that was hit, -1 otherwise
};

enum class TriggerPhase { Enter, Stay, Exit };

// One change of overlap between a trigger and another collider, produced by
// PhysicsWorld::step. `other` is a body, or a trigger that follows a body.
struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    TriggerHandle trigger;
    std::uint64_t triggerUserId = 0;
    std::variant<BodyHandle, TriggerHandle> other;
    std::uint64_t otherUserId = 0;
    // Which child of the other side's compound shape overlaps (a body made of
    // several colliders reports each of them); -1 for a plain shape.
    int otherPart = -1;
};

}  // namespace furrow
