// The game hub: loaded once per process from its data asset, construction
// values, the mode and tool rules, and the shared enumerations in scene data.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "game/state/Game_Controller.h"
#include "tests/platform/LogCapture.h"
#include "tests/state/StateFixture.h"

namespace furrow::test {
namespace {

using namespace furrow::game;

// Points the platform at an asset folder inside the test's own directory, so the hub loads
// whatever writeHub put there, or nothing. writeHub must come before the first Instance call,
// because the hub is read once.
class HubTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        std::filesystem::create_directories(assets / "data");
        Platform::setAssetFolder(assets);
    }
    // fields is a raw JSON object pasted in unescaped: "{}" gives {"type": "Game_Controller",
    // "fields": {}}, an asset that leaves the fields at their construction values.
    void writeHub(const std::string& fields, const std::string& type = "Game_Controller") {
        writeFile(assets / "data/Game_Controller.json", R"({"type": ")" + type + R"(", "fields": )" + fields + "}");
    }
    std::filesystem::path assets = dir / "assets";
};

TEST_F(HubTest, FirstCallLoadsTheAssetAndLaterCallsKeepIt) {
    writeHub(R"({"levelNum": 7, "Mode": "Mode_3", "toolNum": 2})");
    Game_Controller* hub = Game_Controller::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->levelNum, 7);
    EXPECT_EQ(hub->Mode, ModeType::Mode_3);
    EXPECT_EQ(hub->toolNum, 2);
    EXPECT_EQ(hub->initailCutScenPref, "InitialCutScenePlayed") << "fields the asset leaves out keep their construction values";

    // The 5 exists in memory alone, so a second load would lose it; the asset is also gone from
    // disk by the time Instance is called again.
    hub->toolNum = 5;
    writeHub(R"({"levelNum": 99})");
    std::filesystem::remove(assets / "data/Game_Controller.json");
    EXPECT_EQ(Game_Controller::Instance(), hub);
    EXPECT_EQ(Game_Controller::Instance()->toolNum, 5) << "not loaded again";
}

TEST_F(HubTest, ConstructionValues) {
    Game_Controller fresh;
    EXPECT_EQ(fresh.initailCutScenPref, "InitialCutScenePlayed");
    EXPECT_EQ(fresh.totalUnlockedLevelsPref, "");
    EXPECT_EQ(fresh.levelNum, 1);
    EXPECT_EQ(fresh.Mode, ModeType::Mode_1);
    EXPECT_EQ(fresh.toolNum, 0);
    EXPECT_FALSE(Game_Controller::backFromPlayerSelection);
}

TEST_F(HubTest, MissingOrWrongAssetStillGivesAWorkingHub) {
    LogCapture log;
    Game_Controller* missing = Game_Controller::Instance();
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->levelNum, 1);
    EXPECT_FALSE(log.errors().empty()) << "a packaging fault is reported";

    // Without the unload, Instance would hand back the hub from the first half and not look at the
    // new asset.
    Game_Controller::unloadForTests();
    writeHub(R"({"rewardPerVideo": 5})", "StorePrices");
    Game_Controller* wrong = Game_Controller::Instance();
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->Mode, ModeType::Mode_1);
    EXPECT_FALSE(log.errors().empty());
}

TEST_F(HubTest, ShippedHubAssetLoads) {
    // Replaces the temporary folder with the shipped assets, which has to happen before the first
    // Instance call.
    Platform::setAssetFolder(FURROW_ASSET_DIR);
    LogCapture log;
    Game_Controller* hub = Game_Controller::Instance();
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(hub->initailCutScenPref, "InitialCutScenePlayed");
    EXPECT_EQ(hub->levelNum, 1);
    EXPECT_EQ(hub->Mode, ModeType::Mode_1);
    EXPECT_EQ(hub->toolNum, 0);
}

TEST_F(HubTest, ModeFollowsTheStoredNumberAndIgnoresOthers) {
    writeHub("{}");
    Game_Controller* hub = Game_Controller::Instance();
    // Stored numbers run one ahead of the enum's own values: stored 4 means Mode_4, whose value is
    // 3.
    const std::pair<int, ModeType> valid[] = {
        {1, ModeType::Mode_1}, {2, ModeType::Mode_2}, {3, ModeType::Mode_3}, {4, ModeType::Mode_4}};
    for (const auto& [stored, mode] : valid) {
        hub->setModeFromNumber(stored);
        EXPECT_EQ(hub->Mode, mode) << stored;
    }
    // The loop above ended on 4, so Mode_4 is what an ignored number must leave behind; 0 and 5
    // lie just outside the accepted range of 1 to 4.
    for (int stored : {0, 5, -1, 40}) {
        hub->setModeFromNumber(stored);
        EXPECT_EQ(hub->Mode, ModeType::Mode_4) << stored << " leaves the mode unchanged";
    }
}

