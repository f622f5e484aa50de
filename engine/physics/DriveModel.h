#pragma once

#include "engine/physics/VehicleSetup.h"

namespace furrow {

// What the vehicle asks of its wheels for one step.
struct DriveCommand {
    float acceleration = 0.0f;       // m/s^2 along the chassis forward, negative backwards
    float brakeDeceleration = 0.0f;  // m/s^2, all wheels
    float handbrakeDeceleration = 0.0f;  // m/s^2, handbrake wheels only
    float steerAngle = 0.0f;         // radians at the steered wheels, positive turns right
};

// Turns stick and pedal input into engine, brake and steering demands: smooths
// the inputs, fades the engine out at top speed, swaps the brake pedal for
// reverse at a standstill (once it has been held there for a moment, so that a
// driver braking to a stop does not back away at once), brakes with the
// engine when no pedal is pressed and narrows the steering lock with speed.
// Knows nothing of physics, so it is the same on every platform and easy to
// test.
class DriveModel {
public:
    // `wheelbase`: metres between the steered and the fixed axle, which turns
    // a lock into a turn rate.
    DriveModel(const DriveRatings& ratings, const DriveFeel& feel, float wheelbase = kDefaultWheelbase);
    static constexpr float kDefaultWheelbase = 2.4f;

    DriveCommand update(const VehicleInput& input, float forwardSpeed, float dt);
    void reset();  // pedals and steering back at rest

    void setRatings(const DriveRatings& ratings) { ratings_ = ratings; }
    const DriveRatings& ratings() const { return ratings_; }
    float pedal() const { return pedal_; }
    float steer() const { return steer_; }
    // Radians at the steered wheels with the stick hard over, at this speed.
    float lockAngle(float forwardSpeed) const;
    // m/s^2 the engine holds the tractor back by with no pedal, at this speed.
    float coastDeceleration(float forwardSpeed) const;

private:
    void smoothInputs(const VehicleInput& input, float dt);
    float engineAcceleration(float forwardSpeed) const;

    DriveRatings ratings_;
    DriveFeel feel_;
    float wheelbase_;
    float pedal_ = 0.0f;  // throttle minus brake, smoothed: -1..1
    float steer_ = 0.0f;  // smoothed stick
    float heldStill_ = 0.0f;  // seconds the brake pedal has held the vehicle at a standstill
};

}  // namespace furrow
