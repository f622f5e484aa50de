#include "kits/vehicle/HumanDriver.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "kits/minimap/RouteLine.h"
#include "kits/vehicle/DrivingControls.h"
#include "kits/vehicle/VehicleController.h"

namespace furrow {

namespace {
constexpr const char* kSource = "human";
// A steering key is let go once the heading error is down to this share of the dead band.
constexpr float kLetGoShare = 0.3f;
// The pace is kept between the target and this much under it (km/h), as a
// driver taps the throttle.
constexpr float kPaceBand = 1.5f;
constexpr float kBrakeOver = 4.0f;  // km/h over the pace at which a driver brakes
constexpr float kStoppedKmh = 1.0f;

glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }

// Degrees from `from` to `to`, positive turning right (towards +X from +Z).
float turnDegrees(glm::vec2 from, glm::vec2 to) {
    return glm::degrees(std::atan2(from.y * to.x - from.x * to.y, from.x * to.x + from.y * to.y));
}
}  // namespace

void HumanDriver::reflect(Reflector<HumanDriver>& r) {
    r.field("route", &HumanDriver::route)
        .field("path", &HumanDriver::path)
        .field("engaged", &HumanDriver::engaged)
        .field("reactionTime", &HumanDriver::reactionTime)
        .field("lookAhead", &HumanDriver::lookAhead)
        .field("steerDeadband", &HumanDriver::steerDeadband)
        .field("cruiseKmh", &HumanDriver::cruiseKmh)
        .field("cornerKmh", &HumanDriver::cornerKmh)
        .field("arriveRadius", &HumanDriver::arriveRadius);
    r.op("Engage", &HumanDriver::Engage);
}

void HumanDriver::Engage(bool on) {
    engaged = on;
    pending_.clear();
    held_ = Keys{};
    arrived_ = false;
    if (!on) release();
}

void HumanDriver::onDisable() { release(); }

void HumanDriver::release() {
    if (Input* in = Input::of(engine()))
        for (const char* axis : {"Throttle", "Brake", "Steer"}) in->setAxis(axis, 0.0f, kSource);
}

void HumanDriver::press(const Keys& k) {
    Input* in = Input::of(engine());
    if (!in) return;
    in->setAxis("Throttle", k.throttle ? 1.0f : 0.0f, kSource);
    in->setAxis("Brake", k.brake ? 1.0f : 0.0f, kSource);
    in->setAxis("Steer", static_cast<float>(k.steer), kSource);
}

HumanDriver::Keys HumanDriver::decide(const VehicleController& v, const std::vector<glm::vec3>& way, double now) {
    // What the driver decided last: keys are held, not re-chosen from nothing each moment.
    Keys k = pending_.empty() ? held_ : pending_.back();
    k.time = now;
    const Transform& t = v.object().transform();
    const glm::vec2 at = flat(t.position());
    const glm::vec2 heading = glm::length(flat(t.forward())) > 1e-4f ? glm::normalize(flat(t.forward())) : glm::vec2(0, 1);
    const RouteLine line(way);
    const float along = line.progressOf(t.position());
    const float left = line.length() - along;
    const float kmh = v.speedKmh();

    // Steering: at the point a few metres on.
    const glm::vec2 aim = flat(line.pointAt(along + lookAhead));
    const float error = glm::length(aim - at) > 0.1f ? turnDegrees(heading, aim - at) : 0.0f;
    if (k.steer == 0) {
        if (std::fabs(error) > steerDeadband) k.steer = error > 0.0f ? 1 : -1;
    } else if (error * static_cast<float>(k.steer) < steerDeadband * kLetGoShare) {
        k.steer = std::fabs(error) > steerDeadband ? (error > 0.0f ? 1 : -1) : 0;
    }

    // Pace: slower for the bend in sight (how far the way there turns from
    // where the tractor points), stopping at the end.
    const glm::vec2 there = flat(line.directionAt(along + lookAhead));
    const float bend = std::min(std::fabs(turnDegrees(heading, there)) / 90.0f, 1.0f);
    float pace = cruiseKmh + (cornerKmh - cruiseKmh) * bend;
    if (left < arriveRadius) {
        pace = 0.0f;
        if (kmh < kStoppedKmh) arrived_ = true;
    }
    if (pace <= 0.0f) {
        k.throttle = false;
        k.brake = v.forwardSpeed() > 0.3f;  // held any longer at a standstill the brake would reverse
        k.steer = 0;
        return k;
    }
    if (kmh < pace - kPaceBand) k.throttle = true;
    if (kmh > pace) k.throttle = false;
    if (kmh > pace + kBrakeOver) k.brake = true;
    if (kmh < pace + kBrakeOver * 0.25f) k.brake = false;
    if (k.brake) k.throttle = false;
    return k;
}

void HumanDriver::onUpdate() {
    if (!engaged) return;
    VehicleController* v = DrivingControls::activeVehicle(engine());
    const std::vector<glm::vec3> way = path.size() >= 2 ? path : (route ? route->route() : std::vector<glm::vec3>{});
    if (!v || way.size() < 2) {
        pending_.clear();
        held_ = Keys{};
        release();
        return;
    }
    const double now = engine().clock().time();
    pending_.push_back(decide(*v, way, now));
    while (!pending_.empty() && pending_.front().time + reactionTime <= now + 1e-6) {
        held_ = pending_.front();
        pending_.pop_front();
    }
    press(held_);
}

}  // namespace furrow
