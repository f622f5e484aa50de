#pragma once
// Runs the physics world for the engine's scenes. Each fixed step of game
// time (the engine calls fixedStep per 0.02 s of game clock, so a slowed clock
// slows the world and a stopped one stops it) it:
//   1. brings the world up to date with the scene: new, changed, enabled and
//      disabled colliders and bodies, objects placed by code (a changed
//      Transform teleports its body), changed Rigidbody fields;
//   2. moves walking characters;
//   3. steps the world;
//   4. writes the new placement of every moving body back to its Transform;
//   5. delivers trigger enter / stay / exit to the components of both objects
//      (and of the Rigidbody's object when the collider sits below it).
// A collider that is disabled, deactivated or destroyed while overlapping
// delivers its exits at once, to every party still active.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/DrawnPlacement.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace furrow {

class Collider;
class Rigidbody;
class CharacterMover;

struct PhysicsHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;    // valid during the calling code's own callback only
    Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
};

class PhysicsSystem : public EngineSystem {
public:
    explicit PhysicsSystem(Engine& engine, const WorldSettings& settings = {});
    ~PhysicsSystem() override;

    // The engine's physics system, added (and every existing collider picked up) on first call.
    static PhysicsSystem& install(Engine& engine);
    static PhysicsSystem* of(Engine& engine);

    PhysicsWorld& world() { return world_; }
    Engine& engine() { return engine_; }

    void fixedStep(float dt) override;
    // Brings the world up to date with the scene now. Every step does it in
    // full; queries between steps pick up added and removed colliders and
    // bodies and objects placed by code (changed shapes wait for the next
    // step). Only what changed is looked at: colliders that came or went or
    // were marked changed, colliders whose transform was placed by code, and
    // the few rigid bodies' fields; a step in which nothing was placed and
    // nothing changed costs next to nothing here.
    void sync();

    std::optional<PhysicsHit> rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      CollisionMask mask = layers::DefaultQuery, const Rigidbody* ignore = nullptr);
    std::optional<PhysicsHit> sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                         CollisionMask mask = layers::DefaultQuery, const Rigidbody* ignore = nullptr);
    std::optional<PhysicsHit> boxCast(glm::vec3 origin, glm::vec3 halfExtents, glm::quat rotation, glm::vec3 direction,
                                      float maxDistance, CollisionMask mask = layers::DefaultQuery,
                                      const Rigidbody* ignore = nullptr);

    // The world body of a Rigidbody (built now if due), and back.
    BodyHandle bodyOf(Rigidbody& rb);
    Collider* colliderOf(BodyHandle body, int part = -1) const;
    // Colliders currently overlapping the trigger collider `trigger`.
    std::vector<Collider*> overlapping(const Collider& trigger) const;

    // ---- called by the components ----
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    // Its fields changed: the next step rebuilds it if its shape did.
    void colliderChanged(const Collider& c);
    void addRigidbody(Rigidbody& rb);
    void removeRigidbody(Rigidbody& rb);
    void applyRigidbodyFields(Rigidbody& rb);

private:
    struct ColliderRec;
    struct RigidRec;
    struct PairKey {
        std::uint64_t trigger, other;
        friend auto operator<=>(const PairKey&, const PairKey&) = default;
    };

    void dropDeadRecords();
    void refreshCollider(ColliderRec& rec);
    void refreshRigid(RigidRec& r);
    void buildRiders();
    void markPartsChanged(std::uint64_t rigid);
    const std::vector<ColliderRec*>& attachedColliders();
    void syncShapes();
    void quickSync();
    void buildRigid(RigidRec& r);
    void destroyRigid(RigidRec& r);
    void buildLoose(ColliderRec& c);
    void destroyLoose(ColliderRec& c);
    void pushPlacements();
    void pullPlacements();
    void noteStepStart();
    void noteStepEnd();
    void deliverTriggerEvents();
    void dropPairsOf(std::uint64_t serial, bool deliver);
    void deliver(TriggerPhase phase, Collider& receiverSide, Collider& other);
    Collider* colliderForEvent(const std::variant<BodyHandle, TriggerHandle>& other, std::uint64_t userId, int part) const;
    std::optional<PhysicsHit> toHit(const std::optional<RayHit>& hit) const;

    Engine& engine_;
    PhysicsWorld world_;
    std::map<std::uint64_t, std::unique_ptr<ColliderRec>> colliders_;  // by collider serial
    std::map<std::uint64_t, std::unique_ptr<RigidRec>> rigids_;        // by rigid serial
    std::unordered_map<const Rigidbody*, std::uint64_t> rigidSerial_;
    std::uint64_t nextRigidSerial_ = 1;
    std::map<PairKey, bool> pairs_;  // overlapping now; value: the other side is a trigger too
    // Scratch of deliverTriggerEvents, kept from step to step.
    std::vector<std::pair<PairKey, bool>> nowPairs_;
    std::vector<PairKey> exitPairs_, enterPairs_, stayPairs_;
    std::vector<ColliderRec*> order_;     // every collider record, by serial (compound order)
    std::vector<ColliderRec*> attached_;  // those moving with a body
    bool attachedStale_ = true;
    bool structureChanged_ = true;        // colliders or bodies came or went since the last sync
    bool everyColliderPending_ = false;   // a body came or went: any collider may have changed body
    bool anyPending_ = false;             // some collider is pending
    bool ridersToBuild_ = false;          // some riding trigger has no trigger in the world
    std::uint64_t shapesSeenAt_ = 0;      // Transform::latestVersion() at the last look at the colliders
    std::uint64_t placementsPushedAt_ = 0;  // ... and when placements were last pushed to the world
    std::vector<float> scratchKey_;
    // The moving bodies' objects and where they stood as the current step began.
    std::vector<std::pair<Object*, DrawnPlacement::Pose>> stepStart_;
};

// Game-facing queries on the current engine's physics.
namespace Physics {
std::optional<PhysicsHit> rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  CollisionMask mask = layers::DefaultQuery);
std::optional<PhysicsHit> sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                     CollisionMask mask = layers::DefaultQuery);
std::optional<PhysicsHit> boxCast(glm::vec3 origin, glm::vec3 halfExtents, glm::quat rotation, glm::vec3 direction,
                                  float maxDistance, CollisionMask mask = layers::DefaultQuery,
                                  const Rigidbody* ignore = nullptr);
}  // namespace Physics

class TypeRegistry;
// Registers Rigidbody, the colliders and CharacterMover for scene data.
void registerPhysicsTypes(TypeRegistry& r);

}  // namespace furrow
