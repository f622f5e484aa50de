/*
 * Runs delayed calls and value tweens on a per-frame tick, and drives the tween components from
 * the same place. The static calls find the current engine's system, which keeps each request as a
 * shared job and hands back a weak handle to it. Finishing, cancelling or losing the owner marks a
 * job as over, and the next sweep in afterLateUpdate removes it. The skipping of first ticks
 * relies on frameStart, afterLateUpdate and frameEnd coming in that order.
 */
#include "kits/tween/Tween.h"

#include <tweeny/tweeny.h>

#include <algorithm>

#include "engine/platform/Log.h"
#include "kits/tween/TweenAnimation.h"

namespace furrow::kits {

namespace detail {
struct TweenJob {
    double elapsed = 0.0;
    float seconds = 0.0f;
    float from = 0.0f, to = 0.0f;
    Ease ease = Ease::Linear;
    TweenClock clock = TweenClock::Real;
    // Records that an owner was given, because a reference to a destroyed object reads as empty,
    // just like one that was not set.
    bool owned = false;
    Ref<Object> owner;
    std::function<void(float)> apply;
    std::function<void()> done;
    bool skipFirstTick = false;  // started inside a frame: that frame's time came before it
    bool over = false;
};
}  // namespace detail

float ease(Ease e, float t) {
    using E = tweeny::easing;
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
        case Ease::Linear: return t;
        case Ease::QuadIn: return E::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::QuadOut: return E::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::QuadInOut: return E::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::CubicIn: return E::cubicIn.run(t, 0.0f, 1.0f);
        case Ease::CubicOut: return E::cubicOut.run(t, 0.0f, 1.0f);
        case Ease::CubicInOut: return E::cubicInOut.run(t, 0.0f, 1.0f);
        case Ease::SineIn: return E::sinusoidalIn.run(t, 0.0f, 1.0f);
        case Ease::SineOut: return E::sinusoidalOut.run(t, 0.0f, 1.0f);
        case Ease::SineInOut: return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
        // This curve and ElasticOut rise above 1 before they settle, so a tween from 0 to 10
        // passes values over 10 on its way.
        case Ease::BackOut: return E::backOut.run(t, 0.0f, 1.0f);
        case Ease::ElasticOut: return E::elasticOut.run(t, 0.0f, 1.0f);
        case Ease::BounceOut: return E::bounceOut.run(t, 0.0f, 1.0f);
    }
    // Reached for a value outside the enum, which is treated as linear.
    return t;
}

// ---- handles ----

bool TweenHandle::running() const {
    const auto job = job_.lock();
    // The lock fails once the job has been swept away; the flag covers the time between its end
    // and that sweep.
    return job && !job->over;
}

void TweenHandle::cancel() const {
    // Setting a flag leaves the job list untouched, so a callback can cancel any tween, its own
    // included, while the tick is walking the list.
    if (const auto job = job_.lock()) job->over = true;
}

// ---- the static calls ----

namespace {
TweenSystem* currentSystem() {
    Engine* e = Engine::current();
    TweenSystem* sys = e ? TweenSystem::of(*e) : nullptr;
    if (!sys) logError("tween: no TweenSystem in the engine; the tween does not run");
    return sys;
}
}  // namespace

TweenHandle Tween::delayedCall(float seconds, std::function<void()> fn, TweenClock clock, Ref<Object> owner) {
    TweenSystem* sys = currentSystem();
    return sys ? sys->delayedCall(seconds, std::move(fn), clock, std::move(owner)) : TweenHandle();
}

TweenHandle Tween::value(const ValueTween& tween, std::function<void(float)> apply, std::function<void()> onComplete) {
    TweenSystem* sys = currentSystem();
    // Without a system nothing is called, not even `apply` with the starting value.
    return sys ? sys->value(tween, std::move(apply), std::move(onComplete)) : TweenHandle();
}

TweenHandle Tween::fill(float from, float to, float seconds, std::function<void(float)> setFill,
                        std::function<void()> onComplete) {
    return value({from, to, seconds, Ease::Linear, TweenClock::Real, {}}, std::move(setFill), std::move(onComplete));
}

// ---- the system ----

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::install(Engine& engine) {
    auto sys = std::make_shared<TweenSystem>(engine);
    // Taken before the move below, which leaves `sys` empty.
    TweenSystem& ref = *sys;
    engine.addSystem(std::move(sys));
    return ref;
}

