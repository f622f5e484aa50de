/*
 * Sets a level up on its start, first the clock and then the player, and runs the opening cut
 * scene as a sequence. The cut scene ends either when its wait runs out or through the skip
 * handler; both paths clear its pictures before showing the buttons and the objective.
 */
#include "game/tasks/LevelModel_Handler.h"

#include "engine/platform/Log.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLinks.h"
#include "game/play/PlayerManager.h"
#include "game/play/TimerScript.h"
#include "game/play/ForkLifter.h"
#include "game/tasks/GameplayScript_Handler.h"
#include "game/util/Ui.h"

namespace furrow::game {

void LevelModel_Handler::reflect(Reflector<LevelModel_Handler>& r) {
    using L = LevelModel_Handler;
    r.field("title", &L::title)
        .field("primaryObjective", &L::primaryObjective)
        .field("containsCutScene", &L::containsCutScene)
        .field("skipCutScene", &L::skipCutScene)
        .field("cutSceneDuration", &L::cutSceneDuration)
        .field("cutScene", &L::cutScene)
        .field("timeAloted", &L::timeAloted)
        .field("timerScript", &L::timerScript)
        .field("isTimeOn", &L::isTimeOn)
        .field("truckPos", &L::truckPos)
        .field("forkLifterPos", &L::forkLifterPos)
        .field("forkLifterLoaded", &L::forkLifterLoaded);
    r.op("skipCutSceneHandler", &L::skipCutSceneHandler);
}

void LevelModel_Handler::describe(LevelInfo& info) const {
    info.title = title;
    // Without a limit timeLimit keeps whatever the caller put there.
    if (isTimeOn) info.timeLimit = timeAloted;
}

void LevelModel_Handler::onStart() {
    startTimer();
    placePlayer();
}

void LevelModel_Handler::startTimer() {
    GameplayScript_Handler* controller = GameplayScript_Handler::gsh.get();
    // A timer named by the level wins over the controller's. With neither, the level goes untimed,
    // but placePlayer() still runs.
    if (!timerScript && controller) timerScript = Ref<TimerScript>(controller->levelTimer());
    TimerScript* t = timerScript.get();
    if (!t) {
        logError("{}: no level timer to count its time", object().path());
        return;
    }
    t->time = timeAloted;
    if (controller) t->timerText = controller->timerText;
    t->object().setActive(isTimeOn);
    // Both stop flags are written for untimed levels too, so a timer left running by earlier use
    // is halted.
    t->stopTimer = !isTimeOn;
    t->stopSpinner = !isTimeOn;
    if (controller) setActive(controller->timeBar, isTimeOn);
}

void LevelModel_Handler::placePlayer() {
    PlayerManager* pm = level::players();
    if (!pm) return;
    if (!forkLifterPos) {
        pm->InitilizeVehicle(truckPos.get());
        pm->RideVehicle();
        return;
    }
    pm->InitilizeIdleVehicle(truckPos.get());
    pm->InitilizeForkLifter(forkLifterPos.get());
    // Read only after InitilizeForkLifter() has run; without a fork-lifter or its component the
    // start is simply unloaded.
    if (forkLifterLoaded && pm->forkLifter)
        if (auto* fork = pm->forkLifter->getComponent<ForkLifter>()) fork->takeLoad();
}

// The handle is kept so that a skip can stop the sequence and cutScenePlaying() can ask about it.
void LevelModel_Handler::playCutScene() { cutScene_ = startSequence(cutSceneCalled()); }

Sequence LevelModel_Handler::cutSceneCalled() {
    setActive(cutScene, true);
    co_await wait(cutSceneDuration);
    endCutScene();
    // After a skip the handler has already shown the buttons and the objective, so they are not
    // shown again here.
    if (skipCutScene) co_return;
    if (GameplayScript_Handler* c = GameplayScript_Handler::gsh.get()) {
        c->showButtons();
        c->ObjectiveDialoug();
    }
}

void LevelModel_Handler::skipCutSceneHandler() {
    skipCutScene = true;
    // Drops the pending wait: skipped at second 3 of 8, nothing more happens at second 8.
    cutScene_.stop();
    endCutScene();
    if (GameplayScript_Handler* c = GameplayScript_Handler::gsh.get()) {
        c->showButtons();
        c->ObjectiveDialoug();
    }
}

// The cut scene's pictures and the skip button go once it is over, however it ended.
void LevelModel_Handler::endCutScene() {
    setActive(cutScene, false);
    if (GameplayScript_Handler* c = GameplayScript_Handler::gsh.get()) setActive(c->skipCutScene, false);
}

}  // namespace furrow::game
