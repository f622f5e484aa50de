#pragma once
// Timed changes for the interface and small animations: delayed calls, value
// tweens (a fill ring, a counter, a fade) and a tween component that moves,
// scales or fades its object. All of them run on the engine's clocks, driven
// by the TweenSystem each frame; by default on the real clock, so menus shown
// over a stopped game keep animating.
//
//   TweenSystem::install(engine);
//   auto h = Tween::delayedCall(2.0f, [] { showHint(); });   h.cancel();
//   Tween::fill(0.0f, 1.0f, 5.0f, [ring](float f) { ring->setFill(f); }, [] { levelFailed(); });
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace furrow::kits {

// Easing curves of a tween's progress (the usual names: In starts slow, Out ends slow).
enum class Ease {
    Linear, QuadIn, QuadOut, QuadInOut, CubicIn, CubicOut, CubicInOut, SineIn, SineOut, SineInOut,
    BackOut, ElasticOut, BounceOut,
};
// Eased progress for linear progress t in [0, 1] (0 -> 0, 1 -> 1).
float ease(Ease e, float t);

enum class TweenClock { Real, Game };

namespace detail {
struct TweenJob;
}

// Names one running tween or delayed call; reads as not running once it has
// finished or been cancelled. Copies name the same tween.
class TweenHandle {
public:
    TweenHandle() = default;
    bool running() const;
    explicit operator bool() const { return running(); }
    // Stops it where it is; its completion callback is not called.
    void cancel() const;

private:
    friend class TweenSystem;
    explicit TweenHandle(std::weak_ptr<detail::TweenJob> job) : job_(std::move(job)) {}
    std::weak_ptr<detail::TweenJob> job_;
};

struct ValueTween {
    float from = 0.0f;
    float to = 1.0f;
    float seconds = 1.0f;
    Ease ease = Ease::Linear;
    TweenClock clock = TweenClock::Real;
    Ref<Object> owner;  // when set, the tween dies with this object
};

// The calls on the current engine's TweenSystem. Without one they log an
// error and return a handle that is not running.
class Tween {
public:
    // Calls `fn` once `seconds` have passed on the clock (real by default).
    static TweenHandle delayedCall(float seconds, std::function<void()> fn, TweenClock clock = TweenClock::Real,
                                   Ref<Object> owner = {});
    // Feeds `apply` the eased value every frame, `from` at once and exactly
    // `to` at the end, then calls `onComplete`.
    static TweenHandle value(const ValueTween& tween, std::function<void(float)> apply,
                             std::function<void()> onComplete = {});
    // A fill amount (a ring or bar) going from -> to over `seconds` of real time.
    static TweenHandle fill(float from, float to, float seconds, std::function<void(float)> setFill,
                            std::function<void()> onComplete = {});
};

class TweenAnimation;

class TweenSystem final : public EngineSystem {
public:
    explicit TweenSystem(Engine& engine) : engine_(engine) {}
    ~TweenSystem() override;
    static TweenSystem& install(Engine& engine);
    static TweenSystem* of(const Engine& engine) { return engine.system<TweenSystem>(); }

    TweenHandle delayedCall(float seconds, std::function<void()> fn, TweenClock clock = TweenClock::Real,
                            Ref<Object> owner = {});
    TweenHandle value(const ValueTween& tween, std::function<void(float)> apply, std::function<void()> onComplete = {});
    std::size_t running() const;
    void cancelAll();

    void frameStart() override {
        inFrame_ = true;
        tickedThisFrame_ = false;
    }
    void afterLateUpdate() override;
    void frameEnd() override { inFrame_ = false; }

private:
    friend class TweenAnimation;
    TweenHandle start(std::shared_ptr<detail::TweenJob> job);
    // Started now, a tween's first tick of this frame would count time from before it began.
    bool beforeTickInFrame() const { return inFrame_ && !tickedThisFrame_; }
    void enlist(TweenAnimation& a);
    float delta(TweenClock clock) const;

    Engine& engine_;
    bool inFrame_ = false;
    bool tickedThisFrame_ = false;  // a tween started after this frame's tick first counts the next frame
    std::vector<std::shared_ptr<detail::TweenJob>> jobs_;
    std::vector<Ref<TweenAnimation>> animations_;
};

}  // namespace furrow::kits
