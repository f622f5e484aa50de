#pragma once
// The real game headless, started the way a player starts it (the splash on
// an empty store), with helpers to open a menu scene, give the game an ad
// manager and read what the screens show.
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/settings/SettingsStore.h"
#include "game/frontend/FPSCounter.h"
#include "game/frontend/MainMenu_Manager.h"
#include "tests/game/GameplayFixture.h"
#include "tests/game/TestAds.h"

namespace furrow::test {

class FrontEndTest : public GameplayTest {
public:
    void SetUp() override {
        game::MainMenu_Manager::backFromPlayerSelection = false;
        game::FPSCounter::showAtStart = false;
        Platform::setUrlOpener([](const std::string&) {});  // addresses are recorded, never opened
        GameplayTest::SetUp();
    }
    void TearDown() override {
        GameplayTest::TearDown();
        Platform::setUrlOpener(nullptr);
        Platform::clearQuit();
        Platform::setScreen({1280, 720});
    }

    // Loads a scene of the build list and runs its first frame.
    void open(const std::string& scene) { run("load " + scene + "\nframes 1"); }
    // An ad manager for the rest of the run (it is kept across scenes).
    TestAds& withAds() {
        Object& o = engine().createObject("Ads");
        return *o.addComponent<TestAds>();
    }
    SettingsStore& store() { return runtime->store(); }
    unsigned long long switches() { return engine().scenes().switches(); }
    std::string scene() { return engine().scenes().activeName(); }
    // A line containing `text` among the error lines logged since the last look.
    bool loggedError(const std::string& text) {
        for (const std::string& e : logs.errors())
            if (e.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace furrow::test
