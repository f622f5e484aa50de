#pragma once
// Relays an object's lifetime to bound calls set in the scene: its first
// frame, each time it is shown, each time it is hidden, and its destruction.
// Screens use it to report their opening and closing to analytics, and to
// start what must run whenever a panel appears (the revive ring).
//
//   {"type": "OnEvent", "onEnable": [{"target": "/Game", "component": "TimerScript", "op": "StartReviveTimer"}]}
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiCall.h"

namespace furrow::game {

class OnEvent : public Component {
public:
    // Scene data names these lists "start", "onEnable", "onDisable" and "onDestroy".
    std::vector<ui::UiCall> startCalls;
    std::vector<ui::UiCall> enableCalls;
    std::vector<ui::UiCall> disableCalls;
    std::vector<ui::UiCall> destroyCalls;

    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void reflect(Reflector<OnEvent>& r);
};

// The same relay under the name the analytics hooks of the screens use.
class OnEvent_Firebase : public OnEvent {
public:
    static void reflect(Reflector<OnEvent_Firebase>& r) { r.base<OnEvent>(); }
};

}  // namespace furrow::game
