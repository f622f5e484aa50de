#include "engine/core/Clock.h"

#include <algorithm>

namespace furrow {

int Clock::beginFrame(double realSeconds) {
    realDelta_ = std::clamp(realSeconds, 0.0, kMaxFrameTime);
    gameDelta_ = realDelta_ * speed_;
    realTime_ += realDelta_;
    gameTime_ += gameDelta_;
    fixedAccumulator_ += gameDelta_;
    int steps = 0;
    // A tiny tolerance keeps 0.02 s frames from dropping a step to rounding.
    while (fixedAccumulator_ + 1e-9 >= kFixedStep) {
        fixedAccumulator_ -= kFixedStep;
        ++steps;
    }
    return steps;
}

}  // namespace furrow
