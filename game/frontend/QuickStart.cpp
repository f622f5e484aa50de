#include "game/frontend/QuickStart.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/script/Scenario.h"
#include "game/frontend/SoundManager.h"
#include "game/play/AutoplayBot.h"
#include "kits/vehicle/Autopilot.h"
#include "game/state/Game_Controller.h"
#include "game/state/PrefKeys.h"

namespace furrow::game {

void addAutopilotCommand(Scenario& scenario);

std::optional<std::string> chooseLevel(int mode, int level, int tractor) {
    if (mode < 1 || mode > kModes) return fmt::format("there is no mode {} (1 to {})", mode, kModes);
    if (level < 0) return fmt::format("there is no level {}", level);
    if (tractor < 0 || tractor >= kTractors) return fmt::format("there is no tractor {} (0 to {})", tractor, kTractors - 1);
    keys::CurrentMode.set(mode);
    keys::SelectedLevel.set(level);
    keys::currentSelectedPlayer.set(tractor);
    keys::UnlockedPlayer(tractor).set(1);
    if (Game_Controller* hub = Game_Controller::Instance()) {
        hub->setModeFromNumber(mode);
        hub->totalUnlockedLevelsPref = keys::TotalLevelsUnlockedMode(mode).name;
    }
    return std::nullopt;
}

std::optional<std::string> playLevel(Engine& engine, int mode, int level, int tractor) {
    if (auto error = chooseLevel(mode, level, tractor)) return error;
    engine.clock().setSpeed(1.0);
    if (!engine.scenes().load(kGameplayScene)) return "the gameplay scene is missing from the scene list";
    return std::nullopt;
}

void addScriptCommands(Scenario& scenario) {
    scenario.add("play", "play <mode> <level> <tractor>", [&scenario](const Scenario::Args& a) -> std::optional<std::string> {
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
        Autopilot* pilot = scenario.engine().findComponent<Autopilot>();
        if (!pilot) return "this scene has no autopilot";
        pilot->Engage(a[1] == "on");
        return std::nullopt;
    });
}

void TitleScreen::reflect(Reflector<TitleScreen>& r) {
    r.field("coins", &TitleScreen::coins);
    r.op("PlayLevel0", &TitleScreen::PlayLevel0);
}

void TitleScreen::onStart() {
    if (auto* s = SoundManager::Get()) s->playMainMenuSounds(1.0f);
    if (coins) coins->SetText(std::to_string(keys::TotalCoinsEarned.get()));
}

void AutoLoadScene::reflect(Reflector<AutoLoadScene>& r) {
    r.field("scene", &AutoLoadScene::scene).field("delay", &AutoLoadScene::delay);
}

void AutoLoadScene::onStart() { startSequence(Hop()); }

Sequence AutoLoadScene::Hop() {
    co_await waitReal(delay);
    engine().scenes().loadAsync(scene);
}

void TitleScreen::onUpdate() {
    // The back key (the phone's back button) on the title screen leaves the game.
    if (Input* in = Input::of(engine()); in && in->pressed("Back")) Platform::quit();
}

void TitleScreen::PlayLevel0() {
    if (auto* s = SoundManager::Get()) s->playButtonClickSound();
    playLevel(engine(), 1, 0, keys::currentSelectedPlayer.get());
}

}  // namespace furrow::game
