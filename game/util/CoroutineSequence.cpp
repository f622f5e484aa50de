/*
 * Turns each step into a coroutine whose frame holds the step by shared_ptr, so its wait,
 * predicate and action stay valid after the caller has let go of it.
 */
#include "game/util/CoroutineSequence.h"

namespace furrow::game {

namespace {
Sequence runDelay(std::shared_ptr<CoroutineDelay> step) {
    co_await wait(step->seconds, step->realTime);
    if (step->action) step->action();
}

Sequence runCondition(std::shared_ptr<CoroutineCondition> step) {
    // An empty condition counts as true, so such a step goes on to its action; the raw pointer is
    // good for as long as `step` lives in this frame.
    co_await waitUntil([s = step.get()] { return !s->condition || s->condition(); });
    if (step->action) step->action();
}
}  // namespace

Sequence CoroutineDelay::Behaviour() { return runDelay(heldCopy<CoroutineDelay>()); }

Sequence CoroutineCondition::Behaviour() {
    return runCondition(heldCopy<CoroutineCondition>());
}

}  // namespace furrow::game
