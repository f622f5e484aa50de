#pragma once
// Tuning data of a raycast vehicle. The chassis frame is the object's own:
// +X right, +Y up and +Z forward; positions are in that frame, relative to the
// chassis body's origin (not its centre of mass).

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace furrow {

struct WheelSetup {
    glm::vec3 mount{0.0f};  // top of the suspension; the wheel hangs below it
    float radius = 0.5f;
    bool steered = false;
    bool driven = false;
    bool handbrake = false;
};

struct SuspensionSetup {
    float restLength = 0.3f;          // m from the mount to the wheel centre, unloaded
    float travel = 0.2f;              // m the wheel may move either way from rest
    // Spring and dampers in Bullet's convention: per kg of chassis mass, so a
    // heavier chassis sits at the same height.
    float stiffness = 35.0f;          // N per m of compression per kg
    float compressionDamping = 2.5f;  // N per m/s per kg while compressing
    float reboundDamping = 3.5f;      // N per m/s per kg while extending
    float tyreGrip = 1.2f;            // friction against the ground, about a friction coefficient
    // Where sideways tyre forces act: 0 at the centre-of-mass height (no body
    // roll, cannot tip over), 1 at the ground (full roll).
    float rollInfluence = 0.1f;
    std::optional<float> maxForce;    // N per wheel; no limit without one
};

// The store's ratings of a tractor.
struct DriveRatings {
    float topSpeedKmh = 40.0f;
    float reverseTopSpeedKmh = 12.0f;
    // m/s^2 of the engine at low speed, and of the brakes. Both are worked out
    // for the chassis mass the vehicle was created with: a chassis made heavier
    // later (deep water) gets the same forces and so crawls.
    float acceleration = 2.5f;
    float brakeDeceleration = 6.0f;
    float steeringSensitivity = 1.0f;  // scales how quickly the steering follows the stick
};

// How the controls feel; the same for every tractor unless a model needs more.
// The rates are what a keyboard's on/off keys need: the wheels ramp to the
// lock in about a sixth of a second and back in about a tenth, so a tap is a
// small correction, a held key a full turn, and letting go ends the turn.
//
// Steering follows the speed: the lock is narrowed just so far that the
// heading never turns faster than maxYawRateDegrees, so a tap of a key turns
// a tractor at top speed about as much as at walking pace, where the whole
// lock is there for tight turns.
//
// With no pedal the engine holds the tractor back (a tractor's drive does):
// coastDeceleration plus coastDrag for every m/s it goes, so one let go at
// its top speed is below walking pace within three seconds and a crossing
// is not overshot.
struct DriveFeel {
    float maxSteerAngleDegrees = 32.0f;
    float maxYawRateDegrees = 40.0f;     // degrees a second the lock allows at any speed
    float steerRate = 7.0f;              // stick units per second towards the stick, sensitivity 1
    float steerReturnRate = 12.0f;       // back to centre when the stick is let go
    float pedalRate = 8.0f;              // pedal units per second while pressing
    float pedalReleaseRate = 10.0f;
    float standstillSpeed = 0.6f;        // m/s below which the brake pedal drives backwards...
    float reverseDelay = 0.25f;          // ...once it has held the vehicle there this many seconds
    float topSpeedFade = 0.15f;          // share of the top speed over which the engine fades out
    float coastDeceleration = 1.5f;      // m/s^2 of engine braking with no pedal...
    float coastDrag = 0.3f;              // ...and this much more per m/s of speed
    float handbrakeDeceleration = 8.0f;  // m/s^2, on the handbrake wheels
    float parkedDeceleration = 8.0f;     // m/s^2 holding a disabled vehicle
};

// What the chassis does against walls, fences and trees (static and
// kinematic bodies). Its grip is in its tyres, which will not let it slide
// sideways along a wall; so while it noses into one at a slant, driving on,
// it is turned along the wall, the way a driver steers off, and rolls on. Head
// on it stops, and backs away on the brake pedal.
struct WallContactSetup {
    float chassisFriction = 0.1f;     // against anything the body touches
    float turnRate = 5.0f;            // per second, times the angle still to go
    float maxTurnDegrees = 120.0f;    // degrees per second at most
    float headOnDegrees = 75.0f;      // steeper than this (from along the wall) it is a head-on stop
    float minSpeed = 0.5f;            // m/s; below it only a pressed throttle turns it
};

struct VehicleSetup {
    std::vector<WheelSetup> wheels;
    SuspensionSetup suspension;
    DriveRatings ratings;
    DriveFeel feel;
    WallContactSetup walls;
    CollisionMask groundMask = layers::All & ~(layers::Character | layers::Trigger);
};

struct VehicleInput {
    float throttle = 0.0f;  // -1..1; below 0 it acts as the brake pedal
    float brake = 0.0f;     // 0..1; at a standstill it drives backwards
    float steer = 0.0f;     // -1 full left .. 1 full right
    bool handbrake = false;
};

// A heavy farm tractor: big driven rear wheels, small steered front wheels,
// rear-biased weight. The chassis origin is on the ground under the middle of
// the tractor; pair it with BodyDesc::centreOfMass = tractorCentreOfMass().
VehicleSetup farmTractorSetup();
glm::vec3 tractorCentreOfMass();
// Turns wheel centres (in `mount`) into suspension mounts such that the
// chassis sits level with its origin on the ground once the springs have
// taken the weight of a chassis balanced on `centreOfMass`.
void levelOnSprings(VehicleSetup& setup, glm::vec3 centreOfMass);
// Metres along the chassis between the steered and the fixed wheels' axles;
// 0 without both.
float wheelbase(const VehicleSetup& setup);

}  // namespace furrow
