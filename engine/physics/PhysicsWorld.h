#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/BodyDesc.h"
#include "engine/physics/CharacterSetup.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/ShapeDesc.h"
#include "engine/physics/TriggerDesc.h"
#include "engine/physics/VehicleSetup.h"

namespace furrow {

class Character;
class PhysicsWorldImpl;
class Vehicle;

struct WorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    int substeps = 1;  // solver steps per step(), each dt / substeps long
    // Tests every trigger against everything at every step instead of only
    // those that moved or have a body changing near them. Same events, more
    // work: the reference the kept overlaps are checked against.
    bool retestAllTriggers = false;
};

// The engine's rigid-body world. It knows bodies, shapes, triggers, vehicles
// and characters by handle and user id only; the engine maps those to its
// objects. Operations on a handle whose object is gone do nothing, and reads
// return defaults. Everything runs on the calling thread.
class PhysicsWorld {
public:
    explicit PhysicsWorld(const WorldSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step of game time. In order: vehicles read their input, drag
    // slows every dynamic body, the solver runs its substeps, triggers are
    // tested at the final positions. Trigger events of this step are then in
    // triggerEvents().
    void step(float dt);
    // Events of the last step(), valid until the next one: first every exit,
    // then every enter, then every stay; within each, by trigger handle index,
    // then bodies before triggers, then by handle index. Exits of destroyed
    // triggers come first of all, in the order they were destroyed.
    const std::vector<TriggerEvent>& triggerEvents() const;

    void setGravity(glm::vec3 gravity);
    glm::vec3 gravity() const;

    // Shapes are shared: bodies and triggers keep theirs alive, so destroying a
    // shape only stops new uses of it. Returns an empty handle for a shape
    // that cannot be built (a height grid of the wrong size, a compound with a
    // missing child).
    ShapeHandle createShape(const ShapeDesc& desc);
    void destroyShape(ShapeHandle shape);
    bool contains(ShapeHandle shape) const;

    BodyHandle createBody(const BodyDesc& desc);
    // Also destroys a vehicle or character built on the body.
    void destroyBody(BodyHandle body);
    bool contains(BodyHandle body) const;
    std::uint64_t userId(BodyHandle body) const;
    BodyType bodyType(BodyHandle body) const;

    Pose pose(BodyHandle body) const;
    // Teleports: the body is there at once, wakes up and, with Reset, stops.
    void setPose(BodyHandle body, const Pose& pose, TeleportVelocity velocity = TeleportVelocity::Keep);
    // Kinematic bodies only: gets there over the next step, pushing what is in
    // the way with the speed that takes.
    void moveKinematic(BodyHandle body, const Pose& target);

    // Dynamic <-> kinematic. Kinematic bodies keep still under gravity and
    // collisions; turning dynamic again starts from rest.
    void setKinematic(BodyHandle body, bool kinematic);
    bool isKinematic(BodyHandle body) const;

    void setMass(BodyHandle body, float mass);
    float mass(BodyHandle body) const;
    // Game drag: each step v *= 1 / (1 + dt * drag). 5 stops a driving tractor
    // within about a second, 0.2 drags like mud, 0.01 is normal driving.
    void setLinearDrag(BodyHandle body, float drag);
    float linearDrag(BodyHandle body) const;
    void setAngularDrag(BodyHandle body, float drag);
    float angularDrag(BodyHandle body) const;

    glm::vec3 linearVelocity(BodyHandle body) const;   // of the centre of mass
    void setLinearVelocity(BodyHandle body, glm::vec3 velocity);
    glm::vec3 angularVelocity(BodyHandle body) const;  // rad/s, world axes
    void setAngularVelocity(BodyHandle body, glm::vec3 velocity);

    // Forces act over the next step; impulses change the velocity at once.
    void applyForce(BodyHandle body, glm::vec3 force);
    void applyForceAtPoint(BodyHandle body, glm::vec3 force, glm::vec3 worldPoint);
    void applyTorque(BodyHandle body, glm::vec3 torque);
    void applyImpulse(BodyHandle body, glm::vec3 impulse);
    void applyImpulseAtPoint(BodyHandle body, glm::vec3 impulse, glm::vec3 worldPoint);

    void setRotationLocked(BodyHandle body, glm::bvec3 lockedWorldAxes);
    void setUseGravity(BodyHandle body, bool useGravity);
    bool usesGravity(BodyHandle body) const;

    // A disabled body leaves the world: nothing hits it, rays miss it, triggers
    // report its exit on the next step.
    void setEnabled(BodyHandle body, bool enabled);
    bool isEnabled(BodyHandle body) const;
    void setCollisionFilter(BodyHandle body, const CollisionFilter& filter);

    // Overlaps are tested at the end of each step; enabling, disabling,
    // moving or destroying anything takes effect then. An overlap gives one
    // enter on its first step, one stay on every later step and one exit on
    // the first step without it. A disabled trigger reports nothing and ends
    // its overlaps with exits; enabled again while overlapping it enters anew.
    TriggerHandle createTrigger(const TriggerDesc& desc);
    void destroyTrigger(TriggerHandle trigger);  // its overlaps exit next step
    bool contains(TriggerHandle trigger) const;
    std::uint64_t userId(TriggerHandle trigger) const;
    void setEnabled(TriggerHandle trigger, bool enabled);
    bool isEnabled(TriggerHandle trigger) const;
    // World pose, or the offset from the followed body.
    void setPose(TriggerHandle trigger, const Pose& pose);
    Pose pose(TriggerHandle trigger) const;  // always the world pose
    void setCollisionFilter(TriggerHandle trigger, const CollisionFilter& filter);

    // Closest hit on bodies (never triggers) within maxDistance.
    std::optional<RayHit> rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  const QueryFilter& filter = {}) const;
    // Every hit, nearest first.
    std::vector<RayHit> rayCastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                   const QueryFilter& filter = {}) const;
    // A sphere swept from origin; distance is how far its centre travelled.
    std::optional<RayHit> sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                     const QueryFilter& filter = {}) const;
    // A box (half its size each way, turned by `rotation`) swept from origin;
    // distance is how far its centre travelled.
    std::optional<RayHit> boxCast(glm::vec3 origin, glm::vec3 halfExtents, glm::quat rotation, glm::vec3 direction,
                                  float maxDistance, const QueryFilter& filter = {}) const;

    // A vehicle on an existing dynamic body; the chassis body outlives it.
    VehicleHandle createVehicle(BodyHandle chassis, const VehicleSetup& setup);
    void destroyVehicle(VehicleHandle vehicle);
    // Valid until the vehicle is destroyed; do not keep it beyond one call.
    Vehicle* vehicle(VehicleHandle vehicle);

    // A character with a capsule body of its own, destroyed with it.
    CharacterHandle createCharacter(const CharacterSetup& setup);
    void destroyCharacter(CharacterHandle character);
    Character* character(CharacterHandle character);

private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace furrow
