#include "kits/vehicle/Autopilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterMover.h"
#include "kits/minimap/RouteLine.h"
#include "kits/vehicle/DrivingControls.h"
#include "kits/vehicle/VehicleController.h"

namespace furrow {

namespace {
constexpr const char* kSource = "autopilot";
constexpr float kSharpTurnKmh = 8.0f;  // the most it takes a sharp turn at

// Signed angle (radians) from `forward` to `to` around +Y; positive to the right.
float headingError(glm::vec3 forward, glm::vec3 to) {
    // Both vectors need some length on the ground plane, since normalising a zero vector gives no
    // usable direction.
    const glm::vec2 f = glm::normalize(glm::vec2(forward.x, forward.z));
    const glm::vec2 d = glm::normalize(glm::vec2(to.x, to.z));
    // Facing +Z with the target towards +X, the first argument is 1 and the second 0, which gives
    // a quarter turn to the right.
    return std::atan2(f.y * d.x - f.x * d.y, f.x * d.x + f.y * d.y);
}
}  // namespace

void Autopilot::reflect(Reflector<Autopilot>& r) {
    r.field("route", &Autopilot::route)
        .field("engaged", &Autopilot::engaged)
        .field("cruise", &Autopilot::cruise)
        .field("lookAhead", &Autopilot::lookAhead)
        .field("arriveRadius", &Autopilot::arriveRadius);
    r.op("Engage", &Autopilot::Engage);
}

void Autopilot::Engage(bool on) {
    engaged = on;
    // onUpdate() writes nothing while disengaged, so the axes have to be zeroed here.
    if (!on) release();
}

void Autopilot::release() {
    // Clears the axes of both branches, as either one may have written last.
    if (Input* in = Input::of(engine()))
        for (const char* axis : {"Throttle", "Brake", "Steer", "MoveX", "MoveY"}) in->setAxis(axis, 0.0f, kSource);
}

void Autopilot::onDisable() { release(); }

void Autopilot::onUpdate() {
    Input* in = Input::of(engine());
    if (!engaged || !in || !route) return;
    const std::vector<glm::vec3> path = route->route();
    if (path.size() < 2) {
        release();
        return;
    }
    if (VehicleController* v = DrivingControls::activeVehicle(engine())) {
        const Transform& t = v->object().transform();
        const glm::vec3 aim = RouteLine(path).pointAt(lookAhead);
        const glm::vec3 to = aim - t.position();
        if (glm::length(glm::vec2(to.x, to.z)) < 0.1f) return;
        const float err = headingError(t.forward(), to);
        const float steer = std::clamp(err * 1.6f, -1.0f, 1.0f);
        const float sharp = std::min(std::abs(err) / 1.2f, 1.0f);
        // Into a sharp turn slowly enough for the whole lock (the lock narrows
        // with speed), or it circles round a point it cannot turn in to.
        const bool tooFast = v->speedKmh() > kSharpTurnKmh && sharp > 0.6f;
        in->setAxis("Steer", steer, kSource);
        in->setAxis("Throttle", tooFast ? 0.0f : cruise * (1.0f - 0.6f * sharp), kSource);
        in->setAxis("Brake", tooFast ? 0.5f : 0.0f, kSource);
        in->setAxis("MoveX", 0.0f, kSource);
        in->setAxis("MoveY", 0.0f, kSource);
        return;
    }
    // On foot: walk along the route with the stick, in world directions.
    const glm::vec3 from = path.front(), to = RouteLine(path).pointAt(2.5f);
    glm::vec2 d(to.x - from.x, to.z - from.z);
    const float remaining = glm::distance(glm::vec2(path.back().x, path.back().z), glm::vec2(from.x, from.z));
    if (remaining < arriveRadius || glm::length(d) < 0.01f) d = glm::vec2(0.0f);
    else d = glm::normalize(d);
    // The stick is read in the frame the walker reads it in (his camera's,
    // as it was when the stick went over), when he has one.
    // The walker is looked up once (and again only once it is gone), not every
    // frame: inactive ones count, so a farmer sitting in the cab is found too.
    if (!walker_) walker_ = Ref<CharacterMover>(engine().findComponent<CharacterMover>(true));
    if (CharacterMover* walker = walker_.get(); walker && walker->relativeTo && d != glm::vec2(0.0f)) {
        const float yaw = walker->stickFrameYaw();
        const glm::vec2 f(std::sin(yaw), std::cos(yaw)), r(std::cos(yaw), -std::sin(yaw));
        d = glm::vec2(glm::dot(d, r), glm::dot(d, f));
    }
    in->setAxis("Throttle", 0.0f, kSource);
    in->setAxis("Steer", 0.0f, kSource);
    in->setAxis("MoveX", d.x, kSource);
    in->setAxis("MoveY", d.y, kSource);
}

}  // namespace furrow
