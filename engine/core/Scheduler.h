#pragma once
// Runs timed sequences. Each running sequence has a runner that knows what
// its innermost coroutine waits for; the engine asks the scheduler to resume
// the ones whose wait is over at two points of every frame (after the frame
// callbacks, and at the end of the frame). A wait always lasts into a later
// frame, so a sequence can never spin within one frame.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Sequence.h"

namespace furrow {

class Clock;
class Component;

class SequenceRunner {
public:
    enum class Wait { Start, GameTime, RealTime, Frame, EndOfFrame, Condition, Other };

private:
    friend class Scheduler;
    friend class Sequence;
    friend class SequenceHandle;
    friend struct detail::TimedWait;
    friend struct detail::FrameWait;
    friend struct detail::ConditionWait;

    Scheduler* scheduler = nullptr;
    const Component* owner = nullptr;  // null: the process-wide host
    Sequence::Handle root;
    Sequence::Handle current;          // innermost coroutine, the one that resumes
    Wait wait = Wait::Start;
    double until = 0.0;                // GameTime / RealTime
    uint64_t suspendedAt = 0;          // resume point count when the wait began
    std::function<bool()> condition;   // Condition / Other
    bool running = false;              // inside resume(); destruction must wait
    bool stopped = false;
    bool finished = false;
};

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts `s` owned by `owner` (null: the host, surviving scene changes)
    // and runs it up to its first wait.
    SequenceHandle start(Sequence s, const Component* owner);
    void stopOwnedBy(const Component* owner);
    void stopAll();

    void resumeFrame();       // after the frame callbacks
    void resumeEndOfFrame();  // after rendering

    size_t running() const;
    const Clock& clock() const { return clock_; }
    bool inEndOfFramePhase() const { return inEndOfFrame_; }
    // How many resume points of each kind have begun; a wait ends at a later one.
    uint64_t framePoints() const { return framePoints_; }
    uint64_t endOfFramePoints() const { return endPoints_; }

private:
    friend class SequenceHandle;
    void step(SequenceRunner& r);
    void stop(SequenceRunner& r);
    void destroyFrames(SequenceRunner& r);
    bool due(const SequenceRunner& r, bool endOfFrame) const;
    void collect();

    const Clock& clock_;
    std::vector<std::shared_ptr<SequenceRunner>> runners_;
    bool inEndOfFrame_ = false;
    uint64_t framePoints_ = 0;
    uint64_t endPoints_ = 0;
};

}  // namespace furrow
