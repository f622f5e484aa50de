/*
 * Checks a requested mode, level and tractor, stores them as the current choice and opens the
 * gameplay scene, either from a direct call or from a scenario command. Errors travel back as
 * optional text: an empty optional means success, and the first failed check ends the chain before
 * anything is written or loaded. The commands also switch the autoplay bot and the scene's
 * autopilot on or off.
 */
#include "game/frontend/QuickStart.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/script/Scenario.h"
#include "game/play/AutoplayBot.h"
#include "game/play/LevelCatalog.h"
#include "game/state/Game_Controller.h"
#include "game/state/PrefKeys.h"
#include "game/state/Prefs.h"
#include "game/state/Progress.h"
#include "game/state/SceneNumbers.h"
#include "kits/vehicle/Autopilot.h"

namespace furrow::game {

void addAutopilotCommand(Scenario& scenario);

std::optional<std::string> chooseLevel(int mode, int level, int tractor) {
    if (mode < 1 || mode > kModes) return fmt::format("there is no mode {} (1 to {})", mode, kModes);
    Engine* engine = Engine::current();
    // Without a running engine the count is 0, so the call ends in the "no levels yet" text. Modes
    // count from 1 but levels from 0: with 10 levels, 9 is the last one accepted.
    const int levels = engine ? LevelCatalog::count(*engine, mode) : 0;
    if (levels == 0) return fmt::format("mode {} has no levels yet", mode);
    if (level < 0 || level >= levels) return fmt::format("there is no level {} in mode {} (0 to {})", level, mode, levels - 1);
    if (tractor < 0 || tractor >= kTractors) return fmt::format("there is no tractor {} (0 to {})", tractor, kTractors - 1);
    // Only the vehicle store hands out tractors: a direct start cannot skip it.
    if (tractor != 0 && !progress::isTractorOwned(tractor))
        return fmt::format("tractor {} is not owned yet; buy it in the vehicle store first", tractor);
    // Opened only after every check has passed, so a refused choice leaves the stored one alone;
    // the three keys then change together.
    auto choice = Prefs::transaction();
    keys::CurrentMode.set(mode);
    keys::SelectedLevel.set(level);
    keys::currentSelectedPlayer.set(tractor);
    choice.commit();
    // The hub holds its own copy of the mode and the name of that mode's unlock key, so both must
    // follow the stored choice. With no hub only the store is written.
    if (Game_Controller* hub = Game_Controller::Instance()) {
        hub->setModeFromNumber(mode);
        hub->totalUnlockedLevelsPref = keys::TotalLevelsUnlockedMode(mode).name;
    }
    return std::nullopt;
}

std::optional<std::string> playLevel(Engine& engine, int mode, int level, int tractor) {
    // The choice has to be stored before the load is requested; a refused choice leaves the
    // current scene running.
    if (auto error = chooseLevel(mode, level, tractor)) return error;
    if (!engine.scenes().load(scenes::kGameplay)) return "the gameplay scene is missing from the scene list";
    return std::nullopt;
}

void addScriptCommands(Scenario& scenario) {
    scenario.add("play", "play <mode> <level> <tractor>", [&scenario](const Scenario::Args& a) -> std::optional<std::string> {
        // The command word itself is a[0], so three values make four arguments.
        if (a.size() < 4) return "usage: play <mode> <level> <tractor>";
        int v[3];
        for (int i = 0; i < 3; ++i) {
            try {
                v[i] = std::stoi(a[static_cast<size_t>(i) + 1]);
            } catch (...) {
                return fmt::format("\"{}\" is not a whole number", a[static_cast<size_t>(i) + 1]);
            }
        }
        if (auto error = playLevel(scenario.engine(), v[0], v[1], v[2])) return error;
        // The load takes effect at the end of a frame, so frames are run here before the scenario
        // goes on to its next command.
        scenario.engine().runFrames(2, scenario.frameTime);
        return std::nullopt;
    });
    addAutopilotCommand(scenario);
    scenario.add("autoplay", "autoplay on|off", [&scenario](const Scenario::Args& a) -> std::optional<std::string> {
        if (a.size() < 2 || (a[1] != "on" && a[1] != "off")) return "usage: autoplay on|off";
        AutoplayBot::request(scenario.engine(), a[1] == "on");
        return std::nullopt;
    });
}

void addAutopilotCommand(Scenario& scenario) {
    scenario.add("autopilot", "autopilot on|off", [&scenario](const Scenario::Args& a) -> std::optional<std::string> {
        if (a.size() < 2 || (a[1] != "on" && a[1] != "off")) return "usage: autopilot on|off";
        // Looked up each time the command runs, because the autopilot belongs to whichever scene
        // is loaded then.
        Autopilot* pilot = scenario.engine().findComponent<Autopilot>();
        if (!pilot) return "this scene has no autopilot";
        pilot->Engage(a[1] == "on");
        return std::nullopt;
    });
}

}  // namespace furrow::game
