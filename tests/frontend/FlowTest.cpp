// A player's way through the menus, scripted as the demo plays it: from an
// empty store through consent, profile, main menu, mode, level and tractor
// to the first level, home again; then a second start.
#include "engine/platform/Platform.h"
#include "game/state/PrefKeys.h"
#include "tests/frontend/FrontEndFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

TEST_F(FrontEndTest, AFirstStartLeadsThroughEveryMenuToLevelZeroAndBackAndASecondStartStraightToTheMenu) {
    auto result = runtime->scenario().runFile((Platform::assetFolder() / "demo" / "menus.txt").string());
    ASSERT_TRUE(result.ok) << result.error << "\n" << out.str();
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_EQ(game::keys::consent.get(), 1);
    EXPECT_EQ(game::keys::Profile.get(), 0);
    EXPECT_EQ(game::keys::PlayerName.get(), "Sam");
    EXPECT_EQ(game::keys::currentSelectedPlayer.get(), 0);
    EXPECT_EQ(game::keys::SelectedLevel.get(), 0);
    EXPECT_EQ(game::keys::ComingFromGP.get(), 0) << "the menu has seen the return from the level";

    // The app is closed and opened again on the same phone.
    runtime.reset();
    game::Game_Controller::unloadForTests();
    RuntimeOptions options;
    options.dataDir = dir.path().string();
    runtime = std::make_unique<Runtime>(options, out);
    ASSERT_TRUE(runtime->start());
    const auto first = switches();
    run("frames 1");
    EXPECT_FALSE(active("/SplashUI/ConsentPanel"));
    run("until 4 expect scene MainMenu");
    EXPECT_EQ(switches(), first + 1) << "splash, then the main menu: no profile on the way";
}

}  // namespace
