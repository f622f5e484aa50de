/*
 * Plays a move, scale or fade from a single elapsed time. play() and resume() enlist the component
 * with the TweenSystem, which calls advance() once a frame; that turns the time into a run number
 * and a progress, and applyAt() eases the progress and writes the result. Disabling the component
 * pauses a playing animation and enabling it resumes that one.
 */
#include "kits/tween/TweenAnimation.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/platform/Log.h"

namespace furrow::kits {

void TweenAnimation::reflect(Reflector<TweenAnimation>& r) {
    // The alpha setter and the completion callback are not reflected, so they have to be given
    // from code.
    r.field("kind", &TweenAnimation::kind)
        .field("from", &TweenAnimation::from)
        .field("to", &TweenAnimation::to)
        .field("duration", &TweenAnimation::duration)
        .field("delay", &TweenAnimation::delay)
        .field("ease", &TweenAnimation::ease)
        .field("loop", &TweenAnimation::loop)
        .field("loopCount", &TweenAnimation::loopCount)
        .field("playOnStart", &TweenAnimation::playOnStart)
        .field("realTime", &TweenAnimation::realTime)
        .op("Play", &TweenAnimation::play)
        .op("Stop", &TweenAnimation::stop)
        .op("Pause", &TweenAnimation::pause)
        .op("Resume", &TweenAnimation::resume);
}

void TweenAnimation::play() {
    TweenSystem* sys = TweenSystem::of(engine());
    if (!sys) {
        logError("tween: '{}' cannot play without a TweenSystem", object().path());
        return;
    }
    elapsed_ = 0.0;
    playing_ = true;
    pausedByDeactivation_ = false;
    skipTick_ = sys->beforeTickInFrame();
    // Puts the object at `from` straight away, so it already waits there during the delay.
    applyAt(0.0f);
    sys->enlist(*this);
}

void TweenAnimation::stop() {
    playing_ = false;
    pausedByDeactivation_ = false;
    elapsed_ = 0.0;
    applyAt(0.0f);
}

void TweenAnimation::pause() { playing_ = false; }

void TweenAnimation::resume() {
    // Without this check, resuming a running animation could set the skip flag again and lose a
    // frame of time.
    if (playing_) return;
    if (TweenSystem* sys = TweenSystem::of(engine())) {
        playing_ = true;
        skipTick_ = sys->beforeTickInFrame();
        sys->enlist(*this);
    }
}

void TweenAnimation::onStart() {
    if (playOnStart) play();
}

// A hidden object's animation holds and carries on when it is shown again.
void TweenAnimation::onEnable() {
    // An animation that was paused by a direct call before the object was hidden does not have
    // this flag, so it stays paused.
    if (pausedByDeactivation_) {
        pausedByDeactivation_ = false;
        resume();
    }
}

void TweenAnimation::onDisable() {
    if (playing_) {
        pause();
        pausedByDeactivation_ = true;
    }
}

void TweenAnimation::applyAt(float progress) {
    // Qualified because the member `ease` hides the function of the same name.
    const float e = kits::ease(ease, progress);
    const glm::vec3 v = from + (to - from) * e;
    switch (kind) {
        case Kind::Move: transform().setLocalPosition(v); break;
        case Kind::Scale: transform().setLocalScale(v); break;
        case Kind::Fade:
            if (setAlpha_) setAlpha_(v.x);
            break;
    }
}

void TweenAnimation::advance(float dt) {
    // Frame times are floats: a hundredth of a millisecond of slack keeps a
    // run that is due this frame from slipping to the next.
    constexpr double kSlack = 1e-5;
    if (skipTick_) {
        skipTick_ = false;
        return;
    }
    elapsed_ += dt;
    const double run = elapsed_ - delay + kSlack;
    // True while the delay has not yet passed; the object is left as it is.
    if (run < kSlack) return;
    // The lower bound keeps a zero or negative duration from dividing by zero; such a run ends
    // almost at once.
    const double length = std::max(1e-4f, duration);
    const double runs = run / length;
    // Once ignores `loopCount`. A negative count gives an infinite limit, which the comparison
    // below can't reach.
    const double limit = loop == Loop::Once ? 1.0 : (loopCount < 0 ? INFINITY : static_cast<double>(loopCount));
    if (runs >= limit) {
        // The end: forward runs end at `to`, a ping-pong with an even count back at `from`.
        const bool backAtStart = loop == Loop::PingPong && static_cast<long long>(std::llround(limit)) % 2 == 0;
        applyAt(backAtStart ? 0.0f : 1.0f);
        // Cleared before the callback, so that a callback which calls play() again is not undone.
        playing_ = false;
        if (onComplete_) onComplete_();
        return;
    }
    const double whole = std::floor(runs);
    const float within = static_cast<float>(runs - whole);
    // Odd runs of a ping-pong go back. With a duration of 0.6 and 0.75 s elapsed, `runs` is 1.25,
    // so the second run is a quarter done and the progress is 0.75.
    const bool backwards = loop == Loop::PingPong && static_cast<long long>(whole) % 2 == 1;
    applyAt(backwards ? 1.0f - within : within);
}

void registerTweenTypes(TypeRegistry& registry) {
    // The numbers in these tables follow the order of the enumerators, so inserting one in the
    // middle means renumbering here too.
    declareEnum<TweenAnimation::Kind>("TweenKind", {{"Move", 0}, {"Scale", 1}, {"Fade", 2}});
    declareEnum<TweenAnimation::Loop>("TweenLoop", {{"Once", 0}, {"Restart", 1}, {"PingPong", 2}});
    declareEnum<Ease>("Ease", {{"Linear", 0}, {"QuadIn", 1}, {"QuadOut", 2}, {"QuadInOut", 3}, {"CubicIn", 4},
                               {"CubicOut", 5}, {"CubicInOut", 6}, {"SineIn", 7}, {"SineOut", 8},
                               {"SineInOut", 9}, {"BackOut", 10}, {"ElasticOut", 11}, {"BounceOut", 12}});
    registry.add<TweenAnimation>();
}

}  // namespace furrow::kits
