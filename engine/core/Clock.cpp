#include "engine/core/Clock.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace furrow {

namespace {
bool acceptable(float s) {
    if (std::isfinite(s) && s >= 0.0f && s <= Clock::kMaxSpeed) return true;
    logError("clock: speed {} refused: the game clock runs at 0 (stopped) to {} times real time", s, Clock::kMaxSpeed);
    return false;
}
}  // namespace

float Clock::speed() const { return std::min(baseSpeed_, holds_.lowest().value_or(baseSpeed_)); }

Hold Clock::hold(ClockHold reason, float s) {
    if (!acceptable(s)) return {};
    return holds_.add(static_cast<int>(reason), s);
}

bool Clock::setBaseSpeed(float s) {
    if (!acceptable(s)) return false;
    baseSpeed_ = s;
    return true;
}

int Clock::beginFrame(double realSeconds) {
    // NaN fails every comparison, so it is caught by asking for "more than 0".
    realDelta_ = realSeconds > 0.0 ? std::min(realSeconds, kMaxFrameTime) : 0.0;
    gameDelta_ = std::min(realDelta_ * speed(), kMaxGameFrameTime);
    realTime_ += realDelta_;
    gameTime_ += gameDelta_;
    fixedAccumulator_ += gameDelta_;
    int steps = 0;
    // A tiny tolerance keeps 0.02 s frames from dropping a step to rounding.
    while (fixedAccumulator_ + 1e-9 >= kFixedStep && steps < kMaxStepsPerFrame) {
        fixedAccumulator_ -= kFixedStep;
        ++steps;
    }
    return steps;
}

float Clock::stepFraction() const {
    return static_cast<float>(std::clamp(fixedAccumulator_ / kFixedStep, 0.0, 1.0));
}

}  // namespace furrow
