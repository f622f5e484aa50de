/*
 * Starts delayed, conditional and chained actions as sequences, either on a process-wide host or
 * on a component the caller names. The choice of host decides the lifetime: StopAll reaches just
 * the sequences on the shared host. FlowBehaviour collects steps through chained calls in one
 * static instance and hands them to runSteps on Start, while repeated updates go to the static
 * updator.
 */
#include "game/util/CoroutineHandler.h"

namespace furrow::game {

TesselUpdate CoroutineHandler::updator;
std::shared_ptr<FlowBehaviour> FlowBehaviour::instance;

namespace {
// Takes the list by value, so the steps stay alive across the waits. Each step finishes before the
// next begins, and null entries are skipped.
Sequence runSteps(Steps steps) {
    for (auto& s : steps)
        if (s) co_await s->Behaviour();
}

Sequence waitLoop(std::shared_ptr<CoroutineDelay> step, std::function<bool()> condition) {
    for (;;) {
        // Tested before the first step, so a condition that already holds means the action does
        // not run at all.
        if (condition()) co_return;
        if (step->seconds != 0)
            co_await step->Behaviour();
        else if (step->action)
            step->action();
    }
}
}  // namespace

void CoroutineHandler::onCreate() {
    // A duplicate host that fails singletonCreate must not take over the updator's binding.
    if (singletonCreate()) updator.bind(this);
}

SequenceHandle CoroutineHandler::StartStaticCoroutine(Sequence s) {
    CoroutineHandler* h = Instance();
    // Without a host the sequence is dropped, and the caller gets an empty handle.
    return h ? h->startSequence(std::move(s)) : SequenceHandle{};
}

void CoroutineHandler::StopAll() {
    if (CoroutineHandler* h = Instance()) h->stopAllSequences();
}

SequenceHandle CoroutineHandler::AfterWait(std::function<void()> action, float seconds, bool realTime) {
    return StartStaticCoroutine(std::make_shared<CoroutineDelay>(std::move(action), seconds, realTime)->Behaviour());
}

SequenceHandle CoroutineHandler::AfterWait(Component& obj, std::function<void()> action, float seconds, bool realTime) {
    return obj.startSequence(std::make_shared<CoroutineDelay>(std::move(action), seconds, realTime)->Behaviour());
}

SequenceHandle CoroutineHandler::AfterWait(Component& obj, Steps sequences) {
    return obj.startSequence(runSteps(std::move(sequences)));
}

SequenceHandle CoroutineHandler::AfterWait(Component& obj, std::function<void()> action, std::function<bool()> condition) {
    return obj.startSequence(std::make_shared<CoroutineCondition>(std::move(action), std::move(condition))->Behaviour());
}

SequenceHandle CoroutineHandler::WaitLoop(Component& obj, std::function<void()> action, std::function<bool()> condition,
                                          float seconds, bool realTime) {
    auto step = std::make_shared<CoroutineDelay>(std::move(action), seconds, realTime);
    return obj.startSequence(waitLoop(std::move(step), std::move(condition)));
}

TesselUpdate::UpdateId CoroutineHandler::DoUpdate(std::function<void()> action, float delay) {
    Instance();  // binds the updator to the host on first use
    return updator.DoUpdate(std::move(action), delay);
}

void CoroutineHandler::RemoveUpdate(TesselUpdate::UpdateId id) { updator.RemoveUpdate(id); }
void CoroutineHandler::StopUpdate(float delay) { updator.StopUpdate(delay); }

FlowBehaviour& FlowBehaviour::Builder(Component& host) {
    // Replaces the shared instance, so one chain should reach Start before another begins; later
    // AfterWait calls add to the newest.
    instance = std::make_shared<FlowBehaviour>();
    instance->host = Ref<Component>(&host);
    return *instance;
}

FlowBehaviour& FlowBehaviour::AfterWait(std::function<void()> action, float seconds, bool realTime) {
    // A chain begun without Builder has no host, so its Start returns an empty handle and runs
    // nothing.
    if (!instance) instance = std::make_shared<FlowBehaviour>();
    instance->sequences.push_back(std::make_shared<CoroutineDelay>(std::move(action), seconds, realTime));
    return *instance;
}

FlowBehaviour& FlowBehaviour::AfterWait(std::function<void()> action, std::function<bool()> condition) {
    if (!instance) instance = std::make_shared<FlowBehaviour>();
    instance->sequences.push_back(std::make_shared<CoroutineCondition>(std::move(action), std::move(condition)));
    return *instance;
}

SequenceHandle FlowBehaviour::Start() {
    Component* h = host.get();
    // The list is copied, not moved, so a second Start runs the same steps again.
    return h ? CoroutineHandler::AfterWait(*h, sequences) : SequenceHandle{};
}

}  // namespace furrow::game
