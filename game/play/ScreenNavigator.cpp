#include "game/play/ScreenNavigator.h"

#include <cmath>
#include <cstdlib>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UiDriver.h"

namespace furrow::game {

namespace {
constexpr float kLetGoShare = 0.3f;     // a steering key comes up once the bearing is down to this share of the dead band
constexpr float kPaceBand = 1.5f;       // km/h under the pace before GAS goes down again
constexpr float kBrakeOver = 4.0f;      // km/h over the pace at which the brake goes on
constexpr float kStoppedKmh = 1.0f;
constexpr float kThereMetres = 2.0f;    // on the last leg this near: arrived, wait for what happens
constexpr float kTurnRoundDegrees = 110.0f;
constexpr float kWalkFacing = 60.0f;    // on foot, walk on while the arrow is this near straight ahead
constexpr float kWalkTurn = 10.0f;      // and turn while it is further off than this
constexpr float kLoadTaken = 6.0f;      // the arrow was this near when the load came on
constexpr float kNewTarget = 4.0f;      // and leads this much further off right after

// Colour of the last leg: the destination's green, against the waypoints' yellow.
bool greenish(const Colour& c) { return c.g > c.r + 0.2f; }
}  // namespace

void ScreenNavigator::reflect(Reflector<ScreenNavigator>& r) {
    r.field("pointer", &ScreenNavigator::pointer)
        .field("distance", &ScreenNavigator::distance)
        .field("speed", &ScreenNavigator::speed)
        .field("driveControls", &ScreenNavigator::driveControls)
        .field("instruction", &ScreenNavigator::instruction)
        .field("forkUp", &ScreenNavigator::forkUp)
        .field("reset", &ScreenNavigator::reset)
        .field("cover", &ScreenNavigator::cover)
        .field("engaged", &ScreenNavigator::engaged)
        .field("reactionTime", &ScreenNavigator::reactionTime)
        .field("steerDeadband", &ScreenNavigator::steerDeadband)
        .field("cruiseKmh", &ScreenNavigator::cruiseKmh)
        .field("cornerKmh", &ScreenNavigator::cornerKmh)
        .field("approachKmh", &ScreenNavigator::approachKmh)
        .field("slowWithin", &ScreenNavigator::slowWithin)
        .field("stuckSeconds", &ScreenNavigator::stuckSeconds)
        .field("backOffSeconds", &ScreenNavigator::backOffSeconds)
        .field("liftSeconds", &ScreenNavigator::liftSeconds);
    r.op("Engage", &ScreenNavigator::Engage);
}

std::optional<float> ScreenNavigator::leadingNumber(std::string_view text) {
    const std::string s(text);
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    if (end == s.c_str() || !std::isfinite(v)) return std::nullopt;
    return v;
}

void ScreenNavigator::Engage(bool on) {
    engaged = on;
    pending_.clear();
    held_ = Keys{};
    stuckSince_.reset();
    bestMetres_.reset();
    lastMetres_.reset();
    backingUntil_ = liftUntil_ = 0.0;
    backOffs_ = 0;
    releaseKeys();
}

void ScreenNavigator::onDisable() { releaseKeys(); }

void ScreenNavigator::releaseKeys() {
    if (Input* in = Input::of(engine()))
        for (const char* key : {"W", "S", "A", "D", "R"}) in->keyUp(key);
}

void ScreenNavigator::press(const Keys& k) {
    Input* in = Input::of(engine());
    if (!in) return;
    auto set = [in](const char* key, bool down) { down ? in->keyDown(key) : in->keyUp(key); };
    set("W", k.w);
    set("S", k.s);
    set("A", k.steer < 0);
    set("D", k.steer > 0);
    set("R", k.r);
}

ScreenNavigator::Seen ScreenNavigator::look() const {
    Seen seen;
    // Under the fader's black nothing can be seen.
    if (cover && cover->enabled() && cover->colour.a > 0.5f) return seen;
    seen.driving = driveControls && driveControls->activeInHierarchy();
    seen.kmh = speed ? leadingNumber(speed->text).value_or(0.0f) : 0.0f;
    seen.forkShown = forkUp && forkUp->activeInHierarchy();
    if (instruction) seen.instruction = instruction->text;
    if (distance && distance->object().activeInHierarchy()) seen.metres = leadingNumber(distance->text);
    if (!pointer || !pointer->activeInHierarchy()) return seen;
    auto* mesh = pointer->getComponent<MeshRenderer>();
    const Camera* camera = Camera::topmost(engine(), mesh ? mesh->layer : 0);
    if (!camera) return seen;
    // Where the arrow's tip is on the screen, seen from its tail.
    const Transform& t = pointer->transform();
    const glm::ivec2 screen(Platform::screenSize());
    const glm::vec3 tip = camera->worldToScreenPoint(t.position() + t.rotation() * glm::vec3(0, 0, 0.4f), screen);
    const glm::vec3 tail = camera->worldToScreenPoint(t.position() - t.rotation() * glm::vec3(0, 0, 0.4f), screen);
    const glm::vec2 along = glm::vec2(tip) - glm::vec2(tail);
    if (glm::length(along) < 0.5f) return seen;
    seen.pointer = true;
    seen.bearing = glm::degrees(std::atan2(along.x, along.y));
    seen.lastLeg = mesh && greenish(mesh->material.colour);
    return seen;
}

void ScreenNavigator::steerTowards(float bearing, Keys& k) const {
    const int side = bearing > 0.0f ? 1 : -1;
    if (k.steer == 0) {
        if (std::fabs(bearing) > steerDeadband) k.steer = side;
    } else if (bearing * static_cast<float>(k.steer) < steerDeadband * kLetGoShare) {
        k.steer = std::fabs(bearing) > steerDeadband ? side : 0;
    }
}

// A pace for what the arrow shows, held with GAS and the brake as a driver
// taps them; the wheel towards the arrow, full lock to turn round.
void ScreenNavigator::drive(const Seen& seen, double now, Keys& k) {
    const float b = seen.bearing, off = std::fabs(b);
    const float metres = seen.metres.value_or(slowWithin * 2.0f);
    float pace = off > 60.0f ? approachKmh + 1.0f : off > 25.0f ? cornerKmh : cruiseKmh;
    if (!seen.lastLeg && metres < slowWithin) pace = std::min(pace, cornerKmh);
    if (seen.lastLeg) pace = std::min(pace, std::max(approachKmh, metres * 0.8f));
    if (seen.lastLeg && metres <= kThereMetres) pace = 0.0f;
    if (off > kTurnRoundDegrees) {
        k.steer = b > 0.0f ? 1 : -1;
        pace = std::min(pace, cornerKmh * 0.7f);
    } else {
        steerTowards(b, k);
    }
    if (pace <= 0.0f) {
        k.w = false;
        k.s = seen.kmh > kStoppedKmh;  // held any longer at a standstill the brake would reverse
        stuckSince_.reset();
        return;
    }
    if (seen.kmh < pace - kPaceBand) k.w = true;
    if (seen.kmh > pace) k.w = false;
    if (seen.kmh > pace + kBrakeOver) k.s = true;
    if (seen.kmh < pace + kBrakeOver * 0.25f) k.s = false;
    if (k.s) k.w = false;
    // GAS down and the speedometer at nothing: something is in the way.
    if (!k.w || seen.kmh > kStoppedKmh) {
        if (seen.kmh > 3.0f) backOffs_ = 0;
        stuckSince_.reset();
    } else if (!stuckSince_) {
        stuckSince_ = now;
    }
}

// Turn towards the arrow and walk on while it is roughly ahead.
void ScreenNavigator::walk(const Seen& seen, double now, Keys& k) {
    const float off = std::fabs(seen.bearing);
    k.s = false;
    k.steer = off > kWalkTurn ? (seen.bearing > 0.0f ? 1 : -1) : 0;
    k.w = off < kWalkFacing;
    // Getting no nearer for a while: something is in the way.
    if (!seen.metres || !bestMetres_ || *seen.metres < *bestMetres_ - 0.5f) {
        bestMetres_ = seen.metres;
        stuckSince_.reset();
        backOffs_ = 0;
    } else if (!stuckSince_) {
        stuckSince_ = now;
    }
}

// Stuck for stuckSeconds: back off with the wheel over (or, on foot, step
// back turning towards the arrow); after two tries that did not help, the
// reset button.
bool ScreenNavigator::unstick(const Seen& seen, double now, Keys& k) {
    if (!stuckSince_ || now - *stuckSince_ < stuckSeconds) return false;
    stuckSince_.reset();
    bestMetres_.reset();
    if (++backOffs_ > 2) {
        backOffs_ = 0;
        if (seen.driving && reset && reset->activeInHierarchy()) ui::uiClick(*reset);
        return false;
    }
    backingUntil_ = now + backOffSeconds;
    // Backing with the wheel away from the arrow swings the nose towards it,
    // round what is in the way; the second try swings it the other way.
    const int towards = seen.bearing > 0.0f ? 1 : -1;
    const int steer = backOffs_ == 1 ? towards : -towards;
    k = Keys{now, false, true, false, seen.driving ? -steer : steer};
    return true;
}

ScreenNavigator::Keys ScreenNavigator::decide(const Seen& seen, double now) {
    // What was decided last: keys are held, not chosen afresh each moment.
    Keys k = pending_.empty() ? held_ : pending_.back();
    k.time = now;
    if (now < liftUntil_) return Keys{now, false, false, true, 0};
    if (now < backingUntil_) return k;
    k.r = false;
    if (!seen.pointer) {
        // Nothing to follow (arrived, or a fade): stop and wait.
        stuckSince_.reset();
        return Keys{now, false, seen.driving && seen.kmh > kStoppedKmh, false, 0};
    }
    // Told to raise the fork, and the arrow, just about reached, now leads on:
    // the load is on the fork.
    const bool loadTaken = seen.forkShown && seen.instruction.find("FORK") != std::string::npos && lastMetres_ &&
                           *lastMetres_ < kLoadTaken && seen.metres && *seen.metres > *lastMetres_ + kNewTarget;
    lastMetres_ = seen.metres;
    if (loadTaken) {
        liftUntil_ = now + liftSeconds;
        return Keys{now, false, false, true, 0};
    }
    if (seen.driving) drive(seen, now, k);
    else walk(seen, now, k);
    unstick(seen, now, k);
    return k;
}

void ScreenNavigator::onUpdate() {
    if (!engaged) return;
    const double now = engine().clock().time();
    pending_.push_back(decide(look(), now));
    while (!pending_.empty() && pending_.front().time + reactionTime <= now + 1e-6) {
        held_ = pending_.front();
        pending_.pop_front();
    }
    press(held_);
}

}  // namespace furrow::game
