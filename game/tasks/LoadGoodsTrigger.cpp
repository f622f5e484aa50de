/*
 * Turns the tractor's entry into a timed loading sequence. The entry handler does the immediate
 * part: it drags the truck, swaps the highlight for the waiting panel and switches off its own
 * box. It then hands a coroutine to the level, which holds this component only through a Ref and
 * tests that after a wait before using its fields. GameComplete picks the ending: the next message
 * and task, or the completion of the level.
 */
#include "game/tasks/LoadGoodsTrigger.h"

#include "engine/physics/Collider.h"
#include "game/play/Bodies.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLinks.h"
#include "game/play/PlayerManager.h"
#include "game/play/ToolsHandler.h"
#include "game/play/UIFader.h"
#include "game/tasks/TaskLinks.h"
#include "game/util/Ui.h"

namespace furrow::game {

namespace {
using level::currentTruck;
}  // namespace

void LoadGoodsTrigger::reflect(Reflector<LoadGoodsTrigger>& r) {
    r.field("GameComplete", &LoadGoodsTrigger::GameComplete)
        .field("playconfettiParticals", &LoadGoodsTrigger::playconfettiParticals)
        .field("trigger_Particles", &LoadGoodsTrigger::trigger_Particles)
        .field("loadingWaitCanvas", &LoadGoodsTrigger::loadingWaitCanvas)
        .field("itemToLoad", &LoadGoodsTrigger::itemToLoad)
        .field("cargoOnTrolley", &LoadGoodsTrigger::cargoOnTrolley);
    r.op("GameDone", &LoadGoodsTrigger::GameDone);
}

void LoadGoodsTrigger::onTriggerEnter(Collider& other) {
    if (other.object().tag() != "Tractor") return;
    if (!volumeEnabled(object())) return;  // fired already this step
    setDrag(currentTruck(), 5.0f);
    setActive(loadingWaitCanvas, true);
    setActive(trigger_Particles, false);
    setVolumeEnabled(object(), false);
    runOnLevel(itemLoadDelay(Ref<LoadGoodsTrigger>(this)));
}

Sequence LoadGoodsTrigger::itemLoadDelay(Ref<LoadGoodsTrigger> self) {
    co_await wait(kLoadingSeconds);
    UIFader::FadeScreen(UIFader::FADE::FadeOut, 1.0f);
    co_await wait(1.0f);
    // Requested before the test of self, so the screen is uncovered even if the trigger went away
    // during the six seconds (5 + 1) of waiting.
    UIFader::FadeScreen(UIFader::FADE::FadeIn, 1.0f);
    if (!self) co_return;
    setActive(self->loadingWaitCanvas, false);
    setActive(self->itemToLoad, false);
    setDrag(currentTruck(), 0.01f);
    // Cargo number 0 is valid, so only negative values skip this; a truck without a ToolsHandler
    // is passed over too.
    if (self->cargoOnTrolley >= 0)
        if (Object* truck = currentTruck())
            if (auto* tools = truck->getComponent<ToolsHandler>()) tools->ShowTrolleyCargo(self->cargoOnTrolley);
    if (!self->GameComplete) {
        showMessage(1);
        advanceTask();
        if (LevelController* c = levelController()) c->volumeDone(self->object());
        co_return;
    }
    co_await wait(1.0f);
    // The trigger may have gone during the last second. The level still completes then, only
    // without confetti.
    const bool confetti = self && self->playconfettiParticals;
    co_await completeAtVolume(Ref<Object>(currentTruck()), confetti);
}

void LoadGoodsTrigger::GameDone() {
    if (LevelController* c = levelController()) c->levelFail_CompleteStatusEvent(true);
}

}  // namespace furrow::game
