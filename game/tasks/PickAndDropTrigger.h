#pragma once
// A stop where passengers get on or off. The player's vehicle driving in is
// braked behind a fade; the waiting passengers and the vehicle leave the
// world while, if the current task has a cut scene, that cut scene plays by
// itself: 13 s for a pick-up, 10 s for a drop-off. Then the vehicle is back,
// standing at the stop with the stop's heading (where the cut scene showed it),
// the next instruction is typed and the task chain moves on; or, at the
// level's last stop, the level completes, with or without confetti. Only
// objects tagged "Player" (the tractor's sensor) count; the stop fires once.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/state/GameEnums.h"

namespace furrow::game {

class PickAndDropTrigger : public Component {
public:
    static constexpr float kPickUpSeconds = 13.0f;
    static constexpr float kDropOffSeconds = 10.0f;

    bool GameComplete = false;           // this stop completes the level
    bool playconfettiParticals = false;  // with GameComplete: confetti, and the end 4 s later
    TaskTriggerType taskType = TaskTriggerType::Pick_Passengers;
    Ref<Object> trigger_Particles;       // the stop's highlight, gone on entry
    Ref<Object> passengersToPick;        // the figures waiting at the stop (optional)

    void onTriggerEnter(Collider& other) override;
    // The stop's sequence without the entry steps (for scene bindings).
    void CutsceneTrigger();
    void GameDone();
    // How long the cut scene of a stop of `type` plays.
    static float cutSceneSeconds(TaskTriggerType type);

    static void reflect(Reflector<PickAndDropTrigger>& r);

private:
    static Sequence itemLoadDelay(Ref<PickAndDropTrigger> self);
    static Sequence finish(Ref<PickAndDropTrigger> self, Ref<Object> vehicle, Ref<Object> cutScene);
};

}  // namespace furrow::game
