#pragma once

#include <cstddef>
#include <memory>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/VehicleSetup.h"

namespace furrow {

class VehicleImpl;

// A raycast vehicle over a chassis body, owned by PhysicsWorld
// (createVehicle / vehicle(handle)). Input set here is used from the next
// PhysicsWorld::step on. While the chassis is kinematic or disabled the
// vehicle does nothing and its wheels stay where they are.
class Vehicle {
public:
    explicit Vehicle(std::unique_ptr<VehicleImpl> impl);
    ~Vehicle();
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    void setInput(const VehicleInput& input);
    const VehicleInput& input() const;

    // A disabled vehicle ignores input and holds itself with its brakes; the
    // suspension still carries the chassis.
    void setEnabled(bool enabled);
    bool isEnabled() const;

    // Pedals and steering back at rest at once (after the vehicle is put back on its wheels).
    void resetDrive();

    void setRatings(const DriveRatings& ratings);
    const DriveRatings& ratings() const;

    BodyHandle chassis() const;
    float forwardSpeed() const;  // m/s along the chassis forward, negative when reversing
    float speedKmh() const;      // unsigned
    float steerAngle() const;    // radians at the steered wheels, positive right
    float steerLock() const;     // radians the wheels turn with the stick hard over, at the speed of the last step

    std::size_t wheelCount() const;
    // World pose for drawing wheel i: local +X is the axle, the wheel spins
    // about it and turns with the steering about local +Y.
    Pose wheelPose(std::size_t wheel) const;
    bool wheelOnGround(std::size_t wheel) const;
    // How far wheel i has rolled, radians about its axle (for spinning its model).
    float wheelSpin(std::size_t wheel) const;
    // 0..1: how hard the engine is working (pedal, held back near top speed),
    // for engine sound and smoke.
    float engineLoad() const;

private:
    friend class PhysicsWorld;
    friend class PhysicsWorldImpl;
    std::unique_ptr<VehicleImpl> impl_;
};

}  // namespace furrow
