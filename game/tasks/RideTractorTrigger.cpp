/*
 * Serves two visitors, told apart by tag: a Farmer toggles the ride button in task chain levels,
 * and a Tractor starts a one-second fade sequence. In a task chain level that sequence moves the
 * idle vehicle and advances the task; elsewhere it reports the volume as done. Both sequences run
 * on the level and finish by deactivating this object if it still exists.
 */
#include "game/tasks/RideTractorTrigger.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/play/Bodies.h"
#include "game/play/InstructionManager_CropMode.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLinks.h"
#include "game/play/LevelMeta.h"
#include "game/play/PlayerManager.h"
#include "game/play/UIFader.h"
#include "game/state/Game_Controller.h"
#include "game/tasks/TaskLinks.h"
#include "game/util/Ui.h"

namespace furrow::game {

void RideTractorTrigger::reflect(Reflector<RideTractorTrigger>& r) {
    r.field("currentTractor", &RideTractorTrigger::currentTractor);
}

void RideTractorTrigger::onTriggerEnter(Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag == "Farmer" && taskChainLevel())
        if (LevelController* c = levelController()) c->showActionButton(ActionButton::Ride, true);
    if (tag == "Tractor") {
        // Kept in the member so that the sequence lifts the drag from the same vehicle that was
        // braked here, even if another becomes active during the fade.
        currentTractor = Ref<Object>(activeVehicle());
        setDrag(currentTractor.get(), 5.0f);
        UIFader::FadeScreen(UIFader::FADE::FadeOut, 1.0f);
        Ref<RideTractorTrigger> self(this);
        runOnLevel(taskChainLevel() ? CropModeFadeInDelay(self) : FadeInDelay(self));
    }
}

void RideTractorTrigger::onTriggerExit(Collider& other) {
    if (other.object().tag() == "Farmer" && taskChainLevel())
        if (LevelController* c = levelController()) c->showActionButton(ActionButton::Ride, false);
}

Sequence RideTractorTrigger::FadeInDelay(Ref<RideTractorTrigger> self) {
    co_await wait(1.0f);
    if (self) setDrag(self->currentTractor.get(), 0.01f);
    UIFader::FadeScreen(UIFader::FADE::FadeIn, 1.0f);
    if (!self) co_return;
    if (LevelController* c = levelController()) c->volumeDone(self->object());
    self->object().setActive(false);
}

Sequence RideTractorTrigger::CropModeFadeInDelay(Ref<RideTractorTrigger> self) {
    co_await wait(1.0f);
    // self is tested at each use instead of returning early, so a vanished volume stops neither
    // the task from advancing nor the screen from fading in.
    if (self) setDrag(self->currentTractor.get(), 0.01f);
    LevelMeta* meta = level::meta();
    // Done after the one-second fade out, so the move happens behind the cover. Without a level
    // meta or player manager only the move is skipped.
    if (PlayerManager* pm = level::players(); pm && meta) pm->InitilizeIdleVehicle(meta->truckSpawnPosToLoad.get());
    showMessage(2);
    advanceTask();
    UIFader::FadeScreen(UIFader::FADE::FadeIn, 1.0f);
    if (self) self->object().setActive(false);
}

}  // namespace furrow::game
