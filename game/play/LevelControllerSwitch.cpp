/*
 * Picks the one controller that runs the scene and starts it. onCreate reads the stored choice,
 * lets playableMode replace a mode that cannot be played, settles the result for other readers and
 * only then activates the controller. entry is the shared test of whether a mode is playable.
 */
#include "game/play/LevelControllerSwitch.h"

#include "engine/platform/Log.h"
#include "game/play/LevelController.h"
#include "game/state/Game_Controller.h"
#include "game/state/LevelChoice.h"
#include "game/state/PrefKeys.h"
#include "game/util/Ui.h"

namespace furrow::game {

void ModeController::reflect(Reflector<ModeController>& r) {
    r.field("controller", &ModeController::controller)
        .field("levels", &ModeController::levels)
        .field("show", &ModeController::show)
        .field("hide", &ModeController::hide);
}

void LevelControllerSwitch::reflect(Reflector<LevelControllerSwitch>& r) { r.field("modes", &LevelControllerSwitch::modes); }

const ModeController* LevelControllerSwitch::entry(int mode) const {
    if (mode < 1 || mode > static_cast<int>(modes.size())) return nullptr;
    const ModeController& e = modes[static_cast<size_t>(mode - 1)];
    // A mode counts only if its object carries a LevelController and its container has at least
    // one level, so onCreate can use both without further checks.
    if (!e.controller || !e.controller->getComponent<LevelController>()) return nullptr;
    if (!e.levels || e.levels->childCount() == 0) return nullptr;
    return &e;
}

int LevelControllerSwitch::playableMode(int chosen) const {
    if (entry(chosen)) return chosen;
    logError("mode {} has no levels in this scene; playing mode 1 instead", chosen);
    // Mode 1 is returned untested; onCreate looks it up again and stops with an error if it has no
    // entry either.
    return 1;
}

void LevelControllerSwitch::onCreate() {
    LevelChoice choice = currentChoice();
    const int mode = playableMode(choice.mode);
    if (mode != choice.mode) {
        choice.mode = mode;
        // The level key belongs to the mode, so it has to change along with it.
        choice.levelKey = keys::TotalLevelsUnlockedMode(mode).name;
    }
    settleCurrentChoice(choice);
    Game_Controller::Instance()->Mode = choice.modeType();
    const ModeController* e = entry(mode);
    if (!e) {
        logError("the gameplay scene has no level controller for mode 1");
        return;
    }
    for (const auto& o : e->show) setActive(o, true);
    for (const auto& o : e->hide) setActive(o, false);
    // The levels are handed over before activation, so the controller already has them when it
    // wakes.
    e->controller->getComponent<LevelController>()->useLevels(e->levels.get());
    e->controller->setActive(true);
}

}  // namespace furrow::game
