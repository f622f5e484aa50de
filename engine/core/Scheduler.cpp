/*
 * Drives coroutines through their waits: an awaitable writes its wait into the sequence's runner,
 * and the scheduler resumes the innermost coroutine once due() finds that wait over. Nested
 * sequences share one runner, whose current handle moves to the child on await and back to the
 * parent when the child ends. The stopped and finished flags end a run; its frames are destroyed
 * outside resume(), and collect() later drops the runner.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/platform/Log.h"

namespace furrow {

namespace {
// Waits compare accumulated clock time with a target; frame times are
// fractions such as 1/60 that do not add up exactly.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// ---- Sequence plumbing ----

std::coroutine_handle<> Sequence::promise_type::Final::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    SequenceRunner* r = p.runner;
    // A child that ends passes control straight to its parent without waiting for a resume point.
    // With no parent, or after a stop, control returns to step(), which destroys the frames.
    if (p.continuation && r && !r->stopped) {
        r->current = Sequence::Handle::from_address(p.continuation.address());
        return p.continuation;
    }
    if (r) r->finished = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        logError("sequence stopped by an exception: {}", e.what());
    } catch (...) {
        logError("sequence stopped by an unknown exception");
    }
    // The coroutine still reaches final_suspend, where this flag keeps the parent from resuming,
    // so an exception in a child ends the whole chain.
    if (runner) runner->stopped = true;
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    SequenceRunner* r = parent.promise().runner;
    h_.promise().runner = r;
    h_.promise().continuation = parent;
    // The child becomes the one to resume, and returning its handle starts it at once.
    if (r) r->current = h_;
    return h_;
}

void detail::TimedWait::await_suspend(Sequence::Handle h) const noexcept {
    SequenceRunner* r = h.promise().runner;
    const furrow::Clock& c = r->scheduler->clock();
    r->wait = clock == WaitClock::Game ? SequenceRunner::Wait::GameTime : SequenceRunner::Wait::RealTime;
    r->until = (clock == WaitClock::Game ? c.time() : c.realTime()) + seconds;
    // Even a wait of zero seconds needs a resume point after this count.
    r->suspendedAt = r->scheduler->framePoints();
}

void detail::FrameWait::await_suspend(Sequence::Handle h) const noexcept {
    SequenceRunner* r = h.promise().runner;
    const Scheduler& s = *r->scheduler;
    r->wait = endOfFrame ? SequenceRunner::Wait::EndOfFrame : SequenceRunner::Wait::Frame;
    // End-of-frame waits count their own points: one begun during end point 4 stores 4 and is due
    // at point 5, a frame later.
    r->suspendedAt = endOfFrame ? s.endOfFramePoints() : s.framePoints();
}

void detail::ConditionWait::await_suspend(Sequence::Handle h) const {
    SequenceRunner* r = h.promise().runner;
    r->wait = SequenceRunner::Wait::Condition;
    r->condition = holds;
    r->suspendedAt = r->scheduler->framePoints();
}

bool SequenceHandle::running() const {
    auto r = runner_.lock();
    return r && !r->stopped && !r->finished;
}

void SequenceHandle::stop() const {
    if (auto r = runner_.lock()) r->scheduler->stop(*r);
}

void SequenceHandle::await_suspend(Sequence::Handle h) const noexcept {
    SequenceRunner* r = h.promise().runner;
    r->wait = SequenceRunner::Wait::Condition;
    // The copied handle holds only a weak reference; once the awaited runner is gone, running() is
    // false and the wait ends.
    r->condition = [self = *this] { return !self.running(); };
    r->suspendedAt = r->scheduler->framePoints();
}

// ---- Scheduler ----

Scheduler::~Scheduler() { stopAll(); }

SequenceHandle Scheduler::start(Sequence s, const Component* owner) {
    if (!s.valid()) return {};
    auto r = std::make_shared<SequenceRunner>();
    r->scheduler = this;
    r->owner = owner;
    r->root = s.release();
    r->root.promise().runner = r.get();
    r->current = r->root;
    // Listed before the first step, so a stop by owner issued from inside the sequence can find
    // it.
    runners_.push_back(r);
    step(*r);
    return SequenceHandle(r);
}

void Scheduler::step(SequenceRunner& r) {
    // Reset before resuming, since the next awaitable sets its own wait. If none does, Other
    // remains, which is never due.
    r.wait = SequenceRunner::Wait::Other;
    r.condition = nullptr;
    r.running = true;
    r.current.resume();
    r.running = false;
    if (r.stopped || r.finished) destroyFrames(r);
}

void Scheduler::stop(SequenceRunner& r) {
    if (r.stopped || r.finished) return;
    r.stopped = true;
    // A sequence that stops itself is still executing; step() destroys its frames once it
    // suspends.
    if (!r.running) destroyFrames(r);
}

void Scheduler::destroyFrames(SequenceRunner& r) {
    // Destroying the root destroys every awaited child with it: each child is
    // held by the awaiting frame.
    if (r.root) {
        auto root = std::exchange(r.root, {});
        r.current = {};
        r.condition = nullptr;
        root.destroy();
    }
}

// A null owner selects the host's sequences. The size is read on each pass, so sequences started
// meanwhile are checked too.
void Scheduler::stopOwnedBy(const Component* owner) {
    for (size_t i = 0; i < runners_.size(); ++i) {
        auto r = runners_[i];  // keep alive: stopping may start or stop others
        if (r->owner == owner) stop(*r);
    }
}

void Scheduler::stopAll() {
    for (size_t i = 0; i < runners_.size(); ++i) {
        auto r = runners_[i];
        stop(*r);
    }
    collect();
}

bool Scheduler::due(const SequenceRunner& r, bool endOfFrame) const {
    if (r.stopped || r.finished || r.running) return false;
    using W = SequenceRunner::Wait;
    const uint64_t point = r.wait == W::EndOfFrame ? endPoints_ : framePoints_;
    if (point <= r.suspendedAt) return false;
    switch (r.wait) {
        case W::EndOfFrame: return endOfFrame;
        case W::Frame: return !endOfFrame;
        // With until at 2.0, a clock at 1.9999995 already counts as arrived.
        case W::GameTime: return !endOfFrame && clock_.time() + kTimeEpsilon >= r.until;
        case W::RealTime: return !endOfFrame && clock_.realTime() + kTimeEpsilon >= r.until;
        case W::Condition: return !endOfFrame && r.condition && r.condition();
        case W::Start:
        case W::Other: return false;
    }
    return false;
}

void Scheduler::resumeFrame() {
    ++framePoints_;
    const size_t n = runners_.size();  // sequences started now wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        auto r = runners_[i];
        if (due(*r, false)) step(*r);
    }
    collect();
}

void Scheduler::resumeEndOfFrame() {
    inEndOfFrame_ = true;
    // Raised before the loop, so waits begun during it store the new count and are not due again
    // in this pass.
    ++endPoints_;
    const size_t n = runners_.size();
    for (size_t i = 0; i < n; ++i) {
        auto r = runners_[i];
        if (due(*r, true)) step(*r);
    }
    inEndOfFrame_ = false;
    collect();
}

void Scheduler::collect() {
    // A runner inside resume() stays listed until a later collect, after step() has finished with
    // it.
    std::erase_if(runners_, [](const auto& r) { return (r->stopped || r->finished) && !r->running; });
}

size_t Scheduler::running() const {
    return static_cast<size_t>(std::count_if(runners_.begin(), runners_.end(),
                                             [](const auto& r) { return !r->stopped && !r->finished; }));
}

}  // namespace furrow
