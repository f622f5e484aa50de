// The screens' and the level's analytics events as a player meets them: the
// names of every listener method, with the numbers read now or cached when
// the listener was shown; the menus reporting their screens through their
// relays; and the level reporting its start and its panels, still with its
// own number when the next level has already been chosen.
#include "game/analytics/FireBaseListener.h"
#include "game/play/GamePlayManager.h"
#include "tests/analytics/AnalyticsFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

using Names = std::vector<std::string>;

// The numbers are changed between showing the listener and calling it, so each expected name tells
// which pair it was built from: mode 2 and level 5 were cached, mode 3 and level 1 are what the
// keys hold at the call.
TEST_F(AnalyticsTest, EveryListenerMethodLogsItsNameWithTheNumbersNowOrCached) {
    start();
    untilStarted();
    game::keys::CurrentMode.set(2);
    game::keys::SelectedLevel.set(4);
    // The keys must be set before this line: the cached numbers are checked straight after
    // addComponent, with no frame run in between. The stored level counts from 0, so 4 is cached
    // as 5.
    auto* listener = engine().createObject("Listener").addComponent<game::FireBaseListener>();
    EXPECT_EQ(listener->cachedMode(), 2);
    EXPECT_EQ(listener->cachedLevel(), 5) << "the level as the player counts it";
    // The player has moved on since the listener was shown: "now" names see it, cached ones do not.
    game::keys::CurrentMode.set(3);
    // Both keys now differ from the cached pair, and level 0 reads as 1. A method that took its
    // numbers from the wrong place would therefore give a different name, such as
    // Mode_2_Level_5_Started where Mode_3_Level_1_Started is expected.
    game::keys::SelectedLevel.set(0);
    using L = game::FireBaseListener;
    // Names are compared character by character, so capitals and underscores count exactly as
    // written in the table. A new listener method needs its own row here, since nothing lists the
    // methods by itself.
    struct Case {
        void (L::*method)();
        const char* name;
    } cases[] = {
        {&L::MenuScreenOpen, "MainMenu_Screen_Opened"},
        {&L::MenuScreenClose, "MainMenu_Screen_Closed"},
        {&L::Exit_Panel_Opened, "MainMenu_Exit_Panel_Opened"},
        {&L::Exit_Panel_Closed, "MainMenu_Exit_Panel_Closed"},
        {&L::ModeSelectionOpen, "ModeSelection_Screen_Opened"},
        {&L::ModeSelectionClose, "ModeSelection_Screen_Closed"},
        {&L::LevelSelectionOpen, "Mode_3_LevelSelection_Screen_Opened"},
        {&L::LevelSelectionClose, "Mode_3_LevelSelection_Screen_Closed"},
        {&L::PlayerSelectionOpen, "Mode_2_PlayerSelection_Screen_Opened"},
        {&L::PlayerSelectionClose, "Mode_2_PLayerSelection_Screen_Closed"},
        {&L::GamePlay_Scene_Opened, "Mode_3_Level_1_Started"},
        {&L::Objective_Panel_Opened, "Mode_2_Level_5_Objective_Shown"},
        {&L::Objective_Panel_Closed, "Mode_2_Level_5_Objective_Closed"},
        {&L::Pause_Panel_Opened, "Mode_2_Level_5_Paused"},
        {&L::Pause_Panel_Closed, "Mode_2_Level_5_Paused_Closed"},
        {&L::LevelComplete_Panel_Opened, "Mode_2_Level_5_Complete"},
        {&L::LevelComplete_Panel_Closed, "Mode_2_Level_5_Complete_Panel_Close"},
        {&L::LevelFailed_Panel_Opened, "Mode_2_Level_5_Failed"},
        {&L::LevelFailed_Panel_Closed, "Mode_2_Level_5_Fail_Panel_Close"},
        {&L::Interstitial_AD_Requested, "Mode_3Level_1_Interstitial_AD_Requested"},
        {&L::Interstitial_AD_Loaded, "Mode_3_Level_1_closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counting afresh for each row makes the comparison cover just this call: a method that
        // logged nothing, or two events, fails as surely as one with a wrong name.
        const size_t before = kept().size();
        (listener->*c.method)();
        EXPECT_EQ(keptSince(before), Names{c.name});
    }
    // This method stays out of the table because a row there expects exactly one event, while here
    // the count must not move.
    const size_t before = kept().size();
    listener->GamePlay_Scene_Closed();
    EXPECT_EQ(kept().size(), before) << "the scene's closing is not an event";
}

// SelectedLevel is left unset here. Both the name built at the call and the one built from the
// cached number must still count from 1.
TEST_F(AnalyticsTest, WithNoStoredLevelTheLevelNumberIsOne) {
    start();
    untilStarted();
    game::keys::CurrentMode.set(1);
    auto* listener = engine().createObject("Listener").addComponent<game::FireBaseListener>();
    listener->GamePlay_Scene_Opened();
    listener->Pause_Panel_Opened();
    // One event is already kept once the start is over, so index 1 is the first that belongs to
    // the test.
    EXPECT_EQ(keptSince(1), (Names{"Mode_1_Level_1_Started", "Mode_1_Level_1_Paused"}));
}

TEST_F(AnalyticsTest, TheMenusReportTheirScreensAsThePlayerGoesThrough) {
    start();
    untilStarted();
    run("pref set int Profile 0\nload MainMenu\nframes 2");
    // The dialog is opened and closed by direct calls, which gives the exit panel's pair of events
    // while the main menu is still the open screen.
    run("call /Menu MainMenu_Manager.OpenExitDialouge\ncall /Menu MainMenu_Manager.QuitNobtn");
    run("click /MenuUI/Main/Safe/PlayButton\nuntil 5 expect scene Selection\nframes 1");
    // Choosing the second card opens that mode's level panel in the same scene, so its opening is
    // reported before the mode selection's closing.
    run("click /SelectionUI/ModePanel/Safe/Cards/Card2\nadvance 0.3");
    // An assertion rather than an expectation, because the clicks that follow need this panel.
    ASSERT_TRUE(active("/SelectionUI/Mode2Levels"));
    run("click /SelectionUI/Mode2Levels/Safe/List/Content/Level0\nuntil 5 expect scene Store\nframes 1");
    run("click /StoreUI/Main/Safe/BackButton\nuntil 5 expect scene Selection\nframes 1");
    // The whole sequence is compared, so a missing, doubled or reordered event fails. The last
    // level panel has no closing event, as the test ends with it open.
    EXPECT_EQ(keptSince(1), (Names{
                                "MainMenu_Screen_Opened",
                                "MainMenu_Exit_Panel_Opened",
                                "MainMenu_Exit_Panel_Closed",
                                "MainMenu_Screen_Closed",
                                "ModeSelection_Screen_Opened",
                                "Mode_2_LevelSelection_Screen_Opened",
                                "ModeSelection_Screen_Closed",
                                "Mode_2_LevelSelection_Screen_Closed",
                                "Mode_2_PlayerSelection_Screen_Opened",
                                "Mode_2_PLayerSelection_Screen_Closed",
                                // back in the selection, the stored mode's level panel opens again
                                "ModeSelection_Screen_Opened",
                                "Mode_2_LevelSelection_Screen_Opened",
                                "ModeSelection_Screen_Closed",
                            }));
    EXPECT_TRUE(logs.errors().empty());
}

// Objects and the play command count levels from 0 while events count from 1: level index 1 is
// /Levels/Mode1/Level1 in the scene and Level_2 in the names.
TEST_F(AnalyticsTest, TheLevelReportsItsStartAndPanelsUnderItsOwnNumber) {
    start();
    untilStarted();
    game::keys::InitialCutScenePlayed.set(1);
    run("play 1 1 0\nuntil 3 expect active /Levels/Mode1/Level1 true");
    run("call /Game GamePlayManager.pauseGameDialoug\nframes 1\ncall /Game GamePlayManager.resumeGameplay\nframes 1");
    // True ends the level as complete, false as failed. The screen is not expected at once, so the
    // script waits for it before the events are read.
    game::GamePlayManager::Ins->levelFail_CompleteStatusEvent(true);
    run("until 6 expect active /UI/Screens/CompleteScreen true");
    EXPECT_EQ(keptSince(1), (Names{"Mode_1_Level_2_Started", "Mode_1_Level_2_Paused", "Mode_1_Level_2_Paused_Closed",
                                   "Mode_1_Level_2_Complete"}));
    const size_t before = kept().size();
    run("click /UI/Screens/CompleteScreen/Window/NextButton");
    untilNextScene();
    run("until 3 expect active /Levels/Mode1/Level2 true");
    // Next moves the choice to index 2 before the old panel reports its closing. That panel keeps
    // its cached 2, while the listener of the new scene starts with 3.
    EXPECT_EQ(keptSince(before), (Names{"Mode_1_Level_2_Complete_Panel_Close", "Mode_1_Level_3_Started"}))
        << "the closing panel still names the level it closed on";
}

TEST_F(AnalyticsTest, AFailedLevelReportsItsFailureAndItsRestart) {
    start();
    untilStarted();
    game::keys::InitialCutScenePlayed.set(1);
    run("play 1 0 0\nuntil 3 expect active /Levels/Mode1/Level0 true");
    game::GamePlayManager::Ins->levelFail_CompleteStatusEvent(false);
    run("until 3 expect active /UI/Screens/FailedScreen true");
    // Taken before the click, this splits the list into what the first attempt logged and what the
    // restart adds.
    const size_t before = kept().size();
    run("click /UI/Screens/FailedScreen/Window/RestartButton");
    untilNextScene();
    run("until 3 expect active /Levels/Mode1/Level0 true");
    // One copy supplies both iterators below, so they are sure to belong to the same container.
    const Names all = kept();
    // The range runs from index 1 up to the count before the click, which leaves out the event
    // kept at start and those of the restart.
    EXPECT_EQ(Names(all.begin() + 1, all.begin() + static_cast<long>(before)), (Names{"Mode_1_Level_1_Started", "Mode_1_Level_1_Failed"}));
    // A restart keeps the level index at 0, so the closing panel and the new start both carry
    // level 1.
    EXPECT_EQ(keptSince(before), (Names{"Mode_1_Level_1_Fail_Panel_Close", "Mode_1_Level_1_Started"}));
}

}  // namespace

namespace {

// The fourth mode's levels run under their own controller and screens; they report alike.
TEST_F(AnalyticsTest, AFourthModeLevelReportsItsStartAndPanelsToo) {
    start();
    untilStarted();
    run("play 4 0 0\nuntil 3 expect active /Levels/Mode4/Level0 true");
    run("until 4 expect active /ModelGame/UI/Screens/ObjectiveDialog true");
    run("click /ModelGame/UI/Screens/ObjectiveDialog/Window/GoButton\nframes 2");
    // The first Escape pauses and the second resumes. The frames between them let the pause be
    // seen before it is undone.
    run("key Escape tap\nframes 2\nkey Escape tap\nframes 2");
    // Index 0 again becomes level 1, and the objective's pair must come before the pause's.
    EXPECT_EQ(keptSince(1), (Names{"Mode_4_Level_1_Started", "Mode_4_Level_1_Objective_Shown", "Mode_4_Level_1_Objective_Closed",
                                   "Mode_4_Level_1_Paused", "Mode_4_Level_1_Paused_Closed"}));
    EXPECT_TRUE(logs.errors().empty());
}

}  // namespace