TEST_F(HubTest, ModeSurvivesSceneChangesButNotAnAppRestart) {
    writeHub("{}");
    Game_Controller::Instance()->setModeFromNumber(3);
    engine->switchScene(engine->makeScene("MainMenu", 1));
    engine->switchScene(engine->makeScene("Selection", 2));
    EXPECT_EQ(Game_Controller::Instance()->Mode, ModeType::Mode_3);

    // After the restart the hub is loaded again from the empty asset, so the mode set above gives
    // way to Mode_1.
    restartApp();
    EXPECT_EQ(Game_Controller::Instance()->Mode, ModeType::Mode_1);
}

TEST_F(HubTest, ToolAreaOfTypeNoneKeepsThePreviousTool) {
    writeHub("{}");
    Game_Controller* hub = Game_Controller::Instance();
    // None has the value 8, which must not reach toolNum; the 0 comes from construction.
    hub->setToolFrom(ToolType::None);
    EXPECT_EQ(hub->toolNum, 0) << "the Tractor slot when no tool area was active yet";
    hub->setToolFrom(ToolType::Seeds);
    EXPECT_EQ(hub->toolNum, 3);
    hub->setToolFrom(ToolType::None);
    EXPECT_EQ(hub->toolNum, 3);
    hub->setToolFrom(ToolType::DamagedVehicle);
    EXPECT_EQ(hub->toolNum, 7);
    // Tractor maps to 0, so this shows that a zero is taken as a real tool and not skipped like
    // None.
    hub->setToolFrom(ToolType::Tractor);
    EXPECT_EQ(hub->toolNum, 0);
}

TEST_F(HubTest, EnumsHaveTheirStoredNumbers) {
    // The numbers are pinned because data may hold them instead of names; inserting a member in
    // the middle of an enum would shift the later ones and change what such data means.
    EXPECT_EQ(static_cast<int>(ModeType::Mode_4), 3);
    EXPECT_EQ(static_cast<int>(ControlType::Vehicle_Control), 1);
    EXPECT_EQ(static_cast<int>(VehicleControl::Buttons), 1);
    EXPECT_EQ(static_cast<int>(TaskTriggerType::Drop_Passengers), 1);
    EXPECT_EQ(static_cast<int>(ToolType::waterTank), 6);
    EXPECT_EQ(static_cast<int>(ToolType::None), 8);
    EXPECT_EQ(static_cast<int>(ItemToLoad::MaizeSeeds), 6);
    EXPECT_EQ(static_cast<int>(ItemToLoad::none), 7);

    // Scene data may name a member or give its number.
    writeHub(R"({"Mode": 3})");
    // The 3 is read as the enum's own value, which is Mode_4, and not by the rule of
    // setModeFromNumber, where 3 gives Mode_3.
    EXPECT_EQ(Game_Controller::Instance()->Mode, ModeType::Mode_4);
    const FieldInfo* mode = typeInfoOf<Game_Controller>().findField("Mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(SceneLoader::fieldText(*mode->type, &Game_Controller::Instance()->Mode), "Mode_4");
    const std::pair<ToolType, const char*> tools[] = {{ToolType::Tractor, "Tractor"}, {ToolType::waterTank, "waterTank"},
                                                      {ToolType::DamagedVehicle, "DamagedVehicle"}, {ToolType::None, "None"}};
    for (const auto& [tool, name] : tools) {
        bool found = false;
        // Scans the name and number pairs; found turns true when the name is present with the same
        // number as the C++ enum.
        for (const auto& [n, v] : enumerators(typeid(ToolType)))
            if (n == name) found = (v == static_cast<int>(tool));
        EXPECT_TRUE(found) << name;
    }
    EXPECT_EQ(enumTypeName(typeid(ItemToLoad)), "ItemToLoad");
    EXPECT_EQ(enumerators(typeid(ItemToLoad)).size(), 8u);
    EXPECT_EQ(enumerators(typeid(ControlType)).front().first, "TP_Control");
    EXPECT_NE(TypeRegistry::global().find("Game_Controller"), nullptr);
    EXPECT_NE(TypeRegistry::global().find("StoreScriptHandler"), nullptr);
}

}  // namespace
}  // namespace furrow::test
