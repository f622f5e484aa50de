// Key names that come from scene data (a level panel's progress key, the
// hub's progress key and cut-scene flag) are checked against the game's key
// table when the data loads: a misspelt name fails the load, naming the file,
// the object and the field, instead of starting a new key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/EngineTypes.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"

using namespace furrow;
namespace fs = std::filesystem;

namespace {

// Writes small scene and data files into a temporary folder and runs a real SceneLoader over them
// to see which saved-key names it accepts. SetUp registers the engine and game types, then roots
// the loader in that folder, so a test calls write() and loads the same file by its name. Failures
// are judged by the error text, which must say where the bad name stands. The last test uses a
// second loader on the shipped assets instead.
class KeyNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerEngineTypes(FURROW_ASSET_DIR);
        game::registerGame();
        // The process id and the test's name keep the folders apart, so tests running at the same
        // time in separate processes cannot overwrite or remove one another's files.
        dir = fs::temp_directory_path() / ("furrow-keys-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // write() does not create folders: without data/ the stream would fail to open and the hub
        // file would silently be missing.
        fs::create_directories(dir / "data");
        loader = std::make_unique<SceneLoader>(engine, dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    // Members are destroyed in reverse order, so declaring the engine before the loader built on
    // it lets the loader go first.
    Engine engine;
    fs::path dir;
    std::unique_ptr<SceneLoader> loader;
};

TEST_F(KeyNamesTest, ALevelPanelNamesOneOfTheModesProgressKeys) {
    struct Case {
        const char* key;
        bool loads;
    } cases[] = {
        {"TotalLevelsUnlockedMode1", true}, {"TotalLevelsUnlockedMode3", true}, {"TotalLevelsUnlocked", true},
        {"TotalLevelsUnlockedMod1", false}, {"", false},                        {"SelectedLevel", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The key is pasted into the JSON text unescaped, so a case must not contain quotes or
        // backslashes.
        write("s.json", std::string(R"({ "objects": [ { "name": "Selection", "children": [ { "name": "Mode1Levels",
            "components": [ { "type": "LevelSelection", "UnlockedLevelsPref": ")") + c.key + R"(" } ] } ] } ] })");
        auto scene = engine.makeScene("S", 0);
        const auto err = loader->loadScene("s.json", *scene);
        if (c.loads) {
            EXPECT_FALSE(err) << *err;
            continue;
        }
        // Ends the test when the load went through, as the next check dereferences err.
        ASSERT_TRUE(err);
        EXPECT_NE(err->find("s.json: /Selection/Mode1Levels:LevelSelection: UnlockedLevelsPref \"" + std::string(c.key) + "\""),
                  std::string::npos)
            << *err;
    }
}

TEST_F(KeyNamesTest, TheHubNamesTheCutSceneFlagAndAProgressKey) {
    struct Case {
        const char* fields;
        const char* wrong;  // empty: the hub loads
    } cases[] = {
        {R"("initailCutScenPref": "InitialCutScenePlayed", "totalUnlockedLevelsPref": "")", ""},
        {R"("totalUnlockedLevelsPref": "TotalLevelsUnlockedMode2")", ""},
        {R"("initailCutScenPref": "InitialCutScenPlayed")", "initailCutScenPref \"InitialCutScenPlayed\""},
        {R"("totalUnlockedLevelsPref": "TotalLevelsUnlockedMode9")", "totalUnlockedLevelsPref \"TotalLevelsUnlockedMode9\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Every case overwrites the same file, so the loop counts on loadData reading it afresh
        // after an earlier success.
        write("data/Game_Controller.json", std::string(R"({ "type": "Game_Controller", "fields": { )") + c.fields + " } }");
        std::string error;
        const bool loaded = static_cast<bool>(loader->loadData("Game_Controller", &error));
        EXPECT_EQ(loaded, !*c.wrong) << error;
        if (*c.wrong) {
            EXPECT_NE(error.find("data/Game_Controller.json"), std::string::npos) << error;
            EXPECT_NE(error.find(c.wrong), std::string::npos) << error;
        }
    }
}

TEST_F(KeyNamesTest, TheShippedHubAndPanelsPass) {
    SceneLoader shipped(engine, FURROW_ASSET_DIR);
    std::string error;
    EXPECT_TRUE(shipped.loadData("Game_Controller", &error)) << error;
}

}  // namespace
