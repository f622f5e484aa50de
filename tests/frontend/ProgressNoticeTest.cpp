// A run that keeps no progress says so on screen, and still shows what was
// saved: the player is never shown a new farm in place of their own, nor
// left to find out later that a purchase was not kept.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <variant>

#include "app/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/script/Scenario.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Graphics.h"
#include "game/state/Game_Controller.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempDir.h"

namespace furrow::test {
namespace {

class ProgressNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::Game_Controller::unloadForTests();
        SettingsStore saved(dir / "settings.db");  // a player who has been here before
        saved.setInt("consent", 1);
        saved.setInt("Consents", 1);
        saved.setInt("Profile", 0);
        saved.setInt("TotalCoinsEarned", 3200);
    }
    void TearDown() override {
        runtime.reset();
        game::Game_Controller::unloadForTests();
    }
    void startGame() {
        RuntimeOptions options;
        options.dataDir = dir.path().string();
        runtime = std::make_unique<Runtime>(options, out);
        ASSERT_TRUE(runtime->start());
        auto r = runtime->scenario().run("until 10 expect scene MainMenu\nframes 2", "test");
        ASSERT_TRUE(r.ok) << r.error;
    }
    bool noticeShown() {
        Object* layer = runtime->engine().find("/ProgressNotice/Layer");
        return layer && layer->activeInHierarchy();
    }
    std::string text(const std::string& path) {
        Object* o = runtime->engine().find(path);
        auto* t = o ? o->getComponent<ui::Text>() : nullptr;
        return t ? t->text : "(none)";
    }

    LogCapture logs;
    TempDir dir;
    std::ostringstream out;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(ProgressNoticeTest, AnotherCopyOnTheFolderShowsTheFarmAndTheNotice) {
    auto held = DataFolderLock::take(dir.path());
    ASSERT_TRUE(std::holds_alternative<DataFolderLock>(held));
    startGame();
    EXPECT_TRUE(noticeShown());
    EXPECT_EQ(text("/ProgressNotice/Layer/Safe/Strip/Why"), "Another copy of Furrow is running on this data folder");
    EXPECT_EQ(text("/MenuUI/Main/Safe/CoinsCounter/Value"), "3200") << "the saved coins, not a new player's";
}

TEST_F(ProgressNoticeTest, ARunThatKeepsItsProgressShowsNoNotice) {
    startGame();
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(text("/MenuUI/Main/Safe/CoinsCounter/Value"), "3200");
}

}  // namespace
}  // namespace furrow::test
