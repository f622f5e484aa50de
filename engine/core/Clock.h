#pragma once
// The engine's two clocks.
//
// The game clock runs at `speed()` times real time (1 normally, 0.01 while the
// game is paused behind a menu, 0 while an advert covers it). Game-time waits,
// physics steps and frame time follow it. The real clock ignores the speed.
//
// Nobody sets the speed for the game: whoever needs the game slowed or
// stopped takes a hold (`hold(ClockHold::Pause, 0.01f)`) and keeps it while it
// needs it; the slowest hold wins and the speed comes back once the last hold
// is released. The base speed, the speed with no hold, is 1; tests, the
// scenario driver's `speed` command and tools may change it (setBaseSpeed),
// game code never does. The speed is the lower of the base and every hold.
//
// Each frame advances both by the real frame time, capped at kMaxFrameTime
// so that a stall (a breakpoint, a slow load) does not turn into a burst of
// physics steps; the game clock's share of a frame is capped too (at
// kMaxStepsPerFrame physics steps), so no speed can make one frame run away.
// A frame time that is not a number counts as 0. Headless and in tests the
// real frame time is a fixed, simulated value, so every run is deterministic.
#include <cstdint>

#include "engine/core/Hold.h"

namespace furrow {

// Why the game clock is held back. The engine keeps the list; what each
// reason means is the game's.
enum class ClockHold {
    Pause,    // a pause panel is up
    Results,  // a result screen (a failed level) stands over the world
    Dialog,   // an offer or pop-up over the game (a reward screen)
    Ad,       // an advert is being fetched or shown
};

class Clock {
public:
    static constexpr double kFixedStep = 0.02;    // seconds of game time per physics step
    static constexpr double kMaxFrameTime = 0.1;  // longest real frame the clocks accept
    static constexpr int kMaxStepsPerFrame = 10;  // physics steps one frame may take
    static constexpr double kMaxGameFrameTime = kMaxStepsPerFrame * kFixedStep;
    static constexpr float kMaxSpeed = 100.0f;    // fastest the game clock may run

    // The speed the game clock runs at now: the lower of the base speed and every hold.
    float speed() const;
    // Holds the game clock at `speed` or slower until the returned Hold is
    // released or destroyed. A speed outside 0 to kMaxSpeed is refused with
    // an error line and gives an empty Hold.
    [[nodiscard]] Hold hold(ClockHold reason, float speed);
    // Whether a hold of that reason is taken.
    bool held(ClockHold reason) const { return holds_.has(static_cast<int>(reason)); }

    float baseSpeed() const { return baseSpeed_; }
    // For tests and tools: the speed while nothing holds the clock. 0 stops
    // the game clock. Anything not from 0 to kMaxSpeed (negative, not a
    // number, infinite, absurdly fast) is refused with an error line and
    // leaves the base as it was; returns whether it was taken.
    bool setBaseSpeed(float s);

    // Seconds since start on each clock (the game one stretched by the speed).
    double time() const { return gameTime_; }
    double realTime() const { return realTime_; }
    // Length of the current frame on each clock; inside a physics step the
    // game frame time reads as the step length.
    float frameTime() const { return inFixedStep_ ? static_cast<float>(kFixedStep) : static_cast<float>(gameDelta_); }
    float realFrameTime() const { return static_cast<float>(realDelta_); }
    float fixedStep() const { return static_cast<float>(kFixedStep); }
    uint64_t frameCount() const { return frame_; }
    // Share (0 to 1) of the next physics step's game time that has passed
    // since the last one: where between two steps this frame stands.
    float stepFraction() const;
    bool inFixedStep() const { return inFixedStep_; }

    // Engine side: start a frame lasting `realSeconds`; returns how many
    // physics steps are due in it.
    int beginFrame(double realSeconds);
    void setInFixedStep(bool b) { inFixedStep_ = b; }
    void endFrame() { ++frame_; }

private:
    float baseSpeed_ = 1.0f;
    HoldSet holds_;
    double gameTime_ = 0.0, realTime_ = 0.0;
    double gameDelta_ = 0.0, realDelta_ = 0.0;
    double fixedAccumulator_ = 0.0;
    uint64_t frame_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace furrow
