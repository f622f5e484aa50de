#pragma once
// Makes a tractor drivable: sits on the object beside its Rigidbody and runs
// it as a raycast vehicle (four sprung wheels, engine on the rear axle,
// steering on the front). While the component is disabled it does nothing:
// input is ignored and the tractor stands on its brakes.
//
// The three store ratings (percent, as shown on the store's sliders) shape the
// drive: speed gives 25..35 km/h and the pull, brakes the stopping power,
// sensitivity how quickly the steering follows the stick.
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/VehicleSetup.h"
#include "kits/vehicle/DriveInput.h"

namespace furrow {

class Vehicle;

class VehicleController : public Component {
public:
    float speed = 50.0f;        // rating, 0..100
    float brakes = 50.0f;       // rating, 0..100
    float sensitivity = 50.0f;  // rating, 0..100
    // Wheel models (front left, front right, rear left, rear right), spun,
    // steered and moved on their springs to match the simulation. When all four
    // are set their places decide where the wheels are; otherwise a standard
    // tractor layout is used.
    std::vector<Ref<Object>> wheelModels;
    float frontWheelRadius = 0.45f;
    float rearWheelRadius = 0.75f;
    glm::vec3 centreOfMass = tractorCentreOfMass();
    // Degrees the front wheels turn at full lock (a long tractor needs more to
    // turn in the same circle); read when the vehicle is built.
    float steerLockDegrees = 32.0f;
    // Read the DriveInput service when there is one (nothing while the
    // player's controls are switched off, DrivingControls).
    bool useSharedInput = true;
    // A tractor held on the throttle (or the reverse pedal) that has not moved
    // for this long is stuck: pinned, beached or on its side.
    float stuckSeconds = 2.0f;
    float stuckDistance = 0.3f;  // m it may rock about in the meantime and still count as not moving
    float resetLift = 0.8f;      // m above the ground that a reset puts it, to drop onto its wheels

    static void reflect(Reflector<VehicleController>& r);

    // Input for this vehicle alone (used when there is no shared DriveInput or
    // useSharedInput is off).
    void setInput(const DriveInput& input) { input_ = input; }
    DriveInput input() const;

    float speedKmh() const;      // unsigned
    float forwardSpeed() const;  // m/s, negative when reversing
    float engineLoad() const;    // 0..1
    // A pitch factor for the engine sound: 1 at idle, about 2 flat out.
    float enginePitch() const;
    float steerAngle() const;    // radians at the front wheels, positive right
    float steerLock() const;     // radians the front wheels turn with the stick hard over, at this speed

    // What the ratings make of the tractor.
    DriveRatings ratings() const;

    // Stuck: throttle or reverse held for stuckSeconds without moving.
    bool isStuck() const { return stuckTime_ >= stuckSeconds; }
    float stuckTime() const { return stuckTime_; }
    // Back on its wheels: upright, lifted resetLift above the ground under it,
    // heading along `facing` (flattened; its own heading when that is zero),
    // standing still with the pedals and steering at rest.
    void resetUpright(glm::vec3 facing);
    // The same at another place: over the ground under `where`.
    void resetAt(glm::vec3 where, glm::vec3 facing);
    void ResetUpright() { resetUpright(glm::vec3(0.0f)); }  // keeping its heading
    void ResetFacing(float yawDegrees);  // 0 along +Z, 90 along +X

    // The first controller (by the order they were enabled) that is active and enabled now.
    static VehicleController* firstLive(Engine& engine);

    void onEnable() override;
    void onDisable() override;
    void onFixedUpdate() override;
    void onLateUpdate() override;
    void onDestroy() override;

private:
    Vehicle* vehicle();  // built on demand; null without a body
    VehicleSetup makeSetup() const;

    void takeWheelRest();
    void trackStuck(const DriveInput& in);

    DriveInput input_;
    VehicleHandle handle_;
    BodyHandle chassis_;
    // Where the wheel models sat in the tractor's frame before the springs moved them.
    std::vector<glm::vec3> wheelRestPos_;
    std::vector<glm::quat> wheelRest_;
    bool restTaken_ = false;
    float stuckTime_ = 0.0f;
    glm::vec3 stuckAt_{0.0f};  // where it stood when the pedal went down, or it last got anywhere
};

}  // namespace furrow
