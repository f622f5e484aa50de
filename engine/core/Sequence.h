#pragma once
// Timed sequences: C++20 coroutines that run on the main thread in steps
// separated by waits.
//
//   Sequence GamePlayManager::statusSequence(bool won) {
//       hideButtons();
//       co_await wait(0.1f);          // game clock: stretches with the clock speed
//       ...
//       co_await waitReal(3.0f);      // real clock: runs on while the game is paused
//   }
//   startSequence(statusSequence(true));
//
// Awaitables: wait(s), waitReal(s), nextFrame(), endOfFrame(), waitUntil(pred),
// waitWhile(pred), another Sequence (runs it to its end, then continues), and
// a SequenceHandle (waits until that running sequence has ended).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace furrow {

class SequenceRunner;
class Scheduler;

class Sequence {
public:
    struct promise_type {
        SequenceRunner* runner = nullptr;
        std::coroutine_handle<> continuation;  // the sequence awaiting this one

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    ~Sequence() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a sequence runs it right away, inside the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class Scheduler;
    explicit Sequence(Handle h) : h_(h) {}
    Handle release() { return std::exchange(h_, {}); }
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Stops its sequence on request; reads as not running once the sequence has
// ended, been stopped, or died with its owner. Copies name the same sequence.
class SequenceHandle {
public:
    SequenceHandle() = default;
    bool running() const;
    void stop() const;
    explicit operator bool() const { return running(); }

    // Awaiting a handle waits until that sequence is no longer running.
    bool await_ready() const noexcept { return !running(); }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}

private:
    friend class Scheduler;
    struct State;
    explicit SequenceHandle(std::weak_ptr<SequenceRunner> r) : runner_(std::move(r)) {}
    std::weak_ptr<SequenceRunner> runner_;
};

namespace detail {
enum class WaitClock { Game, Real };
struct TimedWait {
    WaitClock clock;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct FrameWait {
    bool endOfFrame;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct ConditionWait {
    std::function<bool()> holds;  // resume once this returns true; tested now, then once per frame
    bool await_ready() const { return holds(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of game time: stretched by the clock speed, frozen at speed 0.
inline detail::TimedWait wait(float seconds) { return {detail::WaitClock::Game, seconds}; }
// Waits `seconds` of real time, whatever the game clock does.
inline detail::TimedWait waitReal(float seconds) { return {detail::WaitClock::Real, seconds}; }
inline detail::TimedWait wait(float seconds, bool realTime) {
    return {realTime ? detail::WaitClock::Real : detail::WaitClock::Game, seconds};
}
// Resumes in the next frame, after the frame callbacks.
inline detail::FrameWait nextFrame() { return {false}; }
// Resumes at the end of this frame, after rendering.
inline detail::FrameWait endOfFrame() { return {true}; }
inline detail::ConditionWait waitUntil(std::function<bool()> pred) { return {std::move(pred)}; }
inline detail::ConditionWait waitWhile(std::function<bool()> pred) {
    return {[p = std::move(pred)] { return !p(); }};
}

}  // namespace furrow
