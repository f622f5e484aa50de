#include "game/tasks/PickAndDropTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "game/play/Bodies.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLinks.h"
#include "game/play/LevelMeta.h"
#include "game/play/PlayerManager.h"
#include "game/play/UIFader.h"
#include "game/tasks/TaskLinks.h"
#include "game/util/Ui.h"

namespace furrow::game {

namespace {
using level::currentTruck;
const char* nameOf(TaskTriggerType t) {
    return t == TaskTriggerType::Pick_Passengers ? "Pick_Passengers" : "Drop_Passengers";
}
}  // namespace

void PickAndDropTrigger::reflect(Reflector<PickAndDropTrigger>& r) {
    r.field("GameComplete", &PickAndDropTrigger::GameComplete)
        .field("playconfettiParticals", &PickAndDropTrigger::playconfettiParticals)
        .field("taskType", &PickAndDropTrigger::taskType)
        .field("trigger_Particles", &PickAndDropTrigger::trigger_Particles)
        .field("passengersToPick", &PickAndDropTrigger::passengersToPick);
    r.op("CutsceneTrigger", &PickAndDropTrigger::CutsceneTrigger).op("GameDone", &PickAndDropTrigger::GameDone);
}

float PickAndDropTrigger::cutSceneSeconds(TaskTriggerType type) {
    switch (type) {
        case TaskTriggerType::Pick_Passengers: return kPickUpSeconds;
        case TaskTriggerType::Drop_Passengers: return kDropOffSeconds;
    }
    return 0.0f;
}

void PickAndDropTrigger::onTriggerEnter(Collider& other) {
    if (other.object().tag() != "Player") return;
    if (!volumeEnabled(object())) return;  // fired already this step
    setDrag(currentTruck(), 5.0f);
    setActive(trigger_Particles, false);
    setVolumeEnabled(object(), false);
    UIFader::FadeScreen(UIFader::FADE::FadeOut, 1.0f);
    CutsceneTrigger();
}

void PickAndDropTrigger::CutsceneTrigger() { runOnLevel(itemLoadDelay(Ref<PickAndDropTrigger>(this))); }

Sequence PickAndDropTrigger::itemLoadDelay(Ref<PickAndDropTrigger> self) {
    co_await wait(1.0f);
    if (!self) co_return;
    setActive(self->passengersToPick, false);
    Ref<Object> vehicle(currentTruck());
    setActive(vehicle, false);
    // It comes back where the cut scene shows it: standing at the stop, facing
    // the way the stop faces (on down the road), so it drives off forwards.
    placeAt(vehicle.get(), &self->object());
    setTruckControls(false);
    if (LevelController* c = levelController()) c->hideButtons();
    UIFader::FadeScreen(UIFader::FADE::FadeIn, 1.0f);

    LevelMeta* meta = level::meta();
    TaskDetails* task = meta ? meta->currentTask() : nullptr;
    Ref<Object> cutScene;
    if (task && task->includeCutScene) {
        logInfo("{}", nameOf(self->taskType));
        if (const float seconds = cutSceneSeconds(self->taskType); seconds > 0.0f) {
            cutScene = task->levelTaskCutScene;
            setActive(cutScene, true);
            co_await wait(seconds);
        }
    }
    logInfo("passengersToPick");
    setDrag(vehicle.get(), 0.01f);
    if (!self) co_return;
    if (self->GameComplete) {
        co_await finish(self, vehicle, cutScene);
        co_return;
    }
    showMessage(1);
    advanceTask();  // leaving the task also puts its cut scene away
    setActive(vehicle, true);
    setTruckControls(true);
    if (LevelController* c = levelController()) c->ShowControls();
}

// The level's last stop: its cut scene is over, and the vehicle comes back to
// stand at the stop, frozen, so the finish (and its confetti) can be seen; the
// level is won.
Sequence PickAndDropTrigger::finish(Ref<PickAndDropTrigger> self, Ref<Object> vehicle, Ref<Object> cutScene) {
    co_await wait(1.0f);
    setActive(cutScene, false);
    setActive(vehicle, true);
    co_await completeAtVolume(vehicle, self && self->playconfettiParticals);
}

void PickAndDropTrigger::GameDone() {
    if (LevelController* c = levelController()) c->levelFail_CompleteStatusEvent(true);
}

}  // namespace furrow::game
