#pragma once
// The real gameplay scene, run headless on simulated clocks: start a level
// the way the menus do, then press its buttons, move the tractor and read
// what the player would see.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/script/Scenario.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UiDriver.h"
#include "game/play/GamePlayManager.h"
#include "game/play/LevelLoading.h"
#include "game/play/LevelMeta.h"
#include "game/play/LevelPause.h"
#include "game/play/LevelResults.h"
#include "game/play/PlayerManager.h"
#include "game/play/SeedShop.h"
#include "game/play/UIFader.h"
#include "game/play/VehicleActions.h"
#include "game/state/Game_Controller.h"
#include "game/state/PrefKeys.h"
#include "game/state/StoreScriptHandler.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempDir.h"

namespace furrow::test {

class GameplayTest : public ::testing::Test {
public:
    void SetUp() override {
        game::Game_Controller::unloadForTests();
        RuntimeOptions options;
        options.dataDir = dir.path().string();
        configure(options);
        runtime = std::make_unique<Runtime>(options, out);
        ASSERT_TRUE(runtime->start());
    }
    void TearDown() override {
        runtime.reset();
        game::Game_Controller::unloadForTests();
    }

    // A fixture's own start options (an ad network, ...).
    virtual void configure(RuntimeOptions&) {}

    Engine& engine() { return runtime->engine(); }
    void run(const std::string& script) {
        auto r = runtime->scenario().run(script, "test");
        ASSERT_TRUE(r.ok) << r.error;
    }
    void advance(double s) { engine().advance(s); }
    void advanceReal(double s) { engine().advance(s, /*realTime=*/true); }
    Object* find(const std::string& path) { return engine().find(path); }
    bool active(const std::string& path) {
        Object* o = find(path);
        return o && o->activeInHierarchy();
    }
    template <class T>
    T* get(const std::string& path) {
        Object* o = find(path);
        return o ? o->getComponent<T>() : nullptr;
    }

    // Starts level `level` of mode 1; the opening cut scene counts as seen
    // unless `firstRun`. Returns once the level is active.
    void startLevel(int level, bool firstRun = false, int tractor = 0) {
        if (!firstRun) game::keys::InitialCutScenePlayed.set(1);
        run("play 1 " + std::to_string(level) + " " + std::to_string(tractor));
        if (!firstRun) run("until 2 expect active /Levels/Mode1/Level" + std::to_string(level) + " true");
    }
    // Starts level `level` of `mode` (the opening cut scene counts as seen).
    void startLevelIn(int mode, int level, int tractor = 0) {
        game::keys::InitialCutScenePlayed.set(1);
        run("play " + std::to_string(mode) + " " + std::to_string(level) + " " + std::to_string(tractor));
        run("until 2 expect active " + levelPath(mode, level) + " true");
    }
    static std::string levelPath(int mode, int level) {
        return "/Levels/Mode" + std::to_string(mode) + "/Level" + std::to_string(level);
    }
    game::LevelMeta& levelIn(int mode, int n) { return *get<game::LevelMeta>(levelPath(mode, n)); }
    void closeInstruction() { run("until 2 expect active /UI/Screens/InstructionPanel true\nclick /UI/Screens/InstructionPanel/Window/OkButton"); }

    game::GamePlayManager& gm() { return *game::GamePlayManager::Ins; }
    game::LevelMeta& level(int n) { return *get<game::LevelMeta>("/Levels/Mode1/Level" + std::to_string(n)); }
    game::PlayerManager& players() { return *game::Game_Controller::Instance()->ref_PlayerManager; }
    Object& tractor() { return *players().currentTruck; }
    Rigidbody& body() { return *tractor().getComponent<Rigidbody>(); }
    game::StoreScriptHandler& wallet() { return *game::StoreScriptHandler::storeScript; }
    ui::Image& cover() { return *get<ui::Image>("/UI/Fader"); }
    std::string text(const std::string& path) {
        auto* t = get<ui::Text>(path);
        return t ? t->text : "<no text at " + path + ">";
    }
    // Puts the tractor at a world position (its body follows) and lets physics see it.
    void driveTo(glm::vec3 p) {
        tractor().transform().setPosition(p);
        advance(0.05);
    }
    glm::vec3 where(const std::string& path) { return find(path)->transform().position(); }

    TempDir dir;
    LogCapture logs;
    std::ostringstream out;
    std::unique_ptr<Runtime> runtime;
};

}  // namespace furrow::test
