/*
 * Reads the stored mode, level and tractor, replaces values that are out of range, and caches the
 * result on the engine for the current scene. The cache is tagged with the scene manager's switch
 * count, so a changed count makes currentChoice() read the store again. settleCurrentChoice()
 * overwrites the cached entry under the present count, so code that needs the settled choice must
 * ask after it has run.
 */
#include "game/state/LevelChoice.h"

#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "game/state/Game_Controller.h"
#include "game/state/PrefKeys.h"

namespace furrow::game {

namespace {
int checked(const char* what, int value, int low, int high, int fallback) {
    if (value >= low && value <= high) return value;
    logError("stored {} {} is out of range ({} to {}); using {}", what, value, low, high, fallback);
    return fallback;
}
}  // namespace

LevelChoice LevelChoice::readStored() {
    LevelChoice c;
    // An absent mode reads as 1 here; the key's own default of 0 would fail the range test and log
    // an error.
    c.mode = checked("mode", keys::CurrentMode.get(1), 1, kModes, 1);
    // The upper bound is only coarse: whether the mode really has a level of this index is not
    // decided here.
    c.level = checked("level", keys::SelectedLevel.get(), 0, 1 << 20, 0);
    c.tractor = checked("tractor", keys::currentSelectedPlayer.get(), 0, kTractors - 1, 0);
    c.levelKey = Game_Controller::Instance()->levelProgressKey();
    return c;
}

namespace {
// Kept by each engine, so a new run (or a test's new engine) reads afresh.
struct ChoiceOfScene {
    unsigned long long scene = 0;
    std::optional<LevelChoice> choice;
};

ChoiceOfScene& choiceOf(Engine& e) {
    auto* cached = e.service<ChoiceOfScene>();
    return cached ? *cached : e.setService(std::make_shared<ChoiceOfScene>());
}
}  // namespace

const LevelChoice& currentChoice() {
    Engine* e = Engine::current();
    if (!e) {
        static LevelChoice none;
        // With no engine there is no scene to cache for, so each call reads afresh and overwrites
        // the object that earlier returned references point to.
        none = LevelChoice::readStored();
        return none;
    }
    ChoiceOfScene& cached = choiceOf(*e);
    const unsigned long long scene = e->scenes().switches();
    // The test for an empty choice covers first use: the tag starts at 0 and could equal a switch
    // count of 0.
    if (!cached.choice || cached.scene != scene) {
        cached.choice = LevelChoice::readStored();
        cached.scene = scene;
    }
    return *cached.choice;
}

void settleCurrentChoice(const LevelChoice& choice) {
    Engine* e = Engine::current();
    if (!e) return;
    ChoiceOfScene& cached = choiceOf(*e);
    cached.choice = choice;
    cached.scene = e->scenes().switches();
}

}  // namespace furrow::game
