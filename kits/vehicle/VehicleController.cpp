/*
 * Builds a simulated vehicle on the tractor's rigidbody when first needed and drives it. The fixed
 * update hands it ratings and input and times how long the tractor has been stuck; the late update
 * copies steering, spin and spring travel back onto the wheel models. The places and rotations the
 * wheels rest in are taken once, before the springs move them, and both the setup and the late
 * update work from them. Enabled controllers are also kept in a list on the engine, from which the
 * first live one is picked.
 */
#include "kits/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Vehicle.h"
#include "kits/vehicle/DrivingControls.h"

namespace furrow {

namespace {
// The controllers that are enabled now, so finding the one being driven needs no scene walk.
struct LiveVehicles {
    // In the order they were enabled, which is what makes the front entry the answer of firstLive.
    std::vector<Ref<VehicleController>> list;
};
// Creates the list on first use. firstLive and onDisable ask the engine directly instead, so that
// looking or leaving never creates one.
LiveVehicles& liveVehicles(Engine& e) {
    if (auto* l = e.service<LiveVehicles>()) return *l;
    return e.setService(std::make_shared<LiveVehicles>());
}
}  // namespace

VehicleController* VehicleController::firstLive(Engine& engine) {
    auto* l = engine.service<LiveVehicles>();
    if (!l) return nullptr;
    // Dead and inactive entries are dropped here, not just skipped; a dropped controller gets back
    // in only through onEnable, at the end of the list.
    std::erase_if(l->list, [](const Ref<VehicleController>& v) { return !v || !v->isActiveAndEnabled(); });
    return l->list.empty() ? nullptr : l->list.front().get();
}

void VehicleController::reflect(Reflector<VehicleController>& r) {
    r.field("speed", &VehicleController::speed)
        .field("brakes", &VehicleController::brakes)
        .field("sensitivity", &VehicleController::sensitivity)
        .field("wheelModels", &VehicleController::wheelModels)
        .field("frontWheelRadius", &VehicleController::frontWheelRadius)
        .field("rearWheelRadius", &VehicleController::rearWheelRadius)
        .field("centreOfMass", &VehicleController::centreOfMass)
        .field("steerLockDegrees", &VehicleController::steerLockDegrees)
        .field("stuckSeconds", &VehicleController::stuckSeconds)
        .field("stuckDistance", &VehicleController::stuckDistance)
        .field("resetLift", &VehicleController::resetLift)
        .field("useSharedInput", &VehicleController::useSharedInput);
    r.op("ResetUpright", &VehicleController::ResetUpright).op("ResetFacing", &VehicleController::ResetFacing);
}

DriveInput VehicleController::input() const {
    // While the on-screen controls are off, a shared input still wins and gives a blank
    // DriveInput; input_ counts only when sharing is off or no service exists.
    if (useSharedInput)
        if (const DriveInput* shared = engine().service<DriveInput>())
            return DrivingControls::onScreenControls(engine()) ? *shared : DriveInput{};
    return input_;
}

DriveRatings VehicleController::ratings() const {
    // Ratings outside 0..100 count as the nearer end. With all three at 50 the share is 0.5: 30
    // km/h, acceleration 3.0, braking 7.25 and steering sensitivity 1.0.
    auto share = [](float rating) { return std::clamp(rating, 0.0f, 100.0f) / 100.0f; };
    DriveRatings r;
    // Even the slowest rating reaches 20 km/h in well under three seconds and
    // stops from its top speed in under two: a tractor in a game, not a real one.
    r.topSpeedKmh = 25.0f + 10.0f * share(speed);
    r.reverseTopSpeedKmh = 10.0f;
    r.acceleration = 2.4f + 1.2f * share(speed);
    r.brakeDeceleration = 5.5f + 3.5f * share(brakes);
    // Every rating steers within a sixth of a second; the best a little quicker.
    r.steeringSensitivity = 0.8f + 0.4f * share(sensitivity);
    return r;
}

VehicleSetup VehicleController::makeSetup() const {
    VehicleSetup s = farmTractorSetup();
    s.ratings = ratings();
    s.feel.maxSteerAngleDegrees = steerLockDegrees;
    // The models count only as a full set. With one missing, the standard layout keeps its own
    // mounts and radii.
    const bool placed = wheelModels.size() == 4 &&
                        std::all_of(wheelModels.begin(), wheelModels.end(), [](const Ref<Object>& w) { return bool(w); });
    if (placed) {
        const_cast<VehicleController*>(this)->takeWheelRest();
        for (size_t i = 0; i < 4; ++i) {
            s.wheels[i].mount = wheelRestPos_[i];
            s.wheels[i].radius = i < 2 ? frontWheelRadius : rearWheelRadius;
        }
        levelOnSprings(s, centreOfMass);
    }
    return s;
}

// Finds the vehicle by its handle, or builds it when there is none or the Rigidbody has a
// different body from the one it was built on. Gives null without an active Rigidbody, physics or
// a body, so callers must check. Steer lock, wheel places and wheel radii are read only during a
// build; a later change to them waits for the next one.
Vehicle* VehicleController::vehicle() {
    auto* rb = getComponent<Rigidbody>();
    PhysicsSystem* sys = PhysicsSystem::of(engine());
    if (!rb || !sys || !rb->isActiveAndEnabled()) return nullptr;
    // The controller's value overrules the Rigidbody's own, and is compared on each call so that a
    // later change gets through.
    if (rb->centerOfMass != centreOfMass) rb->centerOfMass = centreOfMass;
    BodyHandle body = rb->body();
    if (!body) return nullptr;
    PhysicsWorld& world = sys->world();
    Vehicle* v = world.vehicle(handle_);
    if (!v || chassis_ != body) {
        if (v) world.destroyVehicle(handle_);
        handle_ = world.createVehicle(body, makeSetup());
        chassis_ = body;
        v = world.vehicle(handle_);
        // A failed build is tried again on the next call, because the handle still finds nothing.
        if (!v) return nullptr;
    }
    v->setEnabled(isActiveAndEnabled());
    return v;
}

void VehicleController::onEnable() {
    liveVehicles(engine()).list.emplace_back(this);
    // If the body is not there yet, onFixedUpdate builds the vehicle later.
    if (Vehicle* v = vehicle()) v->setEnabled(true);
}

void VehicleController::onDisable() {
    // Otherwise isStuck() could stay true for as long as the component is off, as nothing updates
    // the timer then.
    stuckTime_ = 0.0f;
    if (auto* l = engine().service<LiveVehicles>()) std::erase_if(l->list, [&](const Ref<VehicleController>& v) { return v == this; });
    PhysicsSystem* sys = PhysicsSystem::of(engine());
    if (!sys) return;
    // Looked up by handle, not through vehicle(), which could build one just to switch it off. The
    // input is cleared so that the last pedals are not still pressed when it is enabled again.
    if (Vehicle* v = sys->world().vehicle(handle_)) {
        v->setInput({});
        v->setEnabled(false);
    }
}

void VehicleController::onDestroy() {
    if (PhysicsSystem* sys = PhysicsSystem::of(engine())) sys->world().destroyVehicle(handle_);
    handle_ = {};
}

void VehicleController::onFixedUpdate() {
    Vehicle* v = vehicle();
    if (!v) return;
    const DriveRatings want = ratings();
    const DriveRatings& have = v->ratings();
    // Sent only on a change, so a new rating works from the next fixed step without a rebuild. The
    // reverse top speed is a constant and is left out; if it ever depends on a rating, it must be
    // compared here too.
    if (want.topSpeedKmh != have.topSpeedKmh || want.acceleration != have.acceleration ||
        want.brakeDeceleration != have.brakeDeceleration || want.steeringSensitivity != have.steeringSensitivity)
        v->setRatings(want);
    const DriveInput in = input();
    v->setInput({in.throttle, in.brake, in.steer, in.handbrake});
    trackStuck(in);
}

// Counts time while a pedal is held and the tractor stays within stuckDistance of stuckAt_. With
// the defaults (0.3 m, 2 s), creeping at 0.1 m/s covers 0.2 m in two seconds and counts as stuck;
// at 0.2 m/s it gets clear after 1.5 s, and both the place and the timer start afresh.
void VehicleController::trackStuck(const DriveInput& in) {
    constexpr float kHeld = 0.1f;  // a pedal pressed at least this far is being held
    const auto* rb = getComponent<Rigidbody>();
    // A parked (kinematic) tractor is held still on purpose.
    const bool pushing = (in.throttle > kHeld || in.brake > kHeld) && rb && !rb->isKinematic;
    // Distance rather than speed: a tractor pinned on full throttle jitters against the wall.
    const glm::vec3 here = transform().position();
    if (!pushing || glm::distance(here, stuckAt_) > stuckDistance) {
        stuckAt_ = here;
        stuckTime_ = 0.0f;
        return;
    }
    stuckTime_ += engine().clock().frameTime();
}

void VehicleController::resetUpright(glm::vec3 facing) { resetAt(transform().position(), facing); }

void VehicleController::resetAt(glm::vec3 where, glm::vec3 facing) {
    Transform& t = transform();
    glm::vec3 f(facing.x, 0.0f, facing.z);
    // Too short a vector cannot be normalized, so the heading falls back to the tractor's own,
    // then to +Z.
    if (glm::length(f) < 1e-4f) f = glm::vec3(t.forward().x, 0.0f, t.forward().z);
    if (glm::length(f) < 1e-4f) f = glm::vec3(0.0f, 0.0f, 1.0f);  // standing on its nose or tail
    f = glm::normalize(f);
    // Yaw is measured from +Z towards +X: a facing of (1, 0, 0) gives 90 degrees.
    const glm::quat upright = glm::angleAxis(std::atan2(f.x, f.z), glm::vec3(0.0f, 1.0f, 0.0f));
    glm::vec3 p = where;
    auto* rb = getComponent<Rigidbody>();
    // The ground under it, looked for from above so a tractor sunk in a bank still finds the top.
    constexpr float kLookFrom = 3.0f, kLookDown = 50.0f;
    // For `where` at height 2 the ray runs from 5 down to -48. If it hits nothing, the height of
    // `where` stands.
    if (PhysicsSystem* sys = PhysicsSystem::of(engine()))
        if (auto hit = sys->rayCast(p + glm::vec3(0.0f, kLookFrom, 0.0f), {0.0f, -1.0f, 0.0f}, kLookFrom + kLookDown,
                                    layers::DefaultQuery & ~(layers::Character | layers::Trigger), rb))
            p.y = hit->point.y;
    t.setPositionAndRotation(p + glm::vec3(0.0f, resetLift, 0.0f), upright);
    if (rb) rb->sleep();
    if (PhysicsSystem* sys = PhysicsSystem::of(engine()))
        if (Vehicle* v = sys->world().vehicle(handle_)) v->resetDrive();
    // Done after the move, so that stuckAt_ is the new place and isStuck() turns false at once.
    stuckTime_ = 0.0f;
    stuckAt_ = t.position();
}

void VehicleController::ResetFacing(float yawDegrees) {
    const float a = glm::radians(yawDegrees);
    resetUpright({std::sin(a), 0.0f, std::cos(a)});
}

// Runs once only: a second reading would take wheels already steered and moved as their rest.
// Unset models get a placeholder, which keeps the indices in step with wheelModels.
void VehicleController::takeWheelRest() {
    if (restTaken_) return;
    wheelRest_.clear();
    wheelRestPos_.clear();
    for (const auto& w : wheelModels) {
        wheelRest_.push_back(w ? w->transform().localRotation() : glm::quat(1, 0, 0, 0));
        wheelRestPos_.push_back(w ? transform().inverseTransformPoint(w->transform().position()) : glm::vec3(0.0f));
    }
    restTaken_ = true;
}

void VehicleController::onLateUpdate() {
    PhysicsSystem* sys = PhysicsSystem::of(engine());
    Vehicle* v = sys ? sys->world().vehicle(handle_) : nullptr;
    if (!v) return;
    takeWheelRest();
    // Without one model per simulated wheel, the models turn but are not moved.
    const bool placed = wheelModels.size() == v->wheelCount();
    for (size_t i = 0; i < wheelModels.size() && i < v->wheelCount() && i < wheelRest_.size(); ++i) {
        Object* w = wheelModels[i].get();
        if (!w) continue;
        const bool front = i < 2;
        glm::quat steer = glm::angleAxis(front ? v->steerAngle() : 0.0f, glm::vec3(0, 1, 0));
        glm::quat spin = glm::angleAxis(v->wheelSpin(i), glm::vec3(1, 0, 0));
        // Applied from right to left: spin about the wheel's own axle, then the rest rotation,
        // then steering about the upright axis. Spinning last would tilt the axle wrongly on a
        // steered wheel.
        w->transform().setLocalRotation(steer * wheelRest_[i] * spin);
        // Up and down on its spring, straight below its rest place.
        if (placed) {
            // Only the height comes from the simulation: a wheel resting at (0.8, 0.45, 1.2) whose
            // centre is now at 0.40 goes to (0.8, 0.40, 1.2).
            const glm::vec3 centre = transform().inverseTransformPoint(v->wheelPose(i).position);
            const glm::vec3 rest = wheelRestPos_[i];
            w->transform().setPosition(transform().transformPoint({rest.x, centre.y, rest.z}));
        }
    }
}

// Like the getters below, reads through the handle and never builds a vehicle; without one it
// gives 0.
float VehicleController::speedKmh() const {
    auto* self = const_cast<VehicleController*>(this);
    PhysicsSystem* sys = PhysicsSystem::of(self->engine());
    Vehicle* v = sys ? sys->world().vehicle(handle_) : nullptr;
    return v ? v->speedKmh() : 0.0f;
}

float VehicleController::forwardSpeed() const {
    auto* self = const_cast<VehicleController*>(this);
    PhysicsSystem* sys = PhysicsSystem::of(self->engine());
    Vehicle* v = sys ? sys->world().vehicle(handle_) : nullptr;
    return v ? v->forwardSpeed() : 0.0f;
}

float VehicleController::engineLoad() const {
    auto* self = const_cast<VehicleController*>(this);
    PhysicsSystem* sys = PhysicsSystem::of(self->engine());
    Vehicle* v = sys ? sys->world().vehicle(handle_) : nullptr;
    return v ? v->engineLoad() : 0.0f;
}

float VehicleController::enginePitch() const {
    const float top = std::max(ratings().topSpeedKmh, 1.0f);
    // At 15 km/h of a top speed of 30 and under full load: 1 + 0.35 + 0.3 = 1.65.
    return 1.0f + 0.7f * std::clamp(speedKmh() / top, 0.0f, 1.0f) + 0.3f * engineLoad();
}

float VehicleController::steerAngle() const {
    auto* self = const_cast<VehicleController*>(this);
    PhysicsSystem* sys = PhysicsSystem::of(self->engine());
    Vehicle* v = sys ? sys->world().vehicle(handle_) : nullptr;
    return v ? v->steerAngle() : 0.0f;
}

float VehicleController::steerLock() const {
    auto* self = const_cast<VehicleController*>(this);
    PhysicsSystem* sys = PhysicsSystem::of(self->engine());
    Vehicle* v = sys ? sys->world().vehicle(handle_) : nullptr;
    return v ? v->steerLock() : 0.0f;
}

}  // namespace furrow
