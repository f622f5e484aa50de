#include "engine/physics/DriveModel.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

namespace furrow {

namespace {
float approach(float value, float target, float maxDelta) {
    if (value < target) return std::min(value + maxDelta, target);
    return std::max(value - maxDelta, target);
}
}  // namespace

DriveModel::DriveModel(const DriveRatings& ratings, const DriveFeel& feel, float wheelbase)
    : ratings_(ratings), feel_(feel), wheelbase_(wheelbase > 0.1f ? wheelbase : kDefaultWheelbase) {}

void DriveModel::reset() {
    pedal_ = 0.0f;
    steer_ = 0.0f;
    heldStill_ = 0.0f;
}

void DriveModel::smoothInputs(const VehicleInput& input, float dt) {
    const float target = std::clamp(std::clamp(input.throttle, -1.0f, 1.0f) - std::clamp(input.brake, 0.0f, 1.0f), -1.0f, 1.0f);
    // Pressing moves the pedal at pedalRate; letting go (or swapping pedals) is quicker.
    const bool pressing = std::fabs(target) > std::fabs(pedal_) && target * pedal_ >= 0.0f;
    pedal_ = approach(pedal_, target, (pressing ? feel_.pedalRate : feel_.pedalReleaseRate) * dt);

    const float stick = std::clamp(input.steer, -1.0f, 1.0f);
    const float sensitivity = std::max(ratings_.steeringSensitivity, 0.05f);
    const bool centring = std::fabs(stick) < std::fabs(steer_) || stick * steer_ < 0.0f;
    const float rate = (centring ? feel_.steerReturnRate : feel_.steerRate) * sensitivity;
    steer_ = approach(steer_, stick, rate * dt);
}

float DriveModel::engineAcceleration(float forwardSpeed) const {
    const bool forward = pedal_ > 0.0f;
    const float top = (forward ? ratings_.topSpeedKmh : ratings_.reverseTopSpeedKmh) / 3.6f;
    const float speed = forward ? forwardSpeed : -forwardSpeed;
    if (top <= 0.0f) return 0.0f;
    // Full pull up to the fade band, nothing from the top speed on.
    const float band = std::max(top * feel_.topSpeedFade, 0.01f);
    const float share = std::clamp((top - speed) / band, 0.0f, 1.0f);
    return ratings_.acceleration * std::fabs(pedal_) * share * (forward ? 1.0f : -1.0f);
}

float DriveModel::lockAngle(float forwardSpeed) const {
    // A turn rate of v * tan(lock) / wheelbase: the whole lock for
    // manoeuvring, and at a brisk pace only as much as keeps the heading
    // within the most a driver can follow.
    const float full = glm::radians(feel_.maxSteerAngleDegrees);
    const float speed = std::fabs(forwardSpeed);
    if (speed < 1e-3f) return full;
    const float capped = std::atan(wheelbase_ * glm::radians(feel_.maxYawRateDegrees) / speed);
    return std::min(full, capped);
}

float DriveModel::coastDeceleration(float forwardSpeed) const {
    return feel_.coastDeceleration + feel_.coastDrag * std::fabs(forwardSpeed);
}

DriveCommand DriveModel::update(const VehicleInput& input, float forwardSpeed, float dt) {
    smoothInputs(input, dt);
    DriveCommand cmd;
    cmd.steerAngle = steer_ * lockAngle(forwardSpeed);
    if (pedal_ >= -1e-3f) heldStill_ = 0.0f;
    const float still = feel_.standstillSpeed;
    if (pedal_ > 1e-3f) {
        if (forwardSpeed < -still)
            cmd.brakeDeceleration = ratings_.brakeDeceleration * pedal_;  // rolling back: the throttle brakes first
        else
            cmd.acceleration = engineAcceleration(forwardSpeed);
    } else if (pedal_ < -1e-3f) {
        heldStill_ = forwardSpeed > still ? 0.0f : heldStill_ + dt;
        if (forwardSpeed > still || heldStill_ < feel_.reverseDelay)
            cmd.brakeDeceleration = ratings_.brakeDeceleration * -pedal_;
        else
            cmd.acceleration = engineAcceleration(forwardSpeed);  // at a standstill the brake pedal reverses
    } else {
        cmd.brakeDeceleration = coastDeceleration(forwardSpeed);
    }
    // Past the top speed (downhill) the engine holds the tractor back.
    const float top = ratings_.topSpeedKmh / 3.6f;
    if (forwardSpeed > top) cmd.brakeDeceleration = std::max(cmd.brakeDeceleration, coastDeceleration(forwardSpeed));
    if (input.handbrake) cmd.handbrakeDeceleration = feel_.handbrakeDeceleration;
    return cmd;
}

void levelOnSprings(VehicleSetup& s, glm::vec3 centreOfMass) {
    if (s.wheels.empty()) return;
    // Each wheel carries a share of the weight by how near its axle is to the
    // centre of mass; its spring sags by that share.
    float front = -1e9f, rear = 1e9f;
    for (const WheelSetup& w : s.wheels) {
        front = std::max(front, w.mount.z);
        rear = std::min(rear, w.mount.z);
    }
    const float g = 9.81f;
    for (WheelSetup& w : s.wheels) {
        int onAxle = 0;
        for (const WheelSetup& o : s.wheels) onAxle += std::fabs(o.mount.z - w.mount.z) < 0.05f ? 1 : 0;
        float share = 1.0f / static_cast<float>(s.wheels.size()) * static_cast<float>(onAxle);
        if (front - rear > 0.1f) {
            const float t = std::clamp((centreOfMass.z - rear) / (front - rear), 0.0f, 1.0f);
            share = std::fabs(w.mount.z - front) < 0.05f ? t : (std::fabs(w.mount.z - rear) < 0.05f ? 1.0f - t : share);
        }
        const float sag = share * g / (static_cast<float>(onAxle) * std::max(s.suspension.stiffness, 1.0f));
        w.mount.y += s.suspension.restLength - std::min(sag, s.suspension.travel);
    }
}

float wheelbase(const VehicleSetup& s) {
    float steered = 0.0f, fixed = 0.0f;
    int nSteered = 0, nFixed = 0;
    for (const WheelSetup& w : s.wheels) {
        (w.steered ? steered : fixed) += w.mount.z;
        ++(w.steered ? nSteered : nFixed);
    }
    if (nSteered == 0 || nFixed == 0) return 0.0f;
    return std::fabs(steered / static_cast<float>(nSteered) - fixed / static_cast<float>(nFixed));
}

VehicleSetup farmTractorSetup() {
    VehicleSetup s;
    s.suspension.restLength = 0.3f;
    s.suspension.travel = 0.2f;
    s.suspension.stiffness = 30.0f;
    s.suspension.compressionDamping = 2.5f;
    s.suspension.reboundDamping = 3.5f;
    s.suspension.tyreGrip = 1.2f;
    s.suspension.rollInfluence = 0.1f;
    const float rearR = 0.75f, frontR = 0.45f;
    auto wheel = [&](float x, float z, float r, bool front) {
        WheelSetup w;
        w.mount = {x, r, z};  // the wheel's centre for now
        w.radius = r;
        w.steered = front;
        w.driven = !front;
        w.handbrake = !front;
        return w;
    };
    s.wheels = {wheel(-0.85f, 1.4f, frontR, true), wheel(0.85f, 1.4f, frontR, true),
                wheel(-0.95f, -1.0f, rearR, false), wheel(0.95f, -1.0f, rearR, false)};
    levelOnSprings(s, tractorCentreOfMass());
    s.ratings.topSpeedKmh = 30.0f;
    s.ratings.reverseTopSpeedKmh = 10.0f;
    s.ratings.acceleration = 1.2f;
    s.ratings.brakeDeceleration = 6.0f;
    return s;
}

// Low and towards the big rear wheels: a tractor on a side slope stays on its wheels.
glm::vec3 tractorCentreOfMass() { return {0.0f, 0.55f, -0.3f}; }

}  // namespace furrow
