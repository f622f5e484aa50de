#pragma once
// Building blocks for timed sequences: a step that waits and then acts.
#include <functional>
#include <memory>

#include "engine/core/Sequence.h"

namespace furrow::game {

class CoroutineSequence : public std::enable_shared_from_this<CoroutineSequence> {
public:
    explicit CoroutineSequence(std::function<void()> a = {}) : action(std::move(a)) {}
    virtual ~CoroutineSequence() = default;
    // The step as a timed sequence; it keeps the step alive while it runs.
    virtual Sequence Behaviour() = 0;

    std::function<void()> action;

protected:
    void act() const {
        if (action) action();
    }
    // The step as its sequence should hold it: shared when the step is
    // already owned by a shared_ptr, otherwise a copy of it (a step made on
    // the stack may be gone before its wait ends).
    template <class T>
    std::shared_ptr<T> heldCopy() {
        if (auto owned = weak_from_this().lock()) return std::static_pointer_cast<T>(owned);
        return std::make_shared<T>(static_cast<const T&>(*this));
    }
};

// Waits `seconds` (real time when `realTime`, else game time), then acts.
class CoroutineDelay : public CoroutineSequence {
public:
    CoroutineDelay(std::function<void()> a, float s, bool real) : CoroutineSequence(std::move(a)), seconds(s), realTime(real) {}
    Sequence Behaviour() override;

    float seconds = 0;
    bool realTime = false;
};

// Waits until the predicate holds (tested once per frame), then acts.
class CoroutineCondition : public CoroutineSequence {
public:
    CoroutineCondition(std::function<void()> a, std::function<bool()> c)
        : CoroutineSequence(std::move(a)), condition(std::move(c)) {}
    Sequence Behaviour() override;

    std::function<bool()> condition;
};

}  // namespace furrow::game
