#pragma once
// The process-wide host for timed sequences that belong to no scene object,
// and the entry points that run sequence steps on a given object.
#include <memory>
#include <vector>

#include "game/util/CoroutineSequence.h"
#include "game/util/Singleton.h"
#include "game/util/TesselUpdate.h"

namespace furrow::game {

using Steps = std::vector<std::shared_ptr<CoroutineSequence>>;

class CoroutineHandler : public Singleton<CoroutineHandler> {
public:
    static TesselUpdate updator;

    void onCreate() override;

    static SequenceHandle StartStaticCoroutine(Sequence s);
    static SequenceHandle Start_Coroutine(Sequence s) { return StartStaticCoroutine(std::move(s)); }
    static void StopStaticCoroutine(const SequenceHandle& h) { h.stop(); }
    static void StopAll();

    static SequenceHandle AfterWait(std::function<void()> action, float seconds, bool realTime);
    static SequenceHandle AfterWait(Component& obj, std::function<void()> action, float seconds, bool realTime);
    // Runs the steps one after another on `obj`, each to its end before the next starts.
    static SequenceHandle AfterWait(Component& obj, Steps sequences);
    static SequenceHandle AfterWait(Component& obj, std::function<void()> action, std::function<bool()> condition);
    // Until `condition` holds: wait `seconds` (unless 0), then act. The
    // condition is tested before every wait; with 0 s the loop runs within one frame.
    static SequenceHandle WaitLoop(Component& obj, std::function<void()> action, std::function<bool()> condition,
                                   float seconds, bool realTime);

    static TesselUpdate::UpdateId DoUpdate(std::function<void()> action, float delay);
    static void RemoveUpdate(TesselUpdate::UpdateId id);
    static void StopUpdate(float delay);

    static void reflect(Reflector<CoroutineHandler>& r) { r.base<Singleton<CoroutineHandler>>(); }
};

// Static entry points that run steps on a scene object; each forwards to the
// CoroutineHandler operation of the same form.
struct CoroutineStatic {
    static SequenceHandle AfterWait(Component& obj, std::function<void()> action, float seconds, bool realTime) {
        return CoroutineHandler::AfterWait(obj, std::move(action), seconds, realTime);
    }
    static SequenceHandle AfterWait(Component& obj, Steps sequences) {
        return CoroutineHandler::AfterWait(obj, std::move(sequences));
    }
    static SequenceHandle AfterWait(Component& obj, std::function<void()> action, std::function<bool()> condition) {
        return CoroutineHandler::AfterWait(obj, std::move(action), std::move(condition));
    }
    static SequenceHandle WaitLoop(Component& obj, std::function<void()> action, std::function<bool()> condition,
                                   float seconds, bool realTime) {
        return CoroutineHandler::WaitLoop(obj, std::move(action), std::move(condition), seconds, realTime);
    }
};

// A fluent builder of a list of steps run on one host.
class FlowBehaviour {
public:
    static std::shared_ptr<FlowBehaviour> instance;

    static FlowBehaviour& Builder(Component& host);
    // Append to the list of the current builder (whichever builder is called) and return it.
    FlowBehaviour& AfterWait(std::function<void()> action, float seconds, bool realTime);
    FlowBehaviour& AfterWait(std::function<void()> action, std::function<bool()> condition);
    SequenceHandle Start();

    Ref<Component> host;
    Steps sequences;
};

}  // namespace furrow::game