TweenHandle TweenSystem::start(std::shared_ptr<detail::TweenJob> job) {
    // A tween started from an update during a 0.1 s frame would otherwise be 0.1 s in at that same
    // frame's tick.
    job->skipFirstTick = beforeTickInFrame();
    TweenHandle handle(job);
    jobs_.push_back(std::move(job));
    return handle;
}

TweenHandle TweenSystem::delayedCall(float seconds, std::function<void()> fn, TweenClock clock, Ref<Object> owner) {
    auto job = std::make_shared<detail::TweenJob>();
    // A zero or negative delay still waits for a tick; `fn` is not called from here.
    job->seconds = std::max(0.0f, seconds);
    job->clock = clock;
    job->owned = static_cast<bool>(owner);
    job->owner = std::move(owner);
    job->done = std::move(fn);
    return start(std::move(job));
}

TweenHandle TweenSystem::value(const ValueTween& tween, std::function<void(float)> apply,
                               std::function<void()> onComplete) {
    auto job = std::make_shared<detail::TweenJob>();
    job->seconds = std::max(0.0f, tween.seconds);
    job->from = tween.from;
    job->to = tween.to;
    job->ease = tween.ease;
    job->clock = tween.clock;
    job->owned = static_cast<bool>(tween.owner);
    job->owner = tween.owner;
    job->apply = std::move(apply);
    job->done = std::move(onComplete);
    // Shows the starting value at once, since the first tick may be a frame or more away.
    if (job->apply) job->apply(job->from);
    return start(std::move(job));
}

std::size_t TweenSystem::running() const {
    // Cancelled jobs can still be in the list until the next tick, so its size would count too
    // many.
    return static_cast<std::size_t>(std::count_if(jobs_.begin(), jobs_.end(), [](const auto& j) { return !j->over; }));
}

void TweenSystem::cancelAll() {
    // Completion callbacks are not called, and tween components keep playing because they are held
    // in a separate list.
    for (auto& j : jobs_) j->over = true;
}

void TweenSystem::enlist(TweenAnimation& a) {
    // A second entry would advance the same animation twice in one frame.
    for (const auto& r : animations_)
        if (r.get() == &a) return;
    animations_.emplace_back(&a);
}

float TweenSystem::delta(TweenClock clock) const {
    return clock == TweenClock::Real ? engine_.clock().realFrameTime() : engine_.clock().frameTime();
}

void TweenSystem::afterLateUpdate() {
    // Set before any callback runs, so that a tween started by one does not skip its first tick in
    // the next frame as well.
    tickedThisFrame_ = true;
    // Callbacks may start more tweens; those wait for the next frame.
    const std::size_t count = jobs_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The index and the copied pointer both matter: a callback can add jobs and make the
        // vector reallocate, and the copy keeps this job alive meanwhile.
        const std::shared_ptr<detail::TweenJob> job = jobs_[i];
        if (job->over) continue;
        if (job->owned && !job->owner) {
            job->over = true;  // its object is gone, and the tween with it
            continue;
        }
        if (job->skipFirstTick) {
            job->skipFirstTick = false;
            continue;
        }
        job->elapsed += delta(job->clock);
        const bool finished = job->elapsed + 1e-5 >= job->seconds;  // float frame times: a little slack
        const float t = job->seconds > 0.0f ? static_cast<float>(job->elapsed / job->seconds) : 1.0f;
        // The last call passes `to` itself, so neither rounding nor the easing curve can leave the
        // value slightly off.
        if (job->apply) job->apply(finished ? job->to : job->from + (job->to - job->from) * ease(job->ease, t));
        // `apply` may have cancelled this job, in which case `done` must stay uncalled. The flag
        // is set first so that the handle already reads as finished inside `done`.
        if (finished && !job->over) {
            job->over = true;
            if (job->done) job->done();
        }
    }
    std::erase_if(jobs_, [](const auto& j) { return j->over; });

    // Paused, stopped and finished animations drop out here; play() and resume() enlist them
    // again.
    std::erase_if(animations_, [](const Ref<TweenAnimation>& r) { return !r || !r->isPlaying(); });
    // Iterates over a copy because a completion callback may play another animation and so grow
    // the original list.
    const std::vector<Ref<TweenAnimation>> animations = animations_;
    for (const auto& r : animations)
        if (TweenAnimation* a = r.get(); a && a->isPlaying() && a->isActiveAndEnabled())
            a->advance(delta(a->realTime ? TweenClock::Real : TweenClock::Game));
}

}  // namespace furrow::kits
