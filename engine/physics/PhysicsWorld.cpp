/*
 * Keeps shapes, bodies, triggers, vehicles and characters in generational stores on top of a
 * Bullet world, and converts between object origins and Bullet's centre-of-mass frames. A step
 * drives the vehicles, applies kinematic targets and drag, runs Bullet, then compares trigger
 * overlaps with the last ones to produce events. Triggers stay outside Bullet's world and are
 * retested only when they or a body near them changed, so a call that places, switches or
 * refilters a body has to mark it as touched. Bodies, triggers and compounds share ownership of
 * shape records, which therefore outlive their handles.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Character.h"
#include "engine/physics/DriveModel.h"
#include "engine/physics/Vehicle.h"

namespace furrow {

namespace {

// A slot store with generational handles: a handle to a freed slot never
// matches again, even after the slot is reused.
template <class T, class H>
class Store {
public:
    // Takes ownership and reuses the slot freed last, if there is one. take has already raised
    // that slot's generation, so the new handle differs from the old: slot 3 freed at generation 1
    // is handed out again as {3, 2}.
    H add(std::unique_ptr<T> item) {
        std::uint32_t i;
        if (!free_.empty()) {
            i = free_.back();
            free_.pop_back();
        } else {
            i = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[i].item = std::move(item);
        return H{i, slots_[i].generation};
    }
    // Returns null for a default handle, an index past the end or an outdated generation. The
    // pointer is borrowed and dies with the item, not with the slot vector, because items live on
    // the heap.
    T* get(H h) const {
        if (!h || h.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[h.index];
        return s.generation == h.generation ? s.item.get() : nullptr;
    }
    // Hands the item to the caller and retires the slot. Callers here mostly drop the result,
    // which destroys the item after the slot is already marked free, so a lookup made during that
    // destruction finds nothing.
    std::unique_ptr<T> take(H h) {
        if (!get(h)) return nullptr;
        Slot& s = slots_[h.index];
        auto out = std::move(s.item);
        ++s.generation;
        free_.push_back(h.index);
        return out;
    }
    // Visits by slot index, which is not creation order once slots have been reused.
    // updateTriggers counts on two visits in the same step giving the same order.
    template <class F>
    void each(F&& fn) const {
        for (std::uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].item) fn(H{i, slots_[i].generation}, *slots_[i].item);
    }
    // Destroys the items but leaves generations and the free list alone; old handles then read as
    // gone because the slot's item is null. Called while the world is being torn down.
    void clear() {
        for (auto& s : slots_) s.item.reset();
    }

private:
    struct Slot {
        std::uint32_t generation = 1;
        std::unique_ptr<T> item;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

// Compares the squared length, so the limit is a length of 1e-6. createBody uses it to decide
// whether a shape needs moving off the centre of mass.
bool nearZero(const btVector3& v) { return v.length2() < 1e-12f; }

}  // namespace

// ---- shapes ----

struct ShapeRec {
    // Declared before `shape`: what the Bullet shape points into must outlive it.
    std::vector<float> heights;
    std::unique_ptr<btTriangleMesh> mesh;
    // Keeps the child records alive: Bullet's compound shape only points at its children, whose
    // own handles may be destroyed first.
    std::vector<std::shared_ptr<ShapeRec>> children;
    std::unique_ptr<btCollisionShape> shape;
    // Where Bullet puts the shape's origin relative to ours (height fields are
    // centred on their height range by Bullet, on their base by us).
    btVector3 shift{0, 0, 0};
    // Such a shape forces its body to be Static, is refused as a compound child or a trigger, and
    // has no inertia worked out.
    bool staticOnly = false;  // height fields and triangle meshes
    // Decides whether a part number is reported. Bullet also gives an index for a triangle of a
    // mesh, which must not be read as a child, so other shapes report -1.
    bool compound = false;
    // Set for box shapes alone, after clamping; createBody reads it to choose between the box and
    // its triangle version.
    std::optional<glm::vec3> boxHalf;
    // A big box as scenery is hit by rays and wheels as triangles: Bullet's
    // ray test against a convex shape loses centimetres on a box hundreds of
    // metres wide, which a tractor standing on it would show.
    std::shared_ptr<ShapeRec> sceneryMesh;
};

namespace {
constexpr float kSceneryBoxSize = 40.0f;  // half extent from which a static box is built of triangles
// A contact whose normal leans less than this from the horizontal (its
// upward part, as a sine) is a wall; anything flatter is ground.
constexpr float kWallSteepness = 0.5f;
constexpr float kUpright = 0.7f;  // a chassis whose up leans further than this from vertical is not on its wheels

// Builds the box as 12 triangles, two for each face, split along the diagonal from the face's
// first corner to its third. The record owns the triangle list that the Bullet shape points into.
std::shared_ptr<ShapeRec> boxAsMesh(const glm::vec3& h) {
    auto rec = std::make_shared<ShapeRec>();
    rec->mesh = std::make_unique<btTriangleMesh>();
    btVector3 c[8];
    // The bits of the corner number choose the signs: bit 0 for x, bit 1 for y, bit 2 for z.
    // Corner 5 (binary 101) is (+x, -y, +z).
    for (int i = 0; i < 8; ++i) c[i] = btVector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
        rec->mesh->addTriangle(c[f[0]], c[f[1]], c[f[2]]);
        rec->mesh->addTriangle(c[f[0]], c[f[2]], c[f[3]]);
    }
    rec->shape = std::make_unique<btBvhTriangleMeshShape>(rec->mesh.get(), true);
    rec->staticOnly = true;
    return rec;
}
}  // namespace

// The store holds just one shared reference. Destroying a shape handle drops that reference, and
// the record lives on while a body, trigger or compound uses it.
struct ShapeSlot {
    std::shared_ptr<ShapeRec> rec;
};

// ---- bodies ----

struct BodyRec {
    // May be the triangle version of a big box rather than the record the handle named. Shape,
    // wrapper and rigid body are declared in this order so that the rigid body is destroyed before
    // what it points to.
    std::shared_ptr<ShapeRec> shape;
    std::unique_ptr<btCompoundShape> wrapper;  // moves the shape off the centre of mass
    std::unique_ptr<btRigidBody> rb;
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;
    // Kept while the body is kinematic, when Bullet is given zero mass, so that applyType can
    // restore it when the body turns dynamic again.
    btVector3 inertia{0, 0, 0};       // of the given mass
    // A pure translation. Bullet's frame is our pose times this, and our pose is Bullet's frame
    // times its inverse; setting a Bullet transform without it would shift the body by its centre
    // of mass.
    btTransform offset;               // from our body origin to Bullet's body frame
    // Applied by step itself; Bullet's own damping is set to zero when the body is created.
    float drag = 0.0f, angularDrag = 0.05f;
    float friction = 0.5f;            // as built; a vehicle chassis has its own while it is one
    bool useGravity = true;
    // What the caller asked for, while inWorld says whether Bullet holds the body now. A body in
    // the world is always enabled.
    bool enabled = true;
    bool inWorld = false;
    // The target waits for the next step that simulates, which uses it once. setPose and
    // setKinematic drop it.
    bool hasTarget = false;
    btTransform target;
    // Bullet takes the filter when the body is added, so a change reaches it only by removing and
    // adding the body.
    CollisionFilter filter;
    std::uint64_t userId = 0;
    // Links back to what is built on this body. destroyBody uses them to take the vehicle or
    // character down first, and applyType to ask Bullet to keep the body awake.
    VehicleHandle vehicle;
    CharacterHandle character;
    // What the trigger tests last saw of the body. A trigger finds a body only
    // while the body's broadphase bounds meet the trigger's, so between two
    // sightings the body can have come into or out of a trigger only where
    // those bounds were or are now: triggers away from both keep their overlaps.
    struct Seen {
        bool present = false;  // in the world
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};  // broadphase bounds
        btTransform frame = btTransform::getIdentity();
    } seen;
    // Also keeps the body from being listed twice in touchedBodies. lookAt clears it.
    bool touched = false;  // placed, switched or refiltered by a call since then
};

// ---- triggers ----

struct OverlapKey {
    std::uint8_t kind = 0;  // 0 body, 1 trigger: bodies sort first
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    int part = -1;
    std::uint64_t userId = 0;
    // Leaves the user id out: handle and part already identify the overlap, and the id is just
    // carried along for the event.
    bool sameAs(const OverlapKey& o) const {
        return kind == o.kind && index == o.index && generation == o.generation && part == o.part;
    }
    // Orders by the same four fields that sameAs compares, so two keys of which neither comes
    // before the other are the same. The sorting, duplicate removal and merge in compare depend on
    // that agreement.
    bool before(const OverlapKey& o) const {
        if (kind != o.kind) return kind < o.kind;
        if (index != o.index) return index < o.index;
        if (generation != o.generation) return generation < o.generation;
        return part < o.part;
    }
};

struct TriggerRec {
    std::shared_ptr<ShapeRec> shape;
    std::unique_ptr<btCollisionObject> obj;  // never in the Bullet world: tested on demand
    // Relative to the followed body when there is one, otherwise a placement in the world.
    Pose pose;
    std::optional<BodyHandle> follow;
    CollisionFilter filter;
    bool enabled = true;
    std::uint64_t userId = 0;
    std::vector<OverlapKey> overlaps;  // sorted: bodies, then triggers
    // Where it was last tested, its bounds there, and whether it was live.
    // A trigger that stayed put keeps its overlaps until a body changes near it.
    btTransform testedFrame = btTransform::getIdentity();
    // Bounds in the world, refreshed when the trigger moved. They are compared with the changed
    // regions and with other triggers before any exact test.
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    bool tested = false;
    bool wasLive = false;
    // A new filter can change the overlaps while nothing moves, so it has to force a test by
    // itself.
    bool filterChanged = false;
    // This step: live, and moved (or new, switched, refiltered) since the last test.
    bool live = false;
    bool moved = false;
};

// ---- vehicles ----

namespace {
// Wheels look for ground only on what the vehicle may drive on, never on its own chassis.
class GroundRaycaster : public btVehicleRaycaster {
public:
    // Keeps a pointer to the chassis and a reference to the world, so it must not be used after
    // either is gone.
    GroundRaycaster(btDynamicsWorld& world, const btCollisionObject* chassis, CollisionMask mask)
        : world_(world), chassis_(chassis), mask_(mask) {}
    // Returns the body under the wheel as an opaque pointer, or null for no ground. Only the
    // closest hit counts: if that is not a rigid body that answers contacts, the wheel finds
    // nothing, even with ground behind it.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* s)
                : ClosestRayResultCallback(a, b), self(s) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                // Suspension rays start inside or close to the chassis, which would otherwise be
                // the first thing they hit.
                if (proxy->m_clientObject == self) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
        } cb(from, to, chassis_);
        // Bullet wants both sides to accept each other. Setting every group bit satisfies any body
        // whose own mask is not empty, which leaves the choice to the ray's mask.
        cb.m_collisionFilterGroup = -1;
        cb.m_collisionFilterMask = static_cast<int>(mask_);
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
        if (!body || !body->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        // The share of the ray travelled before the hit, from which Bullet works out the
        // suspension length.
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject* chassis_;
    CollisionMask mask_;
};
}  // namespace

// Holds the state behind a Vehicle. The raycaster is declared before the Bullet vehicle, which
// keeps a pointer to it, so that the vehicle is destroyed first.
class VehicleImpl {
public:
    VehicleImpl(const VehicleSetup& s) : setup(s), drive(s.ratings, s.feel, wheelbase(s)) {}
    VehicleSetup setup;
    DriveModel drive;
    VehicleInput input;
    bool enabled = true;
    BodyHandle chassis;
    // The forces in driveVehicle are sized with this mass, so a later setMass does not change
    // them.
    float massAtCreation = 1.0f;
    // From 0 to 1, worked out afresh in driveVehicle and zero while the vehicle is off or its
    // chassis cannot be driven.
    float load = 0.0f;
    float steer = 0.0f;
    float lock = 0.0f;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<GroundRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    // Separate from the chassis body's flag, so that adding or removing the Bullet action twice
    // does nothing.
    bool inWorld = false;
};

Vehicle::Vehicle(std::unique_ptr<VehicleImpl> impl) : impl_(std::move(impl)) {}
// Defaulted here because destroying the implementation needs its complete type.
Vehicle::~Vehicle() = default;
void Vehicle::setInput(const VehicleInput& input) { impl_->input = input; }
const VehicleInput& Vehicle::input() const { return impl_->input; }
// Resets the drive model on a real change in either direction, so nothing of the earlier driving
// carries over. A vehicle switched off stays in the world and is held by its parked braking.
void Vehicle::setEnabled(bool enabled) {
    if (impl_->enabled == enabled) return;
    impl_->enabled = enabled;
    impl_->drive.reset();
}
bool Vehicle::isEnabled() const { return impl_->enabled; }
// Clears the steering angle too, since steerAngle would otherwise show the old value until the
// next step.
void Vehicle::resetDrive() {
    impl_->drive.reset();
    impl_->steer = 0.0f;
}
// Both copies must change together: driveVehicle reads the top speed from the setup, while the
// drive model works with the ratings handed to it.
void Vehicle::setRatings(const DriveRatings& ratings) {
    impl_->setup.ratings = ratings;
    impl_->drive.setRatings(ratings);
}
const DriveRatings& Vehicle::ratings() const { return impl_->setup.ratings; }
BodyHandle Vehicle::chassis() const { return impl_->chassis; }
// Bullet keeps the speed in km/h, negative when moving backwards, as of its last vehicle update.
// Dividing by 3.6 gives metres per second: 36 km/h is 10.
float Vehicle::forwardSpeed() const { return impl_->vehicle->getCurrentSpeedKmHour() / 3.6f; }
float Vehicle::speedKmh() const { return std::fabs(impl_->vehicle->getCurrentSpeedKmHour()); }
float Vehicle::steerAngle() const { return impl_->steer; }
float Vehicle::steerLock() const { return impl_->lock; }
std::size_t Vehicle::wheelCount() const { return static_cast<std::size_t>(impl_->vehicle->getNumWheels()); }
// A wheel number past the end gives a default pose; the other wheel getters answer false or zero
// in that case.
Pose Vehicle::wheelPose(std::size_t wheel) const {
    if (wheel >= wheelCount()) return {};
    return toPose(impl_->vehicle->getWheelInfo(static_cast<int>(wheel)).m_worldTransform);
}
bool Vehicle::wheelOnGround(std::size_t wheel) const {
    if (wheel >= wheelCount()) return false;
    return impl_->vehicle->getWheelInfo(static_cast<int>(wheel)).m_raycastInfo.m_isInContact;
}
float Vehicle::wheelSpin(std::size_t wheel) const {
    if (wheel >= wheelCount()) return 0.0f;
    return impl_->vehicle->getWheelInfo(static_cast<int>(wheel)).m_rotation;
}
float Vehicle::engineLoad() const { return impl_->load; }

// ---- the world ----

class PhysicsWorldImpl {
public:
    PhysicsWorldImpl(PhysicsWorld& self, const WorldSettings& s)
        : self(self), settings(s), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity(toBt(s.gravity));
        // Fixed steps must give the same result on every run: no randomised solver order.
        world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
        // Bounds are refreshed only for bodies that move: scenery stays put
        // unless placed, and setPose refreshes the bounds of what it places.
        world.setForceUpdateAllAabbs(false);
    }
    // Bullet holds plain pointers to actions and bodies, so each is taken out of the world before
    // it is destroyed. Characters go first, as they are built on bodies, then vehicles, then the
    // bodies that serve as their chassis.
    ~PhysicsWorldImpl() {
        characters.clear();
        vehicles.each([&](VehicleHandle, Vehicle& v) { removeVehicleFromWorld(v); });
        vehicles.clear();
        bodies.each([&](BodyHandle, BodyRec& b) {
            if (b.inWorld) world.removeRigidBody(b.rb.get());
        });
        bodies.clear();
        triggers.clear();
    }

    PhysicsWorld& self;
    WorldSettings settings;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Declared after the configuration, dispatcher, broadphase and solver it points to, so it is
    // built after them and destroyed before them.
    btDiscreteDynamicsWorld world;

    Store<ShapeSlot, ShapeHandle> shapes;
    Store<BodyRec, BodyHandle> bodies;
    Store<TriggerRec, TriggerHandle> triggers;
    Store<Vehicle, VehicleHandle> vehicles;
    Store<Character, CharacterHandle> characters;
    // What triggerEvents shows; rewritten by the next step.
    std::vector<TriggerEvent> events;
    std::vector<TriggerEvent> pendingExits;  // of destroyed triggers

    // Trigger bookkeeping, kept from step to step so a step allocates nothing.
    struct Region {
        btVector3 lo, hi;
    };
    // The plain pointer is good for one trigger update; placeTriggers fills the list anew each
    // time.
    struct Live {
        TriggerHandle h;
        TriggerRec* t;
    };
    std::vector<BodyHandle> movers;  // see refreshMovers
    // Set when a body that is not static is created or destroyed. Switching between dynamic and
    // kinematic does not need it, as both kinds are in the list.
    bool moversStale = true;
    // Handles rather than pointers, because a body may be destroyed before the next trigger test;
    // its lookup then fails and it is skipped.
    std::vector<BodyHandle> touchedBodies;
    std::vector<Region> goneRegions;  // last seen bounds of bodies destroyed since the last test
    std::vector<Region> regions;      // where bodies changed this step
    std::vector<Live> live;           // the live triggers of this step, in store order
    // Runs parallel to live by index. It never shrinks, so entries past the live count may hold
    // old data and are not read.
    std::vector<std::vector<OverlapKey>> found;  // what each of them overlaps now
    // Stands for "overlaps nothing" when a trigger that is no longer live is compared. compare
    // swaps and then clears it, which leaves it empty for the next one.
    std::vector<OverlapKey> noOverlaps;
    std::vector<TriggerEvent> exits, enters, stays;

    // -- shapes --
    std::shared_ptr<ShapeRec> build(const ShapeDesc& desc) {
        // Builds the Bullet shape together with the data it points into. A bad description gives
        // null, and whatever was built so far goes with the record.
        auto rec = std::make_shared<ShapeRec>();
        bool ok = std::visit(
            [&](const auto& d) -> bool {
                using D = std::decay_t<decltype(d)>;
                if constexpr (std::is_same_v<D, BoxShape>) {
                    // Sizes are raised to at least a millimetre, so zero or negative extents still
                    // give a usable shape.
                    rec->shape = std::make_unique<btBoxShape>(toBt(glm::max(d.halfExtents, glm::vec3(1e-3f))));
                    rec->boxHalf = glm::max(d.halfExtents, glm::vec3(1e-3f));
                } else if constexpr (std::is_same_v<D, SphereShape>) {
                    rec->shape = std::make_unique<btSphereShape>(std::max(d.radius, 1e-3f));
                } else if constexpr (std::is_same_v<D, CapsuleShape>) {
                    float r = std::max(d.radius, 1e-3f);
                    // Bullet wants the length between the two cap centres, ours is the full
                    // height: height 1.8 with radius 0.3 gives 1.2. A height below the diameter
                    // gives 0, which is a sphere.
                    rec->shape = std::make_unique<btCapsuleShape>(r, std::max(d.height - 2.0f * r, 0.0f));
                } else if constexpr (std::is_same_v<D, CylinderShape>) {
                    rec->shape = std::make_unique<btCylinderShape>(
                        btVector3(std::max(d.radius, 1e-3f), std::max(d.height * 0.5f, 1e-3f), std::max(d.radius, 1e-3f)));
                } else if constexpr (std::is_same_v<D, HeightFieldShape>) {
                    // Needs at least one grid cell and exactly one height per grid point. The cast
                    // comes before the multiplication so that a large grid is not multiplied as
                    // int.
                    if (d.columns < 2 || d.rows < 2 || d.heights.size() != static_cast<size_t>(d.columns) * d.rows)
                        return false;
                    // Copied into the record because Bullet reads the heights from this memory for
                    // as long as the shape lives.
                    rec->heights = d.heights;
                    auto [lo, hi] = std::minmax_element(rec->heights.begin(), rec->heights.end());
                    // A flat field gets a millimetre of range instead of none.
                    float minH = *lo, maxH = std::max(*hi, *lo + 1e-3f);
                    auto hf = std::make_unique<btHeightfieldTerrainShape>(d.columns, d.rows, rec->heights.data(), 1.0f,
                                                                          minH, maxH, 1, PHY_FLOAT, false);
                    // Bullet's grid has unit spacing; scaling x and z gives the real one, and
                    // heights are left as they are.
                    hf->setLocalScaling(btVector3(d.spacing, 1.0f, d.spacing));
                    rec->shape = std::move(hf);
                    // Bullet puts the origin halfway up the height range: with heights from 2 to 6
                    // it sits at 4, and this shift puts the field back on our base.
                    rec->shift = btVector3(0, (minH + maxH) * 0.5f, 0);
                    rec->staticOnly = true;
                } else if constexpr (std::is_same_v<D, TriangleMeshShape>) {
                    if (d.indices.size() < 3 || d.indices.size() % 3 != 0) return false;
                    rec->mesh = std::make_unique<btTriangleMesh>();
                    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
                        // Each index is checked before its vertex is read, and one that is out of
                        // range rejects the whole mesh.
                        for (int k = 0; k < 3; ++k)
                            if (d.indices[i + k] >= d.vertices.size()) return false;
                        rec->mesh->addTriangle(toBt(d.vertices[d.indices[i]]), toBt(d.vertices[d.indices[i + 1]]),
                                               toBt(d.vertices[d.indices[i + 2]]));
                    }
                    rec->shape = std::make_unique<btBvhTriangleMeshShape>(rec->mesh.get(), true);
                    rec->staticOnly = true;
                } else if constexpr (std::is_same_v<D, CompoundShape>) {
                    auto c = std::make_unique<btCompoundShape>(true, static_cast<int>(d.children.size()));
                    // The order of the children is the part number that hits and trigger events
                    // report later. A child whose handle is gone, or that is static only, rejects
                    // the whole compound.
                    for (const CompoundChild& ch : d.children) {
                        ShapeSlot* slot = shapes.get(ch.shape);
                        if (!slot || slot->rec->staticOnly) return false;
                        rec->children.push_back(slot->rec);
                        btTransform t = toBt(ch.offset);
                        t.setOrigin(t.getOrigin() + t.getBasis() * slot->rec->shift);
                        c->addChildShape(t, slot->rec->shape.get());
                    }
                    rec->shape = std::move(c);
                    rec->compound = true;
                }
                return true;
            },
            desc);
        if (!ok || !rec->shape) return nullptr;
        return rec;
    }

    // -- bodies --
    btTransform bodyFrame(const BodyRec& b, const Pose& pose) const { return toBt(pose) * b.offset; }
    // Undoes bodyFrame. With a centre of mass at (0, 0.5, 0), a body placed at height 2 has its
    // Bullet frame at 2.5, and this gives 2 again.
    Pose bodyPose(const BodyRec& b) const { return toPose(b.rb->getWorldTransform() * b.offset.inverse()); }

    // Does nothing for a body that is disabled or already in, so callers need not check.
    void addToWorld(BodyRec& b) {
        if (b.inWorld || !b.enabled) return;
        world.addRigidBody(b.rb.get(), static_cast<int>(b.filter.layer), static_cast<int>(b.filter.mask));
        b.inWorld = true;
        // Comes after the adding, because Bullet may give a body the world's gravity as it joins.
        applyGravity(b);
        // The vehicle's action follows its chassis in and out of the world.
        if (b.vehicle)
            if (Vehicle* v = vehicles.get(b.vehicle)) addVehicleToWorld(*v);
    }
    void removeFromWorld(BodyRec& b) {
        if (!b.inWorld) return;
        // The action goes first, so that it never works on a chassis that has left the world.
        if (b.vehicle)
            if (Vehicle* v = vehicles.get(b.vehicle)) removeVehicleFromWorld(*v);
        world.removeRigidBody(b.rb.get());
        b.inWorld = false;
    }
    // Besides setting the acceleration, this sets the flag that keeps Bullet from giving the body
    // world gravity again when it is added or the world's gravity changes.
    void applyGravity(BodyRec& b) {
        if (b.useGravity) {
            b.rb->setFlags(b.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b.rb->setGravity(world.getGravity());
        } else {
            b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.rb->setGravity(btVector3(0, 0, 0));
        }
    }
    // Writes the record's type, mass and inertia into Bullet and leaves the body at rest with no
    // forces on it. Because Bullet sorts bodies by kind as they are added, a body whose type
    // changes has to be out of the world while this runs.
    void applyType(BodyRec& b) {
        int flags = b.rb->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.type == BodyType::Dynamic) {
            b.rb->setCollisionFlags(flags);
            b.rb->setMassProps(b.mass, b.inertia);
            b.rb->setActivationState(b.vehicle || b.character ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        } else {
            b.rb->setCollisionFlags(flags | (b.type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                                        : btCollisionObject::CF_KINEMATIC_OBJECT));
            // Zero mass means infinite mass to Bullet: nothing pushes the body. The record keeps
            // the real values.
            b.rb->setMassProps(0.0f, btVector3(0, 0, 0));
            if (b.type == BodyType::Kinematic) b.rb->setActivationState(DISABLE_DEACTIVATION);
        }
        b.rb->setLinearVelocity(btVector3(0, 0, 0));
        b.rb->setAngularVelocity(btVector3(0, 0, 0));
        b.rb->clearForces();
        b.rb->updateInertiaTensor();
    }
    // Asks the shape the rigid body really has, including a wrapper, so the inertia is about the
    // centre of mass. Static-only shapes are left at zero.
    void computeInertia(BodyRec& b) {
        b.inertia = btVector3(0, 0, 0);
        btCollisionShape* s = b.rb->getCollisionShape();
        if (!b.shape->staticOnly && b.mass > 0.0f) s->calculateLocalInertia(b.mass, b.inertia);
    }

    // createBody stores the handle in Bullet's two user indices. Going through the store gives an
    // empty handle for anything that is not a living body.
    BodyHandle findBody(const btCollisionObject* o) const {
        if (!o) return {};
        BodyHandle h{static_cast<std::uint32_t>(o->getUserIndex()), static_cast<std::uint32_t>(o->getUserIndex2())};
        return bodies.get(h) ? h : BodyHandle{};
    }

    // -- vehicles --
    void addVehicleToWorld(Vehicle& v) {
        if (v.impl_->inWorld) return;
        world.addAction(v.impl_->vehicle.get());
        v.impl_->inWorld = true;
    }
    void removeVehicleFromWorld(Vehicle& v) {
        if (!v.impl_->inWorld) return;
        world.removeAction(v.impl_->vehicle.get());
        v.impl_->inWorld = false;
    }

    // Asks the drive model for accelerations at the speed left by the last step and turns them
    // into forces on the wheels. Bullet's vehicle action applies them during the simulation, so
    // this has to run before it.
    void driveVehicle(Vehicle& v, float dt) {
        VehicleImpl& im = *v.impl_;
        BodyRec* b = bodies.get(im.chassis);
        btRaycastVehicle& rv = *im.vehicle;
        const int n = rv.getNumWheels();
        // A chassis that is gone, disabled or kinematic cannot be driven; the drive model is not
        // advanced either.
        if (!b || !b->inWorld || b->type != BodyType::Dynamic) {
            im.load = 0.0f;
            return;
        }
        const float speed = v.forwardSpeed();
        DriveCommand cmd;
        if (im.enabled) {
            cmd = im.drive.update(im.input, speed, dt);
        } else {
            // With the vehicle off, the input is ignored and only the parked braking is asked for.
            cmd.brakeDeceleration = im.setup.feel.parkedDeceleration;
        }
        im.steer = cmd.steerAngle;
        im.lock = im.drive.lockAngle(speed);
        const float topSpeed = im.setup.ratings.topSpeedKmh / 3.6f;
        // Seven tenths from the pedal and three tenths from the share of top speed: full pedal at
        // half the top speed gives 0.7 + 0.15 = 0.85. The lower limit on top speed avoids a
        // division by zero.
        im.load = im.enabled ? std::clamp(std::fabs(im.drive.pedal()) * 0.7f + std::fabs(speed) / std::max(topSpeed, 0.1f) * 0.3f, 0.0f, 1.0f) : 0.0f;

        int driven = 0, braking = 0;
        for (int i = 0; i < n; ++i) {
            driven += im.setup.wheels[i].driven ? 1 : 0;
            braking += im.setup.wheels[i].handbrake ? 1 : 0;
        }
        // Forces are sized for the mass the tractor was built with, so a body
        // made heavier later (deep water) gets no stronger and crawls.
        const float m = im.massAtCreation;
        for (int i = 0; i < n; ++i) {
            const WheelSetup& w = im.setup.wheels[i];
            // Force is mass times acceleration, shared by the driven wheels: 2 m/s² on 3000 kg
            // over two of them is 3000 N each. Without a driven wheel there is no force.
            float force = w.driven && driven > 0 ? cmd.acceleration * m / driven : 0.0f;
            // Bullet's brake is the most rolling-friction impulse one wheel may give in one step.
            float brake = cmd.brakeDeceleration * m * dt / n;
            // The handbrake comes on top of the ordinary brake and is shared only among the wheels
            // that have it.
            if (w.handbrake && braking > 0) brake += cmd.handbrakeDeceleration * m * dt / braking;
            rv.applyEngineForce(force, i);
            rv.setBrake(brake, i);
            rv.setSteeringValue(w.steered ? cmd.steerAngle : 0.0f, i);
        }
        if (im.enabled) glanceOffWalls(im, *b, speed);
    }

    // The horizontal normal, out of the wall, of the static or kinematic
    // things the chassis touched in the last step; none when it touches nothing
    // but the ground.
    std::optional<btVector3> wallNormal(const btRigidBody* chassis) {
        // Adds up the normals from Bullet's contact list. That list still belongs to the last
        // simulation, because vehicles are driven before the new one.
        btVector3 sum(0, 0, 0);
        btDispatcher* d = world.getDispatcher();
        for (int i = 0; i < d->getNumManifolds(); ++i) {
            const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
            const bool first = m->getBody0() == chassis;
            // The chassis can be on either side of a contact pair; a pair without it is skipped.
            if (!first && m->getBody1() != chassis) continue;
            const btCollisionObject* other = first ? m->getBody1() : m->getBody0();
            // Dynamic things are left out, as they can be pushed aside and give no fixed line to
            // turn along.
            if (!other->isStaticOrKinematicObject() || !other->hasContactResponse()) continue;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                // Bullet keeps contact points that are slightly apart; up to 2 cm still counts as
                // touching.
                if (p.getDistance() > 0.02f) continue;
                // Bullet's normal points from body 1 to body 0.
                const btVector3 n = first ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
                // An upward part under 0.5 means the normal is less than 30 degrees from the
                // horizontal. Only the level part is added, since the result is used for turning
                // about the vertical.
                if (std::fabs(n.y()) < kWallSteepness) sum += btVector3(n.x(), 0, n.z());
            }
        }
        // Normals that cancel, as between two facing walls, leave a sum shorter than 0.01 and so
        // no direction to turn to.
        if (sum.length2() < 1e-4f) return std::nullopt;
        return sum.normalized();
    }

    // Turns a chassis that meets a wall at a slant so that it runs along it, by setting its yaw
    // rate. It works from the contacts of the last step, so setPose clears those when it moves a
    // dynamic body.
    void glanceOffWalls(VehicleImpl& im, BodyRec& b, float forwardSpeed) {
        const WallContactSetup& wc = im.setup.walls;
        // A turn rate of zero or less switches the whole effect off.
        if (wc.turnRate <= 0.0f) return;
        // Gives up only when the vehicle is both slow and not being driven forward, so one pushing
        // against a wall from a standstill still turns.
        if (forwardSpeed < wc.minSpeed && im.drive.pedal() <= 0.05f) return;
        btRigidBody* rb = b.rb.get();
        // Column 1 is the chassis's up direction, and its y is the cosine of the lean: 0.7 is
        // about 45 degrees.
        if (rb->getWorldTransform().getBasis().getColumn(1).y() < kUpright) return;  // on its side: nothing to steer with
        const auto n = wallNormal(rb);
        if (!n) return;
        // Column 2 is the chassis's +Z, which createVehicle gives Bullet as forward. Only its
        // level part matters here.
        btVector3 f = rb->getWorldTransform().getBasis().getColumn(2);
        f.setY(0);
        if (f.length2() < 1e-6f) return;
        f.normalize();
        // Positive when heading into the wall. With the normal (1, 0, 0) and the heading (-0.5, 0,
        // 0.866) it is 0.5, an angle of 30 degrees.
        const float into = -f.dot(*n);  // sine of the angle between the heading and the wall
        if (into <= 0.02f) return;
        const float angle = std::asin(std::min(into, 1.0f));
        // Nearer to head-on than the limit, the chassis is left to stop against the wall.
        if (angle > wc.headOnDegrees * SIMD_RADS_PER_DEG) return;
        // Removing the part that points into the wall leaves the direction along it: (-0.5, 0,
        // 0.866) becomes (0, 0, 1).
        const btVector3 along = (f + *n * into).normalized();
        // The sign of the turn from the heading to that direction. In the same example the cross
        // product's y is +0.5, so the yaw is positive, which swings +Z towards +X and away from
        // the wall.
        const float side = f.cross(along).y() >= 0.0f ? 1.0f : -1.0f;
        // The steeper the approach, the faster the turn, up to the limit: a turn rate of 2 at 0.5
        // radians asks for 1 radian per second.
        const float rate = side * std::min(wc.turnRate * angle, wc.maxTurnDegrees * SIMD_RADS_PER_DEG);
        btVector3 w = rb->getAngularVelocity();
        // Raises the yaw rate or reverses it, but never slows a chassis that already turns the
        // right way faster.
        if (std::fabs(w.y()) < std::fabs(rate) || w.y() * rate < 0.0f) {
            w.setY(rate);
            rb->setAngularVelocity(w);
        }
    }

    // -- triggers --
    btTransform triggerFrame(const TriggerRec& t) const {
        // Composes the trigger's pose with the body's when it follows one, then adds the shape's
        // shift, turned into the trigger's frame.
        btTransform base = toBt(t.pose);
        if (t.follow)
            if (const BodyRec* b = bodies.get(*t.follow)) base = toBt(bodyPose(*b)) * base;
        base.setOrigin(base.getOrigin() + base.getBasis() * t.shape->shift);
        return base;
    }

    // A trigger riding on a body that is gone or out of the world is dead even while enabled.
    // updateTriggers then gives exits for what it still overlapped.
    bool triggerLive(const TriggerRec& t) const {
        if (!t.enabled) return false;
        if (t.follow) {
            const BodyRec* b = bodies.get(*t.follow);
            if (!b || !b->inWorld) return false;
        }
        return true;
    }

    // Collects the bodies Bullet reports for one trigger. Several contact points on the same body
    // add the same key several times; compare removes the repeats.
    struct OverlapCollector : btCollisionWorld::ContactResultCallback {
        PhysicsWorldImpl* w = nullptr;
        const btCollisionObject* self = nullptr;
        std::optional<BodyHandle> ignore;
        const btCollisionObject* ignoreObject = nullptr;  // the body of `ignore`
        std::vector<OverlapKey>* out = nullptr;
        // A riding volume never reports its own body, so that body is not
        // tested at all (every step, and a compound one allocates to be tested).
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return proxy->m_clientObject != ignoreObject && ContactResultCallback::needsCollision(proxy);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            if (cp.getDistance() > 0.0f) return 0;  // only closest points, not touching
            // Bullet may pass the two objects in either order, so the one that is not the trigger
            // is picked here.
            const btCollisionObjectWrapper* other = a->getCollisionObject() == self ? b : a;
            BodyHandle h = w->findBody(other->getCollisionObject());
            if (!h || (ignore && *ignore == h)) return 0;
            const BodyRec* rec = w->bodies.get(h);
            // For a compound, the wrapper's index is the child that touches, so two children of
            // one body make two separate overlaps.
            OverlapKey k{0, h.index, h.generation, rec->shape->compound ? other->m_index : -1, rec->userId};
            out->push_back(k);
            return 0;
        }
    };
    // Answers just whether two given objects touch; a positive distance means that they are near
    // but apart.
    struct PairProbe : btCollisionWorld::ContactResultCallback {
        bool hit = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() <= 0.0f) hit = true;
            return 0;
        }
    };

    // -- what changed since the last trigger test --

    // Dynamic and kinematic bodies, by handle index: the only ones that move
    // without a call saying so.
    void refreshMovers() {
        if (!moversStale) return;
        movers.clear();
        bodies.each([&](BodyHandle h, BodyRec& b) {
            if (b.type != BodyType::Static) movers.push_back(h);
        });
        moversStale = false;
    }

    // To be called for any change made by a call. Static bodies are not among the movers, so this
    // is the only way a trigger test learns about them.
    void touch(BodyHandle h, BodyRec& b) {
        if (b.touched) return;
        b.touched = true;
        touchedBodies.push_back(h);
    }

    // Adds where the body was and is to `regions` when anything about it
    // changed since it was last seen; a body that stayed put adds nothing.
    void lookAt(BodyRec& b) {
        const bool present = b.inWorld && b.rb->getBroadphaseHandle();
        // Cleared before the early returns, so the body can be listed again for the next test.
        const bool touched = std::exchange(b.touched, false);
        if (!present && !b.seen.present) return;
        if (present && b.seen.present && !touched) {
            const btBroadphaseProxy* p = b.rb->getBroadphaseHandle();
            // A mover that was also touched is looked at twice in a step; the second look ends
            // here, because the first stored these same values.
            if (b.rb->getWorldTransform() == b.seen.frame && p->m_aabbMin == b.seen.lo && p->m_aabbMax == b.seen.hi)
                return;
        }
        // The old bounds count even when the body has left, so that the triggers there are tested
        // and notice the exit.
        if (b.seen.present) regions.push_back({b.seen.lo, b.seen.hi});
        b.seen.present = present;
        if (!present) return;
        const btBroadphaseProxy* p = b.rb->getBroadphaseHandle();
        b.seen.lo = p->m_aabbMin;
        b.seen.hi = p->m_aabbMax;
        b.seen.frame = b.rb->getWorldTransform();
        regions.push_back({b.seen.lo, b.seen.hi});
    }

    void collectChangedRegions() {
        // Starts the step's list with the bounds of destroyed bodies, which can no longer be
        // looked at. Swapping keeps the memory of both lists.
        regions.swap(goneRegions);
        goneRegions.clear();
        for (BodyHandle h : touchedBodies)
            if (BodyRec* b = bodies.get(h)) lookAt(*b);
        touchedBodies.clear();
        refreshMovers();
        for (BodyHandle h : movers)
            if (BodyRec* b = bodies.get(h)) lookAt(*b);
    }

    // Bounds touching a changed region are enough for a retest. This errs towards testing too
    // much, never towards missing a change.
    bool nearChange(const TriggerRec& t) const {
        for (const Region& r : regions)
            if (TestAabbAgainstAabb2(t.lo, t.hi, r.lo, r.hi)) return true;
        return false;
    }

    // -- triggers --

    // Places every trigger and marks those that moved, came, went live or
    // dead, or changed filter since their last test.
    void placeTriggers() {
        live.clear();
        triggers.each([&](TriggerHandle h, TriggerRec& t) {
            // A volume placed in the world is where setPose put it; a riding one follows its body.
            if (t.follow) t.obj->setWorldTransform(triggerFrame(t));
            const btTransform& frame = t.obj->getWorldTransform();
            t.live = triggerLive(t);
            // Here "moved" means "must be tested anew". A trigger that goes dead is marked too but
            // is not listed as live, and the retestAllTriggers setting marks them all, which
            // bypasses the kept overlaps.
            t.moved = settings.retestAllTriggers || !t.tested || t.filterChanged || t.live != t.wasLive ||
                      (t.live && !(frame == t.testedFrame));
            t.tested = true;
            t.filterChanged = false;
            t.wasLive = t.live;
            t.testedFrame = frame;
            if (!t.live) return;
            // An unmoved trigger has the same frame, so its earlier bounds still hold.
            if (t.moved) t.shape->shape->getAabb(frame, t.lo, t.hi);
            live.push_back({h, &t});
        });
    }

    // The bodies overlapping a live trigger: tested anew when it moved or a
    // body changed near it, else the ones it had.
    void findBodies(TriggerRec& t, std::vector<OverlapKey>& out) {
        // Copies only the bodies among the old overlaps; those with other triggers are handled by
        // findTriggerPairs.
        if (!t.moved && !nearChange(t)) {
            for (const OverlapKey& k : t.overlaps)
                if (k.kind == 0) out.push_back(k);
            return;
        }
        OverlapCollector cb;
        cb.w = this;
        cb.self = t.obj.get();
        cb.ignore = t.follow;
        if (t.follow)
            if (const BodyRec* b = bodies.get(*t.follow)) cb.ignoreObject = b->rb.get();
        cb.out = &out;
        cb.m_collisionFilterGroup = static_cast<int>(t.filter.layer);
        cb.m_collisionFilterMask = static_cast<int>(t.filter.mask);
        world.contactTest(t.obj.get(), cb);
    }

    // The other trigger of a kept pair, when it is live and stayed put.
    const TriggerRec* unmovedLive(const OverlapKey& k) const {
        // A destroyed trigger fails the lookup, which is how its partner drops it from its
        // overlaps.
        const TriggerRec* o = triggers.get(TriggerHandle{k.index, k.generation});
        return o && o->live && !o->moved ? o : nullptr;
    }

    // Trigger against trigger: only when at least one rides on a body (two
    // volumes placed in the world never meet), and never two on the same body.
    // A pair in which neither moved keeps what it was; the others are tested.
    void findTriggerPairs() {
        for (size_t i = 0; i < live.size(); ++i) {
            if (live[i].t->moved) continue;
            // Each side of an unmoved pair keeps the entry from its own list, so nothing is added
            // to the partner here.
            for (const OverlapKey& k : live[i].t->overlaps)
                if (k.kind == 1 && unmovedLive(k)) found[i].push_back(k);
        }
        for (size_t i = 0; i < live.size(); ++i) {
            if (!live[i].t->moved) continue;
            // When both moved, only the one with the lower index runs the test. With 1 and 3 moved
            // and 2 at rest, the pairs tested are 1-2, 1-3 and 3-2.
            for (size_t j = 0; j < live.size(); ++j)
                if (j != i && !(live[j].t->moved && j < i)) testPair(i, j);
        }
    }

    // Runs the cheap refusals first and Bullet's exact test last. A hit is written to both lists,
    // so each trigger gets its own events about the other.
    void testPair(size_t i, size_t j) {
        TriggerRec& a = *live[i].t;
        TriggerRec& b = *live[j].t;
        if (!a.follow && !b.follow) return;
        if (a.follow && b.follow && *a.follow == *b.follow) return;
        // Both filters must accept the other's layer.
        if (!(a.filter.mask & b.filter.layer) || !(b.filter.mask & a.filter.layer)) return;
        if (!TestAabbAgainstAabb2(a.lo, a.hi, b.lo, b.hi)) return;
        PairProbe probe;
        world.contactPairTest(a.obj.get(), b.obj.get(), probe);
        if (!probe.hit) return;
        found[i].push_back({1, live[j].h.index, live[j].h.generation, -1, b.userId});
        found[j].push_back({1, live[i].h.index, live[i].h.generation, -1, a.userId});
    }

    // The user ids come from the trigger and the stored key, not from a lookup, so an exit still
    // names a body that has been destroyed.
    void emit(std::vector<TriggerEvent>& list, TriggerPhase phase, TriggerHandle h, const TriggerRec& t,
              const OverlapKey& k) {
        TriggerEvent e;
        e.phase = phase;
        e.trigger = h;
        e.triggerUserId = t.userId;
        if (k.kind == 0)
            e.other = BodyHandle{k.index, k.generation};
        else
            e.other = TriggerHandle{k.index, k.generation};
        e.otherUserId = k.userId;
        e.otherPart = k.part;
        list.push_back(e);
    }

    // Compares what a trigger overlaps now with what it did: exits, enters, stays.
    void compare(TriggerHandle h, TriggerRec& t, std::vector<OverlapKey>& now) {
        // Sorts and thins the new list, then walks it beside the old one, which is already sorted.
        // With {A, B} before and {B, C} now, A exits, B stays and C enters.
        std::sort(now.begin(), now.end(), [](const OverlapKey& a, const OverlapKey& b) { return a.before(b); });
        now.erase(std::unique(now.begin(), now.end(), [](const OverlapKey& a, const OverlapKey& b) { return a.sameAs(b); }),
                  now.end());
        size_t a = 0, b = 0;
        while (a < t.overlaps.size() || b < now.size()) {
            if (b == now.size() || (a < t.overlaps.size() && t.overlaps[a].before(now[b]))) {
                emit(exits, TriggerPhase::Exit, h, t, t.overlaps[a++]);
            } else if (a == t.overlaps.size() || now[b].before(t.overlaps[a])) {
                emit(enters, TriggerPhase::Enter, h, t, now[b++]);
            } else {
                emit(stays, TriggerPhase::Stay, h, t, now[b]);
                ++a, ++b;
            }
        }
        // The new list becomes the stored one and stays sorted for the next comparison; the old
        // buffer is kept for reuse.
        t.overlaps.swap(now);
        now.clear();
    }

    // The order matters: regions and trigger placements must be known before bodies are searched,
    // and the body searches must have cleared each list before trigger pairs are added to it.
    void updateTriggers() {
        collectChangedRegions();
        placeTriggers();
        if (found.size() < live.size()) found.resize(live.size());
        for (size_t i = 0; i < live.size(); ++i) {
            found[i].clear();
            findBodies(*live[i].t, found[i]);
        }
        findTriggerPairs();
        exits.clear();
        enters.clear();
        stays.clear();
        size_t li = 0;
        // Visits every trigger, because one that is no longer live may still owe exits. The live
        // list was filled in the same order, so a single running index is enough to match them.
        triggers.each([&](TriggerHandle h, TriggerRec& t) {
            const bool isLive = li < live.size() && live[li].t == &t;
            if (isLive || !t.overlaps.empty()) compare(h, t, isLive ? found[li] : noOverlaps);
            if (isLive) ++li;
        });
        // Across all triggers, exits come first, then enters, then stays.
        for (auto* list : {&exits, &enters, &stays}) events.insert(events.end(), list->begin(), list->end());
    }

    // Replaces the events of the last step, starting with the exits of triggers destroyed since
    // then.
    void step(float dt) {
        events.assign(pendingExits.begin(), pendingExits.end());
        pendingExits.clear();
        // With no time passing nothing is simulated, but bodies placed by code still enter and
        // leave triggers. Kinematic targets keep waiting.
        if (dt <= 0.0f) {
            updateTriggers();
            return;
        }
        vehicles.each([&](VehicleHandle, Vehicle& v) { driveVehicle(v, dt); });
        refreshMovers();
        for (BodyHandle h : movers) {
            BodyRec* b = bodies.get(h);
            if (!b || !b->inWorld) continue;
            if (b->type == BodyType::Kinematic) {
                // Only the world transform is set. The interpolation transform still holds the old
                // place, and Bullet takes the body's speed from the difference, which is what lets
                // it push and carry others.
                if (b->hasTarget) b->rb->setWorldTransform(b->target);
                b->hasTarget = false;
                continue;
            }
            // Dividing by 1 + dt * drag slows the body without ever turning it round, however
            // large the drag: drag 0.5 over 0.02 s keeps 1/1.01, about 99 percent.
            b->rb->setLinearVelocity(b->rb->getLinearVelocity() * (1.0f / (1.0f + dt * b->drag)));
            b->rb->setAngularVelocity(b->rb->getAngularVelocity() * (1.0f / (1.0f + dt * b->angularDrag)));
        }
        const int sub = std::max(1, settings.substeps);
        // A maximum of 0 substeps makes Bullet take exactly one step of the given length per call,
        // with no time carried over. A dt of 0.02 with two substeps is two steps of 0.01.
        for (int i = 0; i < sub; ++i) world.stepSimulation(dt / sub, 0, dt / sub);
        // A kinematic body keeps the speed Bullet worked out for its move only
        // for that step; afterwards it stands still again.
        for (BodyHandle h : movers) {
            BodyRec* b = bodies.get(h);
            if (b && b->inWorld && b->type == BodyType::Kinematic)
                b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
        }
        updateTriggers();
    }

    // Takes down what is built on the body first, then removes the body from Bullet, and frees the
    // record last, since the steps before still read it.
    void destroyBody(BodyHandle h) {
        BodyRec* b = bodies.get(h);
        if (!b) return;
        if (b->character) {
            characters.take(b->character);
            b->character = {};
        }
        if (b->vehicle) destroyVehicle(b->vehicle);
        removeFromWorld(*b);
        // Leaves its last bounds behind, so that triggers there are tested again and give their
        // exits.
        if (b->seen.present) goneRegions.push_back({b->seen.lo, b->seen.hi});
        if (b->type != BodyType::Static) moversStale = true;
        bodies.take(h);
    }
    void destroyVehicle(VehicleHandle h) {
        Vehicle* v = vehicles.get(h);
        if (!v) return;
        removeVehicleFromWorld(*v);
        // Gives the chassis its own friction back. The link is cleared before applyType, which
        // reads it, and applyType also brings the body to rest.
        if (BodyRec* b = bodies.get(v->impl_->chassis)) {
            b->vehicle = {};
            b->rb->setFriction(b->friction);
            applyType(*b);
        }
        vehicles.take(h);
    }

    // The direction must have unit length and the callback must have been made with the same end
    // points; otherwise the hit fraction times maxDistance is not the distance.
    template <class Cb>
    void rayTest(glm::vec3 origin, glm::vec3 dir, float maxDistance, const QueryFilter& filter, Cb& cb) const {
        cb.m_collisionFilterGroup = -1;
        cb.m_collisionFilterMask = static_cast<int>(filter.mask);
        world.rayTest(toBt(origin), toBt(origin + dir * maxDistance), cb);
    }

    // Fills in body, user id and part through the store. If the object is no known body, the hit
    // keeps its point but has an empty handle and user id 0.
    RayHit makeHit(const btCollisionObject* o, const btVector3& point, const btVector3& normal, float distance, int part) const {
        RayHit hit;
        hit.point = toGlm(point);
        hit.normal = glm::normalize(toGlm(normal));
        hit.distance = distance;
        hit.body = findBody(o);
        if (const BodyRec* b = bodies.get(hit.body)) {
            hit.userId = b->userId;
            hit.part = b->shape->compound ? part : -1;
        }
        return hit;
    }
};

namespace {
// Closest-hit callback that skips one object and remembers the part that was hit. A null ignore
// skips nothing.
struct IgnoringClosestRay : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* ignore = nullptr;
    int part = -1;
    IgnoringClosestRay(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return p->m_clientObject != ignore && ClosestRayResultCallback::needsCollision(p);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound Bullet puts the child's number into the triangle index. Only hits nearer
        // than the last arrive here, so the final value belongs to the closest one.
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};
// The parts list gets one entry for each hit the base class stores, so both share the same index
// in rayCastAll.
struct IgnoringAllRays : btCollisionWorld::AllHitsRayResultCallback {
    const btCollisionObject* ignore = nullptr;
    std::vector<int> parts;
    IgnoringAllRays(const btVector3& a, const btVector3& b) : AllHitsRayResultCallback(a, b) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return p->m_clientObject != ignore && AllHitsRayResultCallback::needsCollision(p);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        parts.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorld);
    }
};
// The same as the closest ray, for a swept convex shape.
struct IgnoringClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* ignore = nullptr;
    int part = -1;
    IgnoringClosestSweep(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return p->m_clientObject != ignore && ClosestConvexResultCallback::needsCollision(p);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};
}  // namespace

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(const WorldSettings& settings) : impl_(std::make_unique<PhysicsWorldImpl>(*this, settings)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) { impl_->step(dt); }
// Refers to the world's own list, so the contents last until the next step.
const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const { return impl_->events; }

// Goes through all bodies after Bullet's own call, so those outside the world get the new value
// too and those without gravity stay without it.
void PhysicsWorld::setGravity(glm::vec3 g) {
    impl_->world.setGravity(toBt(g));
    impl_->bodies.each([&](BodyHandle, BodyRec& b) { impl_->applyGravity(b); });
}
glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->world.getGravity()); }

// Returns an empty handle when the description is not usable, and creating a body from that handle
// fails in turn.
ShapeHandle PhysicsWorld::createShape(const ShapeDesc& desc) {
    auto rec = impl_->build(desc);
    if (!rec) return {};
    return impl_->shapes.add(std::make_unique<ShapeSlot>(ShapeSlot{std::move(rec)}));
}
void PhysicsWorld::destroyShape(ShapeHandle shape) { impl_->shapes.take(shape); }
bool PhysicsWorld::contains(ShapeHandle shape) const { return impl_->shapes.get(shape) != nullptr; }

// Builds the record, moves the shape to the centre of mass, applies mass and type, then stores the
// body and adds it to the world if enabled. An unknown shape gives an empty handle.
BodyHandle PhysicsWorld::createBody(const BodyDesc& d) {
    ShapeSlot* slot = impl_->shapes.get(d.shape);
    if (!slot) return {};
    auto b = std::make_unique<BodyRec>();
    b->shape = slot->rec;
    b->type = slot->rec->staticOnly ? BodyType::Static : d.type;
    // The largest half extent decides, so a slab with half extents (40, 0.5, 3) is built of
    // triangles although it is thin.
    if (b->type == BodyType::Static && slot->rec->boxHalf &&
        std::max({slot->rec->boxHalf->x, slot->rec->boxHalf->y, slot->rec->boxHalf->z}) >= kSceneryBoxSize) {
        // Made once and kept with the box's record, so further bodies from the same shape share
        // it.
        if (!slot->rec->sceneryMesh) slot->rec->sceneryMesh = boxAsMesh(*slot->rec->boxHalf);
        b->shape = slot->rec->sceneryMesh;
    }
    // Zero would mean an immovable body to Bullet, so a dynamic one keeps at least a gram.
    b->mass = std::max(d.mass, 1e-3f);
    b->drag = d.linearDrag;
    b->angularDrag = d.angularDrag;
    b->friction = d.friction;
    b->useGravity = d.useGravity;
    b->enabled = d.enabled;
    b->userId = d.userId;
    // Scenery never meets scenery: leaving Static out of its mask keeps the
    // broadphase from pairing every wall with the ground it stands on.
    b->filter = d.filter.value_or(b->type == BodyType::Static ? CollisionFilter{layers::Static, layers::All & ~layers::Static}
                                                               : CollisionFilter{layers::Default, layers::All});

    // Bullet's body frame sits on the centre of mass; ours on the object's origin.
    btVector3 com = b->type == BodyType::Static ? b->shape->shift : toBt(d.centreOfMass);
    b->offset.setIdentity();
    b->offset.setOrigin(com);
    btCollisionShape* shape = b->shape->shape.get();
    // Where the shape lies as seen from the centre of mass: a centre at (0, 0.5, 0) puts a plain
    // shape at (0, -0.5, 0). A static body uses its shape's shift as the centre, so this is zero
    // and no wrapper is made.
    btVector3 local = b->shape->shift - com;
    if (!nearZero(local)) {
        b->wrapper = std::make_unique<btCompoundShape>(false, 1);
        btTransform t;
        t.setIdentity();
        t.setOrigin(local);
        b->wrapper->addChildShape(t, shape);
        shape = b->wrapper.get();
    }
    // Starts with zero mass, which applyType replaces for dynamic bodies, and without a motion
    // state, so placements are read from the rigid body directly.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
    info.m_friction = d.friction;
    info.m_restitution = d.restitution;
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    b->rb = std::make_unique<btRigidBody>(info);
    b->rb->setWorldTransform(impl_->bodyFrame(*b, d.pose));
    // Both transforms start equal, so Bullet sees no movement from the origin to the first pose.
    b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
    // Must come before applyType, which hands the inertia to Bullet.
    impl_->computeInertia(*b);
    impl_->applyType(*b);
    // A factor of 0 keeps the body from turning about that axis, 1 leaves it free.
    b->rb->setAngularFactor(btVector3(d.lockRotation.x ? 0.0f : 1.0f, d.lockRotation.y ? 0.0f : 1.0f, d.lockRotation.z ? 0.0f : 1.0f));
    BodyRec& ref = *b;
    BodyHandle h = impl_->bodies.add(std::move(b));
    // The handle exists only once the record is stored. findBody reads it back from here, so it is
    // set before the body enters the world and can be hit.
    ref.rb->setUserIndex(static_cast<int>(h.index));
    ref.rb->setUserIndex2(static_cast<int>(h.generation));
    impl_->addToWorld(ref);
    // Lets triggers notice a new static body, which is not looked at otherwise.
    impl_->touch(h, ref);
    if (ref.type != BodyType::Static) impl_->moversStale = true;
    return h;
}

void PhysicsWorld::destroyBody(BodyHandle body) { impl_->destroyBody(body); }
bool PhysicsWorld::contains(BodyHandle body) const { return impl_->bodies.get(body) != nullptr; }
// Gives 0 for a body that is gone, the same as for one created with id 0; contains tells them
// apart.
std::uint64_t PhysicsWorld::userId(BodyHandle body) const {
    const BodyRec* b = impl_->bodies.get(body);
    return b ? b->userId : 0;
}
BodyType PhysicsWorld::bodyType(BodyHandle body) const {
    const BodyRec* b = impl_->bodies.get(body);
    return b ? b->type : BodyType::Static;
}

Pose PhysicsWorld::pose(BodyHandle body) const {
    const BodyRec* b = impl_->bodies.get(body);
    return b ? impl_->bodyPose(*b) : Pose{};
}

// Places the body at once, without any speed from the jump. A moving body keeps its velocity
// unless Reset is asked for; other types are always brought to rest.
void PhysicsWorld::setPose(BodyHandle body, const Pose& pose, TeleportVelocity velocity) {
    BodyRec* b = impl_->bodies.get(body);
    if (!b) return;
    btTransform t = impl_->bodyFrame(*b, pose);
    b->rb->setWorldTransform(t);
    // If this kept the old place, Bullet would take the jump for movement and give a kinematic
    // body a huge speed.
    b->rb->setInterpolationWorldTransform(t);
    b->hasTarget = false;
    if (velocity == TeleportVelocity::Reset || b->type != BodyType::Dynamic) {
        b->rb->setLinearVelocity(btVector3(0, 0, 0));
        b->rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    b->rb->setInterpolationLinearVelocity(b->rb->getLinearVelocity());
    b->rb->setInterpolationAngularVelocity(b->rb->getAngularVelocity());
    if (b->inWorld) {
        // Needed because the world refreshes bounds only for bodies that are active; without it,
        // queries and contacts would still look for a placed wall where it was.
        impl_->world.updateSingleAabb(b->rb.get());
        b->rb->activate(true);
        // The contacts of where it was would otherwise still push (and turn a
        // vehicle along a wall it no longer touches) in the next step.
        if (btBroadphaseProxy* proxy = b->rb->getBroadphaseHandle(); proxy && b->type == BodyType::Dynamic)
            impl_->world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, impl_->world.getDispatcher());
    }
    impl_->touch(body, *b);
    // The springs would otherwise start from the compression they had at the old place.
    if (b->vehicle)
        if (Vehicle* v = impl_->vehicles.get(b->vehicle)) v->impl_->vehicle->resetSuspension();
}

// Stores the target for the next step with a positive dt. Several calls before it leave only the
// last, and a setPose in between cancels it.
void PhysicsWorld::moveKinematic(BodyHandle body, const Pose& target) {
    BodyRec* b = impl_->bodies.get(body);
    if (!b || b->type != BodyType::Kinematic) return;
    b->target = impl_->bodyFrame(*b, target);
    b->hasTarget = true;
}

// Takes the body out of the world and puts it back, since Bullet sorts bodies by kind when they
// are added. The switch leaves the body at rest, and static bodies cannot be switched.
void PhysicsWorld::setKinematic(BodyHandle body, bool kinematic) {
    BodyRec* b = impl_->bodies.get(body);
    if (!b || b->type == BodyType::Static) return;
    BodyType t = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
    if (b->type == t) return;
    bool was = b->inWorld;
    impl_->removeFromWorld(*b);
    b->type = t;
    b->hasTarget = false;
    impl_->applyType(*b);
    if (was) impl_->addToWorld(*b);
    b->rb->activate(true);
    impl_->touch(body, *b);
}
bool PhysicsWorld::isKinematic(BodyHandle body) const {
    const BodyRec* b = impl_->bodies.get(body);
    return b && b->type == BodyType::Kinematic;
}

// The mass and inertia are remembered for a kinematic body too and take effect when it turns
// dynamic. The engine force of a vehicle does not follow the new mass.
void PhysicsWorld::setMass(BodyHandle body, float mass) {
    BodyRec* b = impl_->bodies.get(body);
    if (!b) return;
    b->mass = std::max(mass, 1e-3f);
    impl_->computeInertia(*b);
    if (b->type == BodyType::Dynamic) {
        b->rb->setMassProps(b->mass, b->inertia);
        b->rb->updateInertiaTensor();
    }
}
float PhysicsWorld::mass(BodyHandle body) const {
    const BodyRec* b = impl_->bodies.get(body);
    return b ? b->mass : 0.0f;
}
void PhysicsWorld::setLinearDrag(BodyHandle body, float drag) {
    if (BodyRec* b = impl_->bodies.get(body)) b->drag = std::max(drag, 0.0f);
}
float PhysicsWorld::linearDrag(BodyHandle body) const {
    const BodyRec* b = impl_->bodies.get(body);
    return b ? b->drag : 0.0f;
}
void PhysicsWorld::setAngularDrag(BodyHandle body, float drag) {
    if (BodyRec* b = impl_->bodies.get(body)) b->angularDrag = std::max(drag, 0.0f);
}
float PhysicsWorld::angularDrag(BodyHandle body) const {
    const BodyRec* b = impl_->bodies.get(body);
    return b ? b->angularDrag : 0.0f;
}

glm::vec3 PhysicsWorld::linearVelocity(BodyHandle body) const {
    const BodyRec* b = impl_->bodies.get(body);
    return b ? toGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}
// Ignored unless the body is dynamic. Waking it matters: Bullet does not move a sleeping body,
// whatever its velocity.
void PhysicsWorld::setLinearVelocity(BodyHandle body, glm::vec3 v) {
    BodyRec* b = impl_->bodies.get(body);
    if (!b || b->type != BodyType::Dynamic) return;
    b->rb->setLinearVelocity(toBt(v));
    b->rb->activate(true);
}
glm::vec3 PhysicsWorld::angularVelocity(BodyHandle body) const {
    const BodyRec* b = impl_->bodies.get(body);
    return b ? toGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}
void PhysicsWorld::setAngularVelocity(BodyHandle body, glm::vec3 v) {
    BodyRec* b = impl_->bodies.get(body);
    if (!b || b->type != BodyType::Dynamic) return;
    b->rb->setAngularVelocity(toBt(v));
    b->rb->activate(true);
}

namespace {
// The common gate for forces and impulses: null for a body that is gone or not dynamic, otherwise
// the body is woken so that the push has an effect.
BodyRec* dynamicBody(PhysicsWorldImpl& w, BodyHandle h) {
    BodyRec* b = w.bodies.get(h);
    if (!b || b->type != BodyType::Dynamic) return nullptr;
    b->rb->activate(true);
    return b;
}
}  // namespace

void PhysicsWorld::applyForce(BodyHandle body, glm::vec3 f) {
    if (BodyRec* b = dynamicBody(*impl_, body)) b->rb->applyCentralForce(toBt(f));
}
void PhysicsWorld::applyForceAtPoint(BodyHandle body, glm::vec3 f, glm::vec3 p) {
    // The point comes in world coordinates, while Bullet wants it relative to the centre of mass.
    if (BodyRec* b = dynamicBody(*impl_, body)) b->rb->applyForce(toBt(f), toBt(p) - b->rb->getCenterOfMassPosition());
}
void PhysicsWorld::applyTorque(BodyHandle body, glm::vec3 t) {
    if (BodyRec* b = dynamicBody(*impl_, body)) b->rb->applyTorque(toBt(t));
}
// Changes the velocity at once by impulse over mass: 100 on a 50 kg body adds 2 m/s.
void PhysicsWorld::applyImpulse(BodyHandle body, glm::vec3 i) {
    if (BodyRec* b = dynamicBody(*impl_, body)) b->rb->applyCentralImpulse(toBt(i));
}
void PhysicsWorld::applyImpulseAtPoint(BodyHandle body, glm::vec3 i, glm::vec3 p) {
    if (BodyRec* b = dynamicBody(*impl_, body)) b->rb->applyImpulse(toBt(i), toBt(p) - b->rb->getCenterOfMassPosition());
}

void PhysicsWorld::setRotationLocked(BodyHandle body, glm::bvec3 locked) {
    if (BodyRec* b = impl_->bodies.get(body))
        b->rb->setAngularFactor(btVector3(locked.x ? 0.0f : 1.0f, locked.y ? 0.0f : 1.0f, locked.z ? 0.0f : 1.0f));
}
void PhysicsWorld::setUseGravity(BodyHandle body, bool useGravity) {
    BodyRec* b = impl_->bodies.get(body);
    if (!b || b->useGravity == useGravity) return;
    b->useGravity = useGravity;
    impl_->applyGravity(*b);
    // A body at rest may be asleep and would not start to fall by itself.
    b->rb->activate(true);
}
bool PhysicsWorld::usesGravity(BodyHandle body) const {
    const BodyRec* b = impl_->bodies.get(body);
    return b && b->useGravity;
}

// A disabled body keeps its pose and settings and can still be placed. Touching it makes the
// triggers it stood in give their exits, or find it again.
void PhysicsWorld::setEnabled(BodyHandle body, bool enabled) {
    BodyRec* b = impl_->bodies.get(body);
    if (!b || b->enabled == enabled) return;
    b->enabled = enabled;
    if (enabled) {
        impl_->addToWorld(*b);
        b->rb->activate(true);
    } else {
        impl_->removeFromWorld(*b);
    }
    impl_->touch(body, *b);
}
bool PhysicsWorld::isEnabled(BodyHandle body) const {
    const BodyRec* b = impl_->bodies.get(body);
    return b && b->enabled;
}
void PhysicsWorld::setCollisionFilter(BodyHandle body, const CollisionFilter& filter) {
    BodyRec* b = impl_->bodies.get(body);
    if (!b) return;
    b->filter = filter;
    // Adding the body again is what hands the new filter to Bullet. A body outside the world gets
    // it when it is next added.
    if (b->inWorld) {
        impl_->removeFromWorld(*b);
        impl_->addToWorld(*b);
    }
    impl_->touch(body, *b);
}

// ---- triggers ----

TriggerHandle PhysicsWorld::createTrigger(const TriggerDesc& d) {
    // Gives an empty handle for an unknown or static-only shape. The first overlaps are found, and
    // reported as enters, by the next step.
    ShapeSlot* slot = impl_->shapes.get(d.shape);
    if (!slot || slot->rec->staticOnly) return {};
    auto t = std::make_unique<TriggerRec>();
    t->shape = slot->rec;
    t->obj = std::make_unique<btCollisionObject>();
    t->obj->setCollisionShape(slot->rec->shape.get());
    t->obj->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    t->pose = d.pose;
    t->follow = d.follow;
    t->filter = d.filter;
    t->enabled = d.enabled;
    t->userId = d.userId;
    // Computed once here, as a trigger that follows nothing is not placed again until setPose.
    t->obj->setWorldTransform(impl_->triggerFrame(*t));
    return impl_->triggers.add(std::move(t));
}

// The exits are held back for the next step's events. By then the trigger's handle names nothing,
// so the user ids in the event are what identify it.
void PhysicsWorld::destroyTrigger(TriggerHandle trigger) {
    TriggerRec* t = impl_->triggers.get(trigger);
    if (!t) return;
    for (const OverlapKey& k : t->overlaps) {
        TriggerEvent e;
        e.phase = TriggerPhase::Exit;
        e.trigger = trigger;
        e.triggerUserId = t->userId;
        if (k.kind == 0)
            e.other = BodyHandle{k.index, k.generation};
        else
            e.other = TriggerHandle{k.index, k.generation};
        e.otherUserId = k.userId;
        e.otherPart = k.part;
        impl_->pendingExits.push_back(e);
        // The other trigger of a pair forgets it at the next step by itself.
    }
    impl_->triggers.take(trigger);
}
bool PhysicsWorld::contains(TriggerHandle trigger) const { return impl_->triggers.get(trigger) != nullptr; }
std::uint64_t PhysicsWorld::userId(TriggerHandle trigger) const {
    const TriggerRec* t = impl_->triggers.get(trigger);
    return t ? t->userId : 0;
}
// Takes effect at the next step, when the change between live and dead is noticed and gives enters
// or exits.
void PhysicsWorld::setEnabled(TriggerHandle trigger, bool enabled) {
    if (TriggerRec* t = impl_->triggers.get(trigger)) t->enabled = enabled;
}
bool PhysicsWorld::isEnabled(TriggerHandle trigger) const {
    const TriggerRec* t = impl_->triggers.get(trigger);
    return t && t->enabled;
}
// For a riding trigger the pose is relative to its body. The move is noticed at the next step by
// comparing frames, so nothing has to be marked.
void PhysicsWorld::setPose(TriggerHandle trigger, const Pose& pose) {
    if (TriggerRec* t = impl_->triggers.get(trigger)) {
        t->pose = pose;
        t->obj->setWorldTransform(impl_->triggerFrame(*t));
    }
}
// Returns the placement in the world, so for a riding trigger this is not the relative pose that
// was set.
Pose PhysicsWorld::pose(TriggerHandle trigger) const {
    const TriggerRec* t = impl_->triggers.get(trigger);
    if (!t) return {};
    btTransform f = impl_->triggerFrame(*t);
    f.setOrigin(f.getOrigin() - f.getBasis() * t->shape->shift);
    return toPose(f);
}
void PhysicsWorld::setCollisionFilter(TriggerHandle trigger, const CollisionFilter& filter) {
    if (TriggerRec* t = impl_->triggers.get(trigger)) {
        t->filter = filter;
        t->filterChanged = true;
    }
}

// ---- queries ----

std::optional<RayHit> PhysicsWorld::rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            const QueryFilter& filter) const {
    // A direction with almost no length cannot be normalised, and a ray without length hits
    // nothing.
    if (glm::length(direction) < 1e-6f || maxDistance <= 0.0f) return std::nullopt;
    direction = glm::normalize(direction);
    IgnoringClosestRay cb(toBt(origin), toBt(origin + direction * maxDistance));
    if (filter.ignore)
        if (const BodyRec* b = impl_->bodies.get(*filter.ignore)) cb.ignore = b->rb.get();
    impl_->rayTest(origin, direction, maxDistance, filter, cb);
    if (!cb.hasHit()) return std::nullopt;
    // The fraction counts along the whole ray: 0.3 of a 10 m ray is a distance of 3 m.
    return impl_->makeHit(cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * maxDistance,
                          cb.part);
}

std::vector<RayHit> PhysicsWorld::rayCastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                             const QueryFilter& filter) const {
    std::vector<RayHit> out;
    if (glm::length(direction) < 1e-6f || maxDistance <= 0.0f) return out;
    direction = glm::normalize(direction);
    IgnoringAllRays cb(toBt(origin), toBt(origin + direction * maxDistance));
    if (filter.ignore)
        if (const BodyRec* b = impl_->bodies.get(*filter.ignore)) cb.ignore = b->rb.get();
    impl_->rayTest(origin, direction, maxDistance, filter, cb);
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i)
        out.push_back(impl_->makeHit(cb.m_collisionObjects[i], cb.m_hitPointWorld[i], cb.m_hitNormalWorld[i],
                                     cb.m_hitFractions[i] * maxDistance, cb.parts[static_cast<size_t>(i)]));
    // Bullet reports hits in no useful order, so they are put nearest first; equal distances keep
    // the order they came in.
    std::stable_sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return out;
}

namespace {
// The closest body (never the ignored one) a convex shape at `rotation` meets
// swept from `origin` along `direction` (unit length).
std::optional<RayHit> sweep(PhysicsWorldImpl& im, const btConvexShape& shape, glm::vec3 origin, glm::quat rotation,
                            glm::vec3 direction, float maxDistance, const QueryFilter& filter) {
    // The rotation is the same at both ends, so the shape slides without turning.
    btTransform from(toBt(rotation), toBt(origin)), to(toBt(rotation), toBt(origin + direction * maxDistance));
    IgnoringClosestSweep cb(from.getOrigin(), to.getOrigin());
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = static_cast<int>(filter.mask);
    if (filter.ignore)
        if (const BodyRec* b = im.bodies.get(*filter.ignore)) cb.ignore = b->rb.get();
    im.world.convexSweepTest(&shape, from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    // The distance is how far the shape travelled before touching, not how far the contact point
    // is from the origin.
    return im.makeHit(cb.m_hitCollisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                      cb.m_closestHitFraction * maxDistance, cb.part);
}
}  // namespace

std::optional<RayHit> PhysicsWorld::sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                               const QueryFilter& filter) const {
    if (glm::length(direction) < 1e-6f || maxDistance <= 0.0f) return std::nullopt;
    // Lives on the stack, which is enough because the sweep uses it only during the call.
    const btSphereShape sphere(std::max(radius, 1e-3f));
    return sweep(*impl_, sphere, origin, glm::quat(1, 0, 0, 0), glm::normalize(direction), maxDistance, filter);
}

std::optional<RayHit> PhysicsWorld::boxCast(glm::vec3 origin, glm::vec3 halfExtents, glm::quat rotation,
                                            glm::vec3 direction, float maxDistance, const QueryFilter& filter) const {
    if (glm::length(direction) < 1e-6f || maxDistance <= 0.0f) return std::nullopt;
    const btBoxShape box(toBt(glm::max(halfExtents, glm::vec3(1e-3f))));
    // The caller's rotation may have drifted from unit length, which would distort the box, so it
    // is normalised.
    return sweep(*impl_, box, origin, glm::normalize(rotation), glm::normalize(direction), maxDistance, filter);
}

// ---- vehicles ----

VehicleHandle PhysicsWorld::createVehicle(BodyHandle chassis, const VehicleSetup& setup) {
    BodyRec* b = impl_->bodies.get(chassis);
    // One vehicle per body, and a static body or a setup without wheels gives an empty handle. A
    // kinematic chassis is accepted but not driven until it turns dynamic.
    if (!b || b->type == BodyType::Static || b->vehicle || setup.wheels.empty()) return {};
    auto im = std::make_unique<VehicleImpl>(setup);
    im->chassis = chassis;
    im->massAtCreation = b->mass;
    const SuspensionSetup& s = setup.suspension;
    im->tuning.m_suspensionStiffness = s.stiffness;
    im->tuning.m_suspensionCompression = s.compressionDamping;
    im->tuning.m_suspensionDamping = s.reboundDamping;
    // Bullet takes the travel in centimetres: 0.3 m becomes 30.
    im->tuning.m_maxSuspensionTravelCm = s.travel * 100.0f;
    im->tuning.m_frictionSlip = s.tyreGrip;
    // Without a given limit the suspension force is as good as unlimited.
    im->tuning.m_maxSuspensionForce = s.maxForce.value_or(1e9f);
    im->raycaster = std::make_unique<GroundRaycaster>(impl_->world, b->rb.get(), setup.groundMask);
    im->vehicle = std::make_unique<btRaycastVehicle>(im->tuning, b->rb.get(), im->raycaster.get());
    // The axis numbers for right, up and forward: x, y and z. glanceOffWalls relies on z being
    // forward.
    im->vehicle->setCoordinateSystem(0, 1, 2);
    const btTransform toBody = b->offset.inverse();  // our frame -> Bullet's centre-of-mass frame
    for (const WheelSetup& w : setup.wheels) {
        // Mounts are given from the body's origin. With the centre of mass at (0, 0.5, 0), a mount
        // at (1, 0.6, 1.5) is passed on as (1, 0.1, 1.5). The suspension points straight down and
        // the axle along -x.
        btWheelInfo& info = im->vehicle->addWheel(toBody * toBt(w.mount), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                  s.restLength, w.radius, im->tuning, w.steered);
        info.m_rollInfluence = s.rollInfluence;
    }
    b->rb->setActivationState(DISABLE_DEACTIVATION);
    // Replaces the body's friction while it is a chassis; the original stays in the body record
    // for destroyVehicle.
    b->rb->setFriction(setup.walls.chassisFriction);
    Vehicle* raw = nullptr;
    auto v = std::make_unique<Vehicle>(std::move(im));
    raw = v.get();
    VehicleHandle h = impl_->vehicles.add(std::move(v));
    b->vehicle = h;
    // A disabled chassis gets its vehicle's action later, when addToWorld puts the body in.
    if (b->inWorld) impl_->addVehicleToWorld(*raw);
    raw->impl_->vehicle->resetSuspension();
    // Places the wheels now, so that wheelPose gives sensible answers before the first step.
    for (int i = 0; i < raw->impl_->vehicle->getNumWheels(); ++i) raw->impl_->vehicle->updateWheelTransform(i, false);
    return h;
}

void PhysicsWorld::destroyVehicle(VehicleHandle vehicle) { impl_->destroyVehicle(vehicle); }
// Borrowed: the pointer is good until the vehicle or its chassis is destroyed.
Vehicle* PhysicsWorld::vehicle(VehicleHandle vehicle) { return impl_->vehicles.get(vehicle); }

// ---- characters ----

CharacterHandle PhysicsWorld::createCharacter(const CharacterSetup& setup) {
    // A character is an upright dynamic capsule with a Character object steering it. The shape is
    // made just for this body, which becomes its sole owner once the handle is dropped.
    ShapeHandle shape = createShape(CapsuleShape{setup.radius, setup.height});
    BodyDesc d;
    d.shape = shape;
    d.type = BodyType::Dynamic;
    d.pose = setup.pose;
    d.mass = setup.mass;
    // Neither friction nor turning is left to the physics, so walls and ground do not drag on the
    // capsule or tip it over.
    d.friction = 0.0f;
    d.angularDrag = 0.0f;
    d.lockRotation = glm::bvec3(true);
    d.filter = setup.filter;
    d.userId = setup.userId;
    BodyHandle body = createBody(d);
    destroyShape(shape);  // the body keeps it
    if (!body) return {};
    BodyRec* b = impl_->bodies.get(body);
    // createBody applied the type before the body had a character, so staying awake has to be
    // asked for here.
    b->rb->setActivationState(DISABLE_DEACTIVATION);
    CharacterHandle h = impl_->characters.add(std::make_unique<Character>(*this, body, setup));
    b->character = h;
    return h;
}

// Body and character go together, whichever of them is destroyed. The body's handle is read before
// the character is freed, and the link is cleared so that destroyBody does not look for it.
void PhysicsWorld::destroyCharacter(CharacterHandle character) {
    Character* c = impl_->characters.get(character);
    if (!c) return;
    BodyHandle body = c->body();
    if (BodyRec* b = impl_->bodies.get(body)) b->character = {};
    impl_->characters.take(character);
    impl_->destroyBody(body);
}
Character* PhysicsWorld::character(CharacterHandle character) { return impl_->characters.get(character); }

}  // namespace furrow
