#pragma once
// A running engine with a real settings store in a fresh folder, the way the
// app sets them up, and a hub that loads again for every test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/settings/SettingsStore.h"
#include "game/state/GameData.h"
#include "game/state/Game_Controller.h"
#include "game/state/StateTypes.h"
#include "tests/platform/TempDir.h"

namespace furrow::test {

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::registerStateTypes();
        game::Game_Controller::unloadForTests();
        game::GameData::unloadForTests();
        startEngine();
    }
    void TearDown() override {
        engine.reset();
        game::Game_Controller::unloadForTests();
        Platform::setAssetFolder(FURROW_ASSET_DIR);
    }

    // Ends the run (engine and store) and starts a new one on the same store
    // file, as when the app is closed and opened again.
    void restartApp() {
        engine.reset();
        game::Game_Controller::unloadForTests();
        game::GameData::unloadForTests();
        startEngine();
    }

    SettingsStore& store() { return *engine->service<SettingsStore>(); }
    std::filesystem::path storeFile() const { return dir / "settings.db"; }

    TempDir dir;
    std::unique_ptr<Engine> engine;

private:
    void startEngine() {
        engine = std::make_unique<Engine>();
        engine->setService<SettingsStore>(std::make_shared<SettingsStore>(storeFile()));
        ASSERT_TRUE(store().isPersistent());
    }
};

}  // namespace furrow::test
