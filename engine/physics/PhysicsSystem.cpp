/*
 * Keeps a physics world in step with the scene's Collider and Rigidbody components, and reports
 * trigger overlaps back to them. Registering a component only fills a record and raises flags; the
 * world's objects are made at the next sync, which refreshes colliders first, then bodies, then
 * the triggers that ride on bodies. A fixed step syncs, lets walkers act, steps the world, writes
 * the new placements into the transforms and delivers trigger events last. Transform versions kept
 * in the records tell a placement by code from one the world itself wrote. Queries sync what they
 * need before they ask the world.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/DrawnPlacement.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Character.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace furrow {

namespace {
// Rigid bodies carry their own serial with this bit set; colliders' plain serials.
constexpr std::uint64_t kRigidBit = 1ull << 63;

// The tolerance is 1e-4 for values up to 1 and grows with larger ones: 50 may differ by 0.005.
// Relative placements are worked out anew from world transforms and wobble by rounding as a body
// moves; an exact comparison would rebuild bodies for nothing. A collider that gains or loses its
// body changes the key's length, so it never matches.
bool sameKey(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-4f * std::max(1.0f, std::fabs(a[i]))) return false;
    return true;
}

// Scale is left out: it goes into the shapes when they are created, and callers apply the
// collider's centre themselves.
Pose worldPose(const Transform& t) { return {t.position(), t.rotation()}; }
}  // namespace

// One registered collider, in one of three states. Loose (rigid is 0), it owns a static body, a
// trigger or a character. Attached and solid, its handles stay empty and built stays false,
// because its shape belongs to the RigidRec. Attached as a trigger, it owns a shape and a trigger
// that follows the body.
struct PhysicsSystem::ColliderRec {
    Ref<Collider> collider;
    std::uint64_t serial = 0;
    bool mover = false;       // a CharacterMover: always its own walking body, never part of another
    std::uint64_t rigid = 0;  // serial of the RigidRec it moves with; 0 when loose
    bool solidPart = false;   // attached and solid at the last look: one of its body's parts
    std::vector<float> key;   // what it was last built from
    bool built = false;
    // Loose colliders own their world object; attached triggers own their trigger.
    ShapeHandle shape;
    // Static scenery; the moving body of an attached collider is in its RigidRec.
    BodyHandle body;
    TriggerHandle trigger;
    CharacterHandle character;
    std::uint64_t version = 0;  // transform version of the placement the world has (loose ones)
    Pose relative;              // attached: placement of the shape in the body's frame
    // The next sync looks at the collider again when its transform moves on
    // from seenPlacement (placed, scaled or reparented by code), or when it is
    // pending: new, its fields changed (Collider::markChanged), or the bodies
    // around it came or went.
    std::uint64_t seenPlacement = 0;
    // Raise anyPending_ along with this, or syncShapes may skip its loop over the colliders.
    bool pending = true;
    std::uint64_t changes = 0;  // Collider::changeCount() it was built at
};

// One registered Rigidbody and the world body made for it. Most changes to its fields are applied
// to the living body; a change of parts, rotation lock or centre of mass replaces the body, and
// with it the handle.
struct PhysicsSystem::RigidRec {
    Ref<Rigidbody> rb;
    std::uint64_t serial = 0;
    BodyHandle body;
    // Owned here: the children first and the compound made of them last.
    std::vector<ShapeHandle> shapes;
    // colliderForEvent uses the part number of a hit or event as an index into this list, so the
    // order must stay that of the compound's children.
    std::vector<std::uint64_t> parts;  // solid colliders, in compound order
    bool partsChanged = true;          // a part came, went or changed shape since the body was built
    bool built = false;
    // Transform version the world's body agrees with; any other version means the object was
    // placed by code and pushPlacements must move the body.
    std::uint64_t version = 0;
    // What the world has now, to notice writes to the fields.
    float mass = 0, drag = 0, angularDrag = 0;
    bool kinematic = false, gravity = true;
    // This and the centre of mass are only given to a body as it is created, so refreshRigid
    // rebuilds when either differs.
    bool freezeRotation = false;
    glm::vec3 centerOfMass{0.0f};
};

PhysicsSystem::PhysicsSystem(Engine& engine, const WorldSettings& settings) : engine_(engine), world_(settings) {}

// Defaulted here because the record types are complete only in this file, and destroying the maps
// that own them needs complete types.
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::of(Engine& engine) { return engine.system<PhysicsSystem>(); }

// Calling it again returns the system the engine already has, with nothing registered twice.
PhysicsSystem& PhysicsSystem::install(Engine& engine) {
    if (PhysicsSystem* s = of(engine)) return *s;
    registerPhysicsTypes(TypeRegistry::global());
    auto sys = std::make_shared<PhysicsSystem>(engine);
    PhysicsSystem& ref = *sys;
    engine.addSystem(sys);
    // Components enabled before the system existed are picked up by hand. Nothing is built yet, so
    // it does not matter that bodies come before colliders: the first sync works out who rides on
    // whom.
    for (Rigidbody* rb : engine.findComponents<Rigidbody>())
        if (rb->isActiveAndEnabled()) ref.addRigidbody(*rb);
    for (Collider* c : engine.findComponents<Collider>())
        if (c->isActiveAndEnabled()) ref.addCollider(*c);
    return ref;
}

// ---- registration ----

void PhysicsSystem::addCollider(Collider& c) {
    // Adding a collider that is already known reuses its record and whatever it has built; it is
    // merely looked at again.
    auto& rec = colliders_[c.serial()];
    if (!rec) rec = std::make_unique<ColliderRec>();
    rec->collider = Ref<Collider>(&c);
    rec->serial = c.serial();
    rec->mover = dynamic_cast<CharacterMover*>(&c) != nullptr;
    rec->pending = true;
    anyPending_ = true;  // built at the next sync even if nothing anywhere is placed before it
    structureChanged_ = true;
}

// Only flags the record, so any number of changes between two syncs cost one refresh. A collider
// that is not registered is ignored.
void PhysicsSystem::colliderChanged(const Collider& c) {
    auto it = colliders_.find(c.serial());
    if (it == colliders_.end()) return;
    it->second->pending = true;
    anyPending_ = true;
}

void PhysicsSystem::removeCollider(Collider& c) {
    auto it = colliders_.find(c.serial());
    if (it == colliders_.end()) return;
    ColliderRec& rec = *it->second;
    // Exits first, while both sides can still be reached.
    dropPairsOf(rec.serial, true);
    // The exit handlers may have removed this very collider, which would leave both the iterator
    // and rec dangling, so it is looked up again.
    it = colliders_.find(c.serial());
    if (it == colliders_.end()) return;
    destroyLoose(*it->second);
    if (it->second->solidPart) markPartsChanged(it->second->rigid);  // rebuilt without it at the next sync
    std::erase(order_, it->second.get());  // no list may keep it until the next sync
    // attached_ may also hold a plain pointer to the record, so it must be refilled before anyone
    // reads it.
    attachedStale_ = true;
    colliders_.erase(it);
    structureChanged_ = true;
}

void PhysicsSystem::addRigidbody(Rigidbody& rb) {
    auto [it, fresh] = rigidSerial_.try_emplace(&rb, 0);
    // The top bit keeps body serials apart from collider serials, so a user id coming back from
    // the world tells which map to search.
    if (fresh) it->second = kRigidBit | nextRigidSerial_++;
    auto& rec = rigids_[it->second];
    if (!rec) rec = std::make_unique<RigidRec>();
    rec->rb = Ref<Rigidbody>(&rb);
    rec->serial = it->second;
    rec->partsChanged = true;
    // Colliders on and below its object may move with it from now on.
    structureChanged_ = true;
    // None of those colliders has moved, so their transform versions would not give them away;
    // each has to ask for its body again.
    everyColliderPending_ = true;
}

void PhysicsSystem::removeRigidbody(Rigidbody& rb) {
    auto s = rigidSerial_.find(&rb);
    if (s == rigidSerial_.end()) return;
    auto it = rigids_.find(s->second);
    if (it != rigids_.end()) {
        // Frees the riding colliders before the record goes, so that no ColliderRec is left with a
        // rigid serial that leads nowhere.
        destroyRigid(*it->second);
        rigids_.erase(it);
    }
    // The map is keyed by address, and a later Rigidbody may be given the same one; a leftover
    // entry would hand it the old serial.
    rigidSerial_.erase(s);
    structureChanged_ = true;
    everyColliderPending_ = true;  // its colliders fall to the next body up, or become scenery
}

// Syncs first, so a Rigidbody added a moment ago already has its body. The result is an empty
// handle for one that is not registered. Do not keep the handle for long: a rebuild destroys the
// body and makes another.
BodyHandle PhysicsSystem::bodyOf(Rigidbody& rb) {
    quickSync();
    auto s = rigidSerial_.find(&rb);
    if (s == rigidSerial_.end()) return {};
    auto it = rigids_.find(s->second);
    return it == rigids_.end() ? BodyHandle{} : it->second->body;
}

// Compares each field with the copy of what the world has and sends only the differences, updating
// the copy in the same expression. Before the first build it does nothing, since buildRigid reads
// all the fields itself.
void PhysicsSystem::applyRigidbodyFields(Rigidbody& rb) {
    auto s = rigidSerial_.find(&rb);
    if (s == rigidSerial_.end()) return;
    auto it = rigids_.find(s->second);
    if (it == rigids_.end() || !it->second->built) return;
    RigidRec& r = *it->second;
    if (!r.body) return;
    if (r.mass != rb.mass) world_.setMass(r.body, r.mass = rb.mass);
    if (r.drag != rb.drag) world_.setLinearDrag(r.body, r.drag = rb.drag);
    if (r.angularDrag != rb.angularDrag) world_.setAngularDrag(r.body, r.angularDrag = rb.angularDrag);
    if (r.gravity != rb.useGravity) world_.setUseGravity(r.body, r.gravity = rb.useGravity);
    if (r.kinematic != rb.isKinematic) {
        // Placed by code just before freezing: take that placement with it.
        world_.setPose(r.body, worldPose(rb.transform()), TeleportVelocity::Reset);
        // The pose has just been sent, so pushPlacements need not send it again.
        r.version = rb.transform().version();
        world_.setKinematic(r.body, r.kinematic = rb.isKinematic);
    }
}

// ---- building ----

void PhysicsSystem::destroyLoose(ColliderRec& c) {
    // Whatever uses the shape goes before the shape. The handles are then emptied, so a second
    // call does nothing, and neither does one for a solid part, which owns no world object.
    if (c.character) world_.destroyCharacter(c.character);
    if (c.body) world_.destroyBody(c.body);
    if (c.trigger) world_.destroyTrigger(c.trigger);
    if (c.shape) world_.destroyShape(c.shape);
    c.character = {};
    c.body = {};
    c.trigger = {};
    c.shape = {};
    c.built = false;
}

// Serial 0 (loose) or the serial of a body already removed finds nothing and is ignored.
void PhysicsSystem::markPartsChanged(std::uint64_t rigid) {
    if (auto r = rigids_.find(rigid); r != rigids_.end()) r->second->partsChanged = true;
}

void PhysicsSystem::destroyRigid(RigidRec& r) {
    for (auto& [serial, c] : colliders_)
        if (c->rigid == r.serial) {
            // A riding trigger follows r.body, so it is destroyed before the body is.
            destroyLoose(*c);
            c->rigid = 0;
            c->solidPart = false;
            attachedStale_ = true;
            // With rigid now 0, a collider that turns into scenery would pass the first test in
            // refreshCollider; an empty key is sure to differ and makes it build.
            c->key.clear();
            c->pending = true;
            anyPending_ = true;
        }
    if (r.body) world_.destroyBody(r.body);
    for (ShapeHandle s : r.shapes) world_.destroyShape(s);
    r.shapes.clear();
    r.body = {};
    r.built = false;
}

// Gives a loose collider its own world object: a character for a mover, otherwise a trigger or a
// static body. Starting with destroyLoose, it can be called on a record that is already built.
void PhysicsSystem::buildLoose(ColliderRec& rec) {
    destroyLoose(rec);
    Collider* c = rec.collider.get();
    if (!c) return;
    const Transform& t = c->transform();
    const glm::vec3 scale = t.lossyScale();
    Pose pose = worldPose(t);
    // The centre is in the object's local space, so it is scaled, then rotated, then added. A
    // centre of (0, 1, 0) on an unrotated object at height 3 with scale 2 puts the shape at height
    // 5.
    pose.position += pose.rotation * (c->center * scale);
    if (auto* mover = dynamic_cast<CharacterMover*>(c)) {
        CharacterSetup setup;
        // Mirrored (negative) scales still give positive sizes. The wider horizontal scale sets
        // the radius, and the height is at least the diameter: radius 0.5 and height 2 with scale
        // (1, 1, 3) become radius 1.5 and height 3.
        glm::vec3 s = glm::abs(scale);
        setup.radius = mover->radius * std::max(s.x, s.z);
        setup.height = std::max(mover->height * s.y, 2.0f * setup.radius);
        setup.mass = mover->mass;
        // The identity rotation keeps the walker upright however its object is turned;
        // pushPlacements does the same.
        setup.pose = {pose.position, glm::quat(1, 0, 0, 0)};
        setup.maxSlopeDegrees = mover->maxSlope;
        setup.groundSnap = mover->stepOffset;
        setup.userId = rec.serial;
        rec.character = world_.createCharacter(setup);
    } else {
        rec.shape = world_.createShape(c->shape(scale));
        // The record stays unbuilt and pushPlacements passes over it. Its key is already stored,
        // so only a further change to the collider or its body tries again.
        if (!rec.shape) return;
        if (c->isTrigger) {
            TriggerDesc d;
            d.shape = rec.shape;
            d.pose = pose;
            d.userId = rec.serial;
            rec.trigger = world_.createTrigger(d);
        } else {
            BodyDesc d;
            d.shape = rec.shape;
            d.type = BodyType::Static;
            d.pose = pose;
            d.userId = rec.serial;
            rec.body = world_.createBody(d);
        }
    }
    // Built at the current placement, so pushPlacements has nothing to send until the transform
    // moves on.
    rec.version = t.version();
    rec.built = true;
}

// Replaces the body and all its shapes with new ones made from r.parts. The relative poses must be
// up to date, which is why syncShapes refreshes the colliders before the bodies.
void PhysicsSystem::buildRigid(RigidRec& r) {
    Rigidbody* rb = r.rb.get();
    glm::vec3 v(0.0f), w(0.0f);
    if (r.body) {
        // Read before the old body is destroyed and given to the new one below, so that gaining or
        // losing a part does not stop a moving vehicle dead.
        v = world_.linearVelocity(r.body);
        w = world_.angularVelocity(r.body);
    }
    const bool hadBody = static_cast<bool>(r.body);
    if (r.body) world_.destroyBody(r.body);
    for (ShapeHandle s : r.shapes) world_.destroyShape(s);
    r.shapes.clear();
    r.body = {};
    if (!rb) return;

    CompoundShape compound;
    for (std::uint64_t serial : r.parts) {
        ColliderRec& c = *colliders_.at(serial);
        Collider* col = c.collider.get();
        ShapeHandle s = world_.createShape(col->shape(col->transform().lossyScale()));
        if (!s) continue;  // the compound then misses a child; the next change tries again
        r.shapes.push_back(s);
        compound.children.push_back({s, c.relative});
    }
    BodyDesc d;
    std::optional<CollisionFilter> filter;
    if (compound.children.empty()) {
        // A body without solid colliders still falls and carries its triggers; it meets nothing.
        ShapeHandle s = world_.createShape(SphereShape{0.05f});
        r.shapes.push_back(s);
        compound.children.push_back({s, {}});
        // r.parts stays empty here, and colliderForEvent therefore names no collider for this
        // body.
        filter = CollisionFilter{0, 0};
    }
    ShapeHandle shape = world_.createShape(compound);
    r.shapes.push_back(shape);
    d.shape = shape;
    d.type = rb->isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    d.pose = worldPose(rb->transform());
    d.mass = rb->mass;
    d.centreOfMass = rb->centerOfMass;
    d.linearDrag = rb->drag;
    d.angularDrag = rb->angularDrag;
    d.useGravity = rb->useGravity;
    // One flag locks all three axes.
    d.lockRotation = glm::bvec3(rb->freezeRotation);
    d.filter = filter;
    d.userId = r.serial;
    r.body = world_.createBody(d);
    // A kinematic body is led by its transform, so old velocities are not handed on to it.
    if (hadBody && !rb->isKinematic) {
        world_.setLinearVelocity(r.body, v);
        world_.setAngularVelocity(r.body, w);
    }
    // Copies of what the body was created with, so the next refreshRigid finds no difference to
    // apply.
    r.mass = rb->mass;
    r.drag = rb->drag;
    r.angularDrag = rb->angularDrag;
    r.kinematic = rb->isKinematic;
    r.gravity = rb->useGravity;
    r.freezeRotation = rb->freezeRotation;
    r.centerOfMass = rb->centerOfMass;
    r.version = rb->transform().version();
    r.partsChanged = false;
    r.built = true;
}

// A cached selection from order_. Code that changes order_ or a record's rigid must set
// attachedStale_, or pullPlacements would work from an outdated list.
const std::vector<PhysicsSystem::ColliderRec*>& PhysicsSystem::attachedColliders() {
    if (attachedStale_) {
        attached_.clear();
        for (ColliderRec* c : order_)
            if (c->rigid) attached_.push_back(c);
        attachedStale_ = false;
    }
    return attached_;
}

void PhysicsSystem::dropDeadRecords() {
    // Components say when they go, so nothing should be found here; be safe.
    for (auto it = colliders_.begin(); it != colliders_.end();) {
        if (!it->second->collider) {
            // No exits are delivered: the collider is gone, so there is nobody to name in them.
            dropPairsOf(it->first, false);
            destroyLoose(*it->second);
            if (it->second->solidPart) markPartsChanged(it->second->rigid);
            it = colliders_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = rigids_.begin(); it != rigids_.end();) {
        if (!it->second->rb) {
            destroyRigid(*it->second);
            it = rigids_.erase(it);
        } else {
            ++it;
        }
    }
    // Refilled after the erasing, since it holds plain pointers into colliders_. A newly added
    // collider enters the list only here, which is why addCollider sets structureChanged_.
    order_.clear();
    for (auto& [serial, rec] : colliders_) order_.push_back(rec.get());
    attachedStale_ = true;
}

// Which body the collider moves with and what it is made of now; rebuilds
// its world object when either changed.
void PhysicsSystem::refreshCollider(ColliderRec& rec) {
    Collider* c = rec.collider.get();
    // Noted before the comparison below, so a collider found unchanged is not looked at again at
    // every sync.
    rec.pending = false;
    rec.seenPlacement = c->transform().version();
    std::uint64_t rigid = 0;
    RigidRec* rr = nullptr;
    if (!rec.mover)
        if (Rigidbody* rb = c->attachedRigidbody()) {
            // A Rigidbody that is not registered here counts as none, and the collider is then
            // treated as loose.
            auto s = rigidSerial_.find(rb);
            if (s != rigidSerial_.end())
                if (auto r = rigids_.find(s->second); r != rigids_.end()) {
                    rigid = s->second;
                    rr = r->second.get();
                }
        }
    // A member kept between calls, so that a look that finds nothing new need not allocate.
    std::vector<float>& key = scratchKey_;
    key.clear();
    c->shapeKey(key);
    const glm::vec3 scale = c->transform().lossyScale();
    key.insert(key.end(), {scale.x, scale.y, scale.z, c->isTrigger ? 1.0f : 0.0f, c->center.x, c->center.y, c->center.z});
    if (rr) {
        const Transform& bt = rr->rb->transform();
        const glm::quat inv = glm::inverse(bt.rotation());
        const Transform& ct = c->transform();
        // The collider's world placement taken into the body's frame. With an unrotated body at
        // (10, 0, 0) and the collider at (10, 1, 2) this is (0, 1, 2), and it is still (0, 1, 2)
        // once both have driven on to (50, 0, 0) and (50, 1, 2).
        Pose rel{inv * (ct.position() - bt.position()), inv * ct.rotation()};
        rel.position += rel.rotation * (c->center * scale);
        // Only a move of the collider within its body counts, not the body's own motion.
        key.insert(key.end(), {rel.position.x, rel.position.y, rel.position.z, rel.rotation.w, rel.rotation.x,
                               rel.rotation.y, rel.rotation.z});
        rec.relative = rel;
    }
    // The change count catches an edit the key does not show. On this return rec.key stays as it
    // was at the last build, so small shifts add up: moving 0.00004 at a time, a part is rebuilt
    // at the third look, when 0.00012 exceeds the tolerance.
    if (rec.rigid == rigid && rec.changes == c->changeCount() && sameKey(key, rec.key)) return;
    // A solid part changes its body's shape, which is then rebuilt; a riding
    // volume is only rebuilt itself, so switching a tractor's volume on and
    // off never jolts the tractor. (A solid part that moves to another body
    // changes both bodies.)
    destroyLoose(rec);
    // Still the old body and the old role, so this has to come before both are overwritten below.
    if (rec.solidPart) markPartsChanged(rec.rigid);
    if (rec.rigid) attachedStale_ = true;
    rec.rigid = rigid;
    rec.key = key;
    rec.changes = c->changeCount();
    if (rigid) attachedStale_ = true;
    rec.solidPart = rr && !c->isTrigger;
    if (rec.solidPart) rr->partsChanged = true;
    // A loose collider can be built at once. An attached one has to wait: a solid part for
    // refreshRigid, a trigger for buildRiders, when its body exists.
    if (!rr) buildLoose(rec);
    else if (c->isTrigger) ridersToBuild_ = true;
}

// A body is rebuilt when its parts or the fields that shape it changed;
// its other fields are applied to the body it has.
void PhysicsSystem::refreshRigid(RigidRec& r) {
    Rigidbody* rb = r.rb.get();
    if (!rb) return;
    const bool shaped = r.freezeRotation == rb->freezeRotation && r.centerOfMass == rb->centerOfMass;
    if (r.built && !r.partsChanged && shaped) {
        // The usual way out: fields such as mass or drag are changed on the living body, which
        // keeps its handle and contacts undisturbed by a rebuild.
        applyRigidbodyFields(*rb);
        return;
    }
    // Collected afresh from order_, so parts that left are dropped and the list matches the
    // compound about to be built.
    r.parts.clear();
    for (const ColliderRec* c : order_)
        if (c->rigid == r.serial && c->solidPart) r.parts.push_back(c->serial);
    buildRigid(r);
    // Its riding triggers follow the new body.
    for (ColliderRec* c : order_)
        if (c->rigid == r.serial && !c->solidPart) destroyLoose(*c);
    // Left to buildRiders, which syncShapes runs once after all bodies are done.
    ridersToBuild_ = true;
}

// Riding triggers not yet built (new, or their body was rebuilt).
void PhysicsSystem::buildRiders() {
    ridersToBuild_ = false;
    for (ColliderRec* c : order_) {
        // Only attached triggers without a world object remain: loose colliders are built in
        // refreshCollider, solid parts in buildRigid.
        if (!c->rigid || c->solidPart || c->built) continue;
        auto r = rigids_.find(c->rigid);
        if (r == rigids_.end() || !r->second->body) continue;
        Collider* col = c->collider.get();
        c->shape = world_.createShape(col->shape(col->transform().lossyScale()));
        if (!c->shape) continue;
        TriggerDesc d;
        d.shape = c->shape;
        // Relative to the followed body, not to the world. When the collider shifts within its
        // body the key changes, and refreshCollider has the trigger built again.
        d.pose = c->relative;
        d.follow = r->second->body;
        d.userId = c->serial;
        c->trigger = world_.createTrigger(d);
        c->built = true;
    }
}

// The stages build on each other: order_ must list every record before the colliders are looked
// at, the colliders decide the parts of the bodies, and riding triggers need finished bodies to
// follow.
void PhysicsSystem::syncShapes() {
    if (structureChanged_) {
        dropDeadRecords();
        structureChanged_ = false;
    }
    if (everyColliderPending_) {
        for (ColliderRec* c : order_) c->pending = true;
        everyColliderPending_ = false;
        anyPending_ = true;
    }
    // Nothing placed anywhere and nothing pending: every collider is as it was.
    const std::uint64_t placed = Transform::latestVersion();
    // The version counter is shared by all transforms, so one comparison rules out a move of any
    // collider. When something did move, the loop picks out the colliders concerned by their own
    // versions.
    if (anyPending_ || placed != shapesSeenAt_) {
        anyPending_ = false;
        shapesSeenAt_ = placed;
        for (ColliderRec* c : order_) {
            const Collider* col = c->collider.get();
            if (col && (c->pending || col->transform().version() != c->seenPlacement)) refreshCollider(*c);
        }
    }
    // Runs at every sync, because writes to a Rigidbody's fields raise no flag; comparing them is
    // how they are noticed.
    for (auto& [serial, r] : rigids_) refreshRigid(*r);
    if (ridersToBuild_) buildRiders();
}

void PhysicsSystem::sync() {
    syncShapes();
    pushPlacements();
}

// The lighter sync for queries and bodyOf. Shapes are refreshed only if a component came or went;
// a changed field or scale otherwise waits for the next fixedStep. Placements are pushed either
// way.
void PhysicsSystem::quickSync() {
    if (structureChanged_) syncShapes();
    pushPlacements();
}

// ---- placement ----

void PhysicsSystem::pushPlacements() {
    // The placements pullPlacements writes raise this counter too, but it notes their versions in
    // the records, so they are not sent back to the world.
    const std::uint64_t placed = Transform::latestVersion();
    if (placed == placementsPushedAt_) return;  // nothing anywhere was placed since
    placementsPushedAt_ = placed;
    for (auto& [serial, rrPtr] : rigids_) {
        RigidRec& r = *rrPtr;
        Rigidbody* rb = r.rb.get();
        if (!rb || !r.body) continue;
        const Transform& t = rb->transform();
        if (t.version() != r.version) {
            world_.setPose(r.body, worldPose(t));
            r.version = t.version();
        }
    }
    for (ColliderRec* cPtr : order_) {
        ColliderRec& c = *cPtr;
        // An attached collider moves with its body, and an unbuilt one has nothing to move.
        if (c.rigid || !c.built) continue;
        Collider* col = c.collider.get();
        const Transform& t = col->transform();
        if (t.version() == c.version) continue;
        Pose pose = worldPose(t);
        // The same offset as in buildLoose; the two must agree, or a collider would jump when
        // first moved.
        pose.position += pose.rotation * (col->center * t.lossyScale());
        if (c.body) world_.setPose(c.body, pose);
        if (c.trigger) world_.setPose(c.trigger, pose);
        if (c.character)
            if (Character* ch = world_.character(c.character))
                world_.setPose(ch->body(), {pose.position, glm::quat(1, 0, 0, 0)}, TeleportVelocity::Reset);
        c.version = t.version();
    }
}

void PhysicsSystem::pullPlacements() {
    for (auto& [serial, rrPtr] : rigids_) {
        RigidRec& r = *rrPtr;
        Rigidbody* rb = r.rb.get();
        // Kinematic bodies go the other way: their transforms lead and pushPlacements moves the
        // body.
        if (!rb || !r.body || r.kinematic) continue;
        Pose p = world_.pose(r.body);
        Transform& t = rb->transform();
        t.setPositionAndRotation(p.position, p.rotation);
        // Marks the write as the world's own, so the next push does not take it for a teleport by
        // code.
        r.version = t.version();
    }
    // Colliders riding on the bodies moved with them, not within them: nothing to look at again.
    for (ColliderRec* c : attachedColliders())
        if (Collider* col = c->collider.get(); col && !rigids_.at(c->rigid)->kinematic)
            c->seenPlacement = col->transform().version();
    for (ColliderRec* cPtr : order_) {
        ColliderRec& c = *cPtr;
        if (!c.character) continue;
        Character* ch = world_.character(c.character);
        Collider* col = c.collider.get();
        if (!ch || !col) continue;
        Transform& t = col->transform();
        Pose p = world_.pose(ch->body());
        // Undoes the centre offset of buildLoose: with a centre of (0, 1, 0), unscaled, a body at
        // height 1 puts the object at height 0. Only the position is written, because the world's
        // body stays upright while the object has its own rotation.
        t.setPosition(p.position - t.rotation() * (col->center * t.lossyScale()));
        c.version = t.version();
    }
}

// ---- the step ----

// Where each moving body stands as the step begins, so that it can be drawn
// between this step and the next (DrawnPlacement).
void PhysicsSystem::noteStepStart() {
    // Only bodies the world moves and walkers are listed; kinematic bodies and scenery are left
    // out.
    stepStart_.clear();
    for (auto& [serial, rrPtr] : rigids_) {
        Rigidbody* rb = rrPtr->rb.get();
        if (!rb || !rrPtr->body || rrPtr->kinematic) continue;
        const Transform& t = rb->transform();
        stepStart_.push_back({&rb->object(), {t.position(), t.rotation()}});
    }
    for (ColliderRec* c : order_)
        if (Collider* col = c->collider.get(); col && c->character) {
            const Transform& t = col->transform();
            stepStart_.push_back({&col->object(), {t.position(), t.rotation()}});
        }
}

void PhysicsSystem::noteStepEnd() {
    DrawnPlacement& drawn = DrawnPlacement::of(engine_);
    drawn.beginStep();
    for (const auto& [object, before] : stepStart_) {
        const Transform& t = object->transform();
        // Compared exactly, so a body at rest is not reported as stepped.
        if (t.position() != before.position || t.rotation() != before.rotation) drawn.stepped(*object, before);
    }
}

// The order matters: placements by code reach the world before the start is noted, walkers act
// before the world steps, and the results are in the transforms before anything reads them.
void PhysicsSystem::fixedStep(float dt) {
    sync();
    noteStepStart();
    // Walkers turn their objects; that is not a placement by code.
    for (ColliderRec* cPtr : order_) {
        ColliderRec& c = *cPtr;
        if (!c.character) continue;
        auto* mover = dynamic_cast<CharacterMover*>(c.collider.get());
        Character* ch = world_.character(c.character);
        if (!mover || !ch) continue;
        mover->walk(*ch, dt);
        c.version = mover->transform().version();
    }
    world_.step(dt);
    pullPlacements();
    // Before the trigger handlers run, so that objects they place or destroy do not mix with the
    // movement of the step itself.
    noteStepEnd();
    deliverTriggerEvents();
}

// ---- triggers ----

Collider* PhysicsSystem::colliderForEvent(const std::variant<BodyHandle, TriggerHandle>& other, std::uint64_t userId,
                                          int part) const {
    (void)other;
    // Body serials have the top bit set; a plain serial is that of a loose collider or a trigger
    // and is looked up directly below.
    if (userId & kRigidBit) {
        auto it = rigids_.find(userId);
        if (it == rigids_.end() || it->second->parts.empty()) return nullptr;
        const auto& parts = it->second->parts;
        // With parts 12, 15 and 20, part 2 gives 20, while -1 or 7 is out of range and falls back
        // to the first, 12.
        std::uint64_t serial = part >= 0 && static_cast<size_t>(part) < parts.size() ? parts[part] : parts.front();
        auto c = colliders_.find(serial);
        return c == colliders_.end() ? nullptr : c->second->collider.get();
    }
    auto c = colliders_.find(userId);
    return c == colliders_.end() ? nullptr : c->second->collider.get();
}

Collider* PhysicsSystem::colliderOf(BodyHandle body, int part) const {
    // A body that has been destroyed or rebuilt since the handle was taken gives null.
    if (!world_.contains(body)) return nullptr;
    return colliderForEvent(body, world_.userId(body), part);
}

void PhysicsSystem::deliverTriggerEvents() {
    // What overlaps now, by pair, sorted (the lists are kept between steps:
    // a step that only repeats its stays allocates nothing).
    std::vector<std::pair<PairKey, bool>>& now = nowPairs_;
    now.clear();
    for (const TriggerEvent& e : world_.triggerEvents()) {
        // Exits are worked out below from pairs no longer present. If a world object was rebuilt
        // and its pair is reported again in this step, listeners get a Stay instead of an Exit and
        // an Enter.
        if (e.phase == TriggerPhase::Exit) continue;
        Collider* t = colliderForEvent(e.trigger, e.triggerUserId, -1);
        Collider* o = colliderForEvent(e.other, e.otherUserId, e.otherPart);
        if (!t || !o || t == o) continue;
        // The flag is true when the other side is a trigger as well.
        now.emplace_back(PairKey{t->serial(), o->serial()}, std::holds_alternative<TriggerHandle>(e.other));
    }
    const auto byKey = [](const std::pair<PairKey, bool>& a, const std::pair<PairKey, bool>& b) { return a.first < b.first; };
    std::sort(now.begin(), now.end(), byKey);  // a pair's flag is the same in all its events
    // Several events can lead to the same two colliders; the pair counts once.
    now.erase(std::unique(now.begin(), now.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              now.end());
    const auto findNow = [&](const PairKey& k) {
        auto it = std::lower_bound(now.begin(), now.end(), std::pair<PairKey, bool>{k, false}, byKey);
        return it != now.end() && it->first == k ? &*it : nullptr;
    };
    exitPairs_.clear();
    enterPairs_.clear();
    stayPairs_.clear();
    // With pairs A and B from the last step and B and C now, A exits, B stays and C enters. All
    // three lists are complete before any handler runs, since handlers may change pairs_.
    for (const auto& [k, tt] : pairs_) (findNow(k) ? stayPairs_ : exitPairs_).push_back(k);
    for (const auto& [k, tt] : now)
        if (!pairs_.count(k)) enterPairs_.push_back(k);

    auto colliderFor = [&](std::uint64_t serial) -> Collider* {
        auto it = colliders_.find(serial);
        return it == colliders_.end() ? nullptr : it->second->collider.get();
    };
    auto run = [&](TriggerPhase phase, const PairKey& k, bool triggerPair) {
        Collider* t = colliderFor(k.trigger);
        Collider* o = colliderFor(k.other);
        if (!t || !o) return;
        // The first delivery may destroy either collider, so the handles are checked before the
        // second. When both are triggers, the pair tells only its trigger side.
        Ref<Collider> tr(t), orf(o);
        deliver(phase, *t, *o);
        if (!triggerPair && tr && orf) deliver(phase, *orf, *tr);
    };
    for (const PairKey& k : exitPairs_) {
        auto it = pairs_.find(k);
        // An earlier handler may have removed one of the colliders, and dropPairsOf has then
        // already delivered this exit.
        if (it == pairs_.end()) continue;
        bool tt = it->second;
        // Erased before delivery, so a handler that removes the collider does not cause the same
        // Exit again.
        pairs_.erase(it);
        run(TriggerPhase::Exit, k, tt);
    }
    for (const PairKey& k : enterPairs_) {
        // Handlers that ran before this may have removed either side since the lists were made.
        if (pairs_.count(k) || !colliderFor(k.trigger) || !colliderFor(k.other)) continue;
        const auto* entry = findNow(k);
        const bool tt = entry && entry->second;
        // Recorded before Enter is delivered: if the handler removes one of the two, dropPairsOf
        // finds the pair and sends the matching Exit.
        pairs_[k] = tt;
        run(TriggerPhase::Enter, k, tt);
    }
    // A pair that entered in this step is not in this list; its first Stay comes with the next
    // one.
    for (const PairKey& k : stayPairs_) {
        auto it = pairs_.find(k);
        if (it == pairs_.end()) continue;
        run(TriggerPhase::Stay, k, it->second);
    }
}

void PhysicsSystem::dropPairsOf(std::uint64_t serial, bool deliverExits) {
    // Copied out first, because the exit handlers below may change pairs_ while it would be
    // iterated.
    std::vector<std::pair<PairKey, bool>> gone;
    for (const auto& [k, tt] : pairs_)
        if (k.trigger == serial || k.other == serial) gone.emplace_back(k, tt);
    for (const auto& [k, tt] : gone) {
        // Nothing erased means a nested removal has dealt with the pair already.
        if (!pairs_.erase(k) || !deliverExits) continue;
        auto find = [&](std::uint64_t s) -> Collider* {
            auto it = colliders_.find(s);
            return it == colliders_.end() ? nullptr : it->second->collider.get();
        };
        Collider* t = find(k.trigger);
        Collider* o = find(k.other);
        if (!t || !o) continue;
        Ref<Collider> tr(t), orf(o);
        deliver(TriggerPhase::Exit, *t, *o);
        if (!tt && tr && orf) deliver(TriggerPhase::Exit, *orf, *tr);
    }
}

// Tells the listeners on side's object, and on the nearest body above it, about other. Callers
// check their own handles between two deliveries, as handlers may destroy either collider.
void PhysicsSystem::deliver(TriggerPhase phase, Collider& side, Collider& other) {
    // The collider's own object, and the object of the body it rides on.
    std::array<Ref<Object>, 2> receivers{Ref<Object>(&side.object()), Ref<Object>()};
    // Starts at the parent because the object itself is already the first receiver. Without an
    // active Rigidbody above, the second receiver stays empty and is skipped.
    for (Object* o = side.object().parent(); o; o = o->parent())
        if (auto* rb = o->getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) {
            receivers[1] = Ref<Object>(o);
            break;
        }
    Ref<Collider> otherRef(&other);
    for (const Ref<Object>& r : receivers) {
        Object* o = r.get();
        if (!o || !o->activeInHierarchy()) continue;
        // A scene being replaced is torn down root by root: its objects hear
        // nothing of each other's going.
        const Scene* home = o->scene();
        if (home != &engine_.activeScene() && home != &engine_.keptScene()) continue;
        // Held as handles: a handler may destroy the others. An object with
        // more listeners than fit here is rare and takes the heap.
        constexpr size_t kInline = 8;
        std::array<Ref<Component>, kInline> inlineComps;
        std::vector<Ref<Component>> moreComps;
        size_t count = 0;
        // All listeners are collected before any is called, since a handler may add or remove
        // components on this object.
        for (const auto& c : o->components())
            if (c->typeInfo().hasTriggers) {
                // With ten listeners, 0 to 7 go into the array, and 8 and 9 become entries 0 and 1
                // of the vector.
                if (count < kInline) inlineComps[count] = Ref<Component>(c.get());
                else moreComps.emplace_back(c.get());
                ++count;
            }
        for (size_t i = 0; i < count; ++i) {
            const Ref<Component>& cr = i < kInline ? inlineComps[i] : moreComps[i - kInline];
            Component* c = cr.get();
            Collider* oc = otherRef.get();
            // Once the other collider is destroyed there is nothing left to pass on, so the
            // remaining listeners and receivers are not told.
            if (!oc) return;
            // Checked right before each call, because an earlier handler may have destroyed or
            // disabled this one.
            if (!c || !c->isActiveAndEnabled() || !c->object().activeInHierarchy()) continue;
            switch (phase) {
                case TriggerPhase::Enter: c->onTriggerEnter(*oc); break;
                case TriggerPhase::Stay: c->onTriggerStay(*oc); break;
                case TriggerPhase::Exit: c->onTriggerExit(*oc); break;
            }
        }
    }
}

// Reads the pairs from the latest delivery, without syncing or asking the world, so moves made
// since then do not show. Only pairs in which the collider is the trigger side count; a solid
// collider gets an empty list.
std::vector<Collider*> PhysicsSystem::overlapping(const Collider& trigger) const {
    std::vector<Collider*> out;
    for (const auto& [k, tt] : pairs_)
        if (k.trigger == trigger.serial())
            if (auto it = colliders_.find(k.other); it != colliders_.end())
                if (Collider* c = it->second->collider.get()) out.push_back(c);
    return out;
}

// ---- queries ----

std::optional<PhysicsHit> PhysicsSystem::toHit(const std::optional<RayHit>& hit) const {
    if (!hit) return std::nullopt;
    PhysicsHit h;
    h.point = hit->point;
    h.normal = hit->normal;
    h.distance = hit->distance;
    // Can be null although something was hit, for instance when the collider was removed. The
    // point, normal and distance are still filled in.
    h.collider = colliderForEvent(hit->body, hit->userId, hit->part);
    // Set only for a hit on a body; a hit on scenery leaves the field as it was initialised.
    if (hit->userId & kRigidBit)
        if (auto it = rigids_.find(hit->userId); it != rigids_.end()) h.rigidbody = it->second->rb.get();
    return h;
}

// Syncs first, so objects placed by code since the last step are met where they now stand.
std::optional<PhysicsHit> PhysicsSystem::rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 CollisionMask mask, const Rigidbody* ignore) {
    quickSync();
    QueryFilter f;
    f.mask = mask;
    // The cast is needed because bodyOf takes a mutable reference; the component itself is only
    // used for the lookup. One that is not registered gives an empty handle.
    if (ignore) f.ignore = bodyOf(const_cast<Rigidbody&>(*ignore));
    return toHit(world_.rayCast(origin, direction, maxDistance, f));
}

std::optional<PhysicsHit> PhysicsSystem::sphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                    float maxDistance, CollisionMask mask, const Rigidbody* ignore) {
    quickSync();
    QueryFilter f;
    f.mask = mask;
    if (ignore) f.ignore = bodyOf(const_cast<Rigidbody&>(*ignore));
    return toHit(world_.sphereCast(origin, radius, direction, maxDistance, f));
}

std::optional<PhysicsHit> PhysicsSystem::boxCast(glm::vec3 origin, glm::vec3 halfExtents, glm::quat rotation,
                                                 glm::vec3 direction, float maxDistance, CollisionMask mask,
                                                 const Rigidbody* ignore) {
    // rotation is the orientation of the box itself; like the other casts, this syncs before it
    // asks the world.
    quickSync();
    QueryFilter f;
    f.mask = mask;
    if (ignore) f.ignore = bodyOf(const_cast<Rigidbody&>(*ignore));
    return toHit(world_.boxCast(origin, halfExtents, rotation, direction, maxDistance, f));
}

namespace Physics {
// These free functions work on the current engine. Without an engine or an installed system they
// return nothing, which a caller cannot tell from a cast that hit nothing.
std::optional<PhysicsHit> rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance, CollisionMask mask) {
    Engine* e = Engine::current();
    PhysicsSystem* s = e ? PhysicsSystem::of(*e) : nullptr;
    return s ? s->rayCast(origin, direction, maxDistance, mask) : std::nullopt;
}
std::optional<PhysicsHit> sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                     CollisionMask mask) {
    Engine* e = Engine::current();
    PhysicsSystem* s = e ? PhysicsSystem::of(*e) : nullptr;
    return s ? s->sphereCast(origin, radius, direction, maxDistance, mask) : std::nullopt;
}
// The only one of the three that lets the caller name a body to ignore, such as the vehicle the
// cast starts from.
std::optional<PhysicsHit> boxCast(glm::vec3 origin, glm::vec3 halfExtents, glm::quat rotation, glm::vec3 direction,
                                  float maxDistance, CollisionMask mask, const Rigidbody* ignore) {
    Engine* e = Engine::current();
    PhysicsSystem* s = e ? PhysicsSystem::of(*e) : nullptr;
    return s ? s->boxCast(origin, halfExtents, rotation, direction, maxDistance, mask, ignore) : std::nullopt;
}
}  // namespace Physics

// install calls this with the global registry for each engine that has no system yet, so the same
// types can be added more than once.
void registerPhysicsTypes(TypeRegistry& r) {
    r.add<Rigidbody>();
    r.add<BoxCollider>();
    r.add<SphereCollider>();
    r.add<CapsuleCollider>();
    r.add<TerrainCollider>();
    r.add<MeshCollider>();
    r.add<CharacterMover>();
}

}  // namespace furrow
