/*
 * Keeps one hub object in a function-local static and fills it on first request, from the data
 * asset or, failing that, from the member defaults. The setters turn stored or scene values into
 * hub state and leave it unchanged for a value that names no mode or no tool. The progress key is
 * the name held by the hub or, while that is empty, one derived from the mode; the reflection
 * check reports key names outside the known set.
 */
#include "game/state/Game_Controller.h"

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "game/state/DataAssets.h"
#include "game/state/PrefKeys.h"

namespace furrow::game {

std::unique_ptr<Game_Controller>& Game_Controller::instance() {
    static std::unique_ptr<Game_Controller> hub;
    return hub;
}

Game_Controller* Game_Controller::Instance() {
    auto& hub = instance();
    if (!hub) {
        hub = loadGameData<Game_Controller>(kAssetName);
        if (!hub) {
            logError("the game hub \"{}\" could not be loaded; starting from its built-in values", kAssetName);
            // The fallback hub is kept like a loaded one, so the failed load is neither retried
            // nor logged again on later calls.
            hub = std::make_unique<Game_Controller>();
        }
    }
    return hub.get();
}

void Game_Controller::unloadForTests() { instance().reset(); }

void Game_Controller::setModeFromNumber(int storedMode) {
    // Shifts from 1-based to 0-based: stored 1 becomes Mode_1 (0) and 4 becomes Mode_4 (3).
    if (storedMode >= 1 && storedMode <= 4) Mode = static_cast<ModeType>(storedMode - 1);
}

void Game_Controller::setToolFrom(ToolType tool) {
    if (tool != ToolType::None) toolNum = static_cast<int>(tool);
}

std::string Game_Controller::levelProgressKey() const {
    if (!totalUnlockedLevelsPref.empty()) return totalUnlockedLevelsPref;
    // The key function counts modes from 1, so Mode_2 (value 1) asks for mode 2 and gets
    // "TotalLevelsUnlockedMode2".
    return keys::TotalLevelsUnlockedMode(static_cast<int>(Mode) + 1).name;
}

void Game_Controller::reflect(Reflector<Game_Controller>& r) {
    r.field("initailCutScenPref", &Game_Controller::initailCutScenPref)
        .field("totalUnlockedLevelsPref", &Game_Controller::totalUnlockedLevelsPref)
        .field("levelNum", &Game_Controller::levelNum)
        .field("Mode", &Game_Controller::Mode)
        .field("toolNum", &Game_Controller::toolNum)
        .check([](const Game_Controller& hub, const Object*) -> std::optional<std::string> {
            if (auto p = keys::cutSceneFlagProblem("initailCutScenPref", hub.initailCutScenPref)) return p;
            if (hub.totalUnlockedLevelsPref.empty()) return std::nullopt;  // set by the first level panel shown
            return keys::levelProgressKeyProblem("totalUnlockedLevelsPref", hub.totalUnlockedLevelsPref);
        })
        .op("setModeFromNumber", &Game_Controller::setModeFromNumber);
}

}  // namespace furrow::game
