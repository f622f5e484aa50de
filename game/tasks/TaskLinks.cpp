/*
 * Small steps shared by the task volumes. The controller, messages and level meta are looked up at
 * the moment of use, and a missing one merely skips its step, except in runOnLevel, which falls
 * back to the static coroutine host so that the sequence still runs.
 */
#include "game/tasks/TaskLinks.h"

#include "engine/physics/Collider.h"
#include "game/play/Bodies.h"
#include "game/play/InstructionManager_CropMode.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLinks.h"
#include "game/play/LevelMeta.h"
#include "game/play/PlayerManager.h"
#include "game/play/UIFader.h"
#include "game/state/Game_Controller.h"
#include "game/util/CoroutineHandler.h"
#include "game/util/Ui.h"

namespace furrow::game {

void runOnLevel(Sequence s) {
    if (LevelController* c = levelController()) c->startSequence(std::move(s));
    else CoroutineHandler::StartStaticCoroutine(std::move(s));
}

void showMessage(int n) {
    if (auto* m = level::messages()) m->ShowInstructionText(n, n);
}

void advanceTask() {
    if (LevelMeta* l = level::meta()) l->UpdateLevelCheckpoint();
}

void setVolumeEnabled(Object& volume, bool enabled) {
    if (auto* box = volume.getComponent<BoxCollider>()) box->setEnabled(enabled);
}

// A volume without a BoxCollider reads as disabled, so an entry handler that tests this first
// ignores whatever drives in.
bool volumeEnabled(Object& volume) {
    auto* box = volume.getComponent<BoxCollider>();
    return box && box->enabled();
}

Sequence completeAtVolume(Ref<Object> vehicle, bool confetti) {
    setKinematic(vehicle.get(), true);
    setVehicleEnabled(vehicle.get(), false);
    setTruckControls(false);
    if (LevelController* c = levelController()) c->markCompleted();
    if (!confetti) {
        UIFader::FadeScreen(UIFader::FADE::FadeIn, 2.0f);
    } else {
        UIFader::FadeScreen(UIFader::FADE::FadeIn, 1.0f);
        showConfetti(vehicle.get());
        co_await wait(kConfettiSeconds);
    }
    // Looked up again instead of kept from above, because with confetti four seconds have passed
    // and the controller may have changed.
    if (LevelController* c = levelController()) c->levelFail_CompleteStatusEvent(true);
}

void showConfetti(Object* vehicle) {
    // Calling front() on an empty list is undefined, hence the test first; a vehicle with no
    // children just shows no confetti.
    if (vehicle && !vehicle->children().empty()) vehicle->children().front()->setActive(true);
}

}  // namespace furrow::game
