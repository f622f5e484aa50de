// Every rewarded offer of the game, pressed as a player presses it, watched
// on the stand-in network to its end, and paid.
#include "engine/ui/UiSystem.h"
#include "game/play/LevelResults.h"
#include "game/play/TimerScript.h"
#include "game/tasks/GameplayScript_Handler.h"
#include "tests/ads/AdsFixture.h"

namespace furrow::test {

// The tests press real buttons by their path in the scene and then let watchAd play the video out,
// so each offer is followed from the tap to the saved value or the screen it changes.
class OffersTest : public AdsTest {
public:
    // The interstitial a result screen asks for, closed by the player.
    void closeInterstitialIfAny() {
        // Gives the ad up to 3 s to appear. A level end that brings none is fine and just costs
        // that time, while an ad left open would sit over the buttons the test presses next.
        for (int i = 0; i < 30 && !screen(); ++i) advanceReal(0.1);
        if (screen()) closeAd();
        advanceReal(0.2);
    }
    void endLevel(bool won) {
        // Reports the result directly instead of playing the level. A win is given 3.5 s before
        // the ad is looked for, a failure half a second.
        gm().results->levelFail_CompleteStatusEvent(won);
        advanceReal(won ? 3.5 : 0.5);
        closeInterstitialIfAny();
    }
};

TEST_F(OffersTest, FreeCoinsOnTheMainMenu) {
    run("click /MenuUI/Main/Safe/FreeCoinsButton\nclick /MenuUI/Panels/FreeCoinsPanel/Safe/Window/WatchButton");
    watchAd();
    EXPECT_EQ(wallet().getTotalEarnedCoins(), 200);
    EXPECT_FALSE(active("/MenuUI/Panels/FreeCoinsPanel"));
    // The counter on the menu must follow the wallet without the scene being opened again.
    EXPECT_EQ(text("/MenuUI/Main/Safe/CoinsCounter/Value"), "200");
}

TEST_F(OffersTest, ALockedModeOpensForAVideo) {
    open("2");
    run("click /SelectionUI/ModePanel/Safe/Cards/Card2\nframes 2\nclick /SelectionUI/ModePanel/Safe/UnlockOffer/UnlockButton");
    watchAd();
    run("expect pref UnlockedModeType_2 == 1");
    EXPECT_TRUE(active("/SelectionUI/ModePanel/Safe/SelectButton"));
}

TEST_F(OffersTest, TheFirstLockedLevelOpensForAVideo) {
    open("2");
    run("click /SelectionUI/ModePanel/Safe/Cards/Card1\nframes 2\nclick /SelectionUI/ModePanel/Safe/SelectButton");
    advanceReal(0.5);
    run("click /SelectionUI/Mode1Levels/Safe/List/Content/Level1/UnlockMark");
    watchAd();
    // Levels count from 0, so a saved value of 1 means that the second level is open.
    run("expect pref TotalLevelsUnlockedMode1 == 1");
}

TEST_F(OffersTest, ATractorOpensForAVideo) {
    open("3");
    // One step to the right of the first tractor is the one saved under number 1, as tractors
    // count from 0 too.
    run("click /StoreUI/Main/Safe/RightArrow\nframes 2\nclick /StoreUI/Main/Safe/UnlockByAdButton\nframes 2\n"
        "click /StoreUI/UnlockPanel/Safe/Window/WatchButton");
    watchAd();
    run("expect pref UnlockedPlayer1 == 1");
    EXPECT_TRUE(active("/StoreUI/Main/Safe/SelectButton"));
}

TEST_F(OffersTest, TheLevelRewardDoublesForAVideo) {
    // A balance to start from keeps the two figures on the screen apart: with none, the total
    // after doubling would equal the doubled reward, and a mix-up would go unseen.
    game::keys::TotalCoinsEarned.set(150);
    startLevel(0);
    endLevel(true);
    run("until 5 expect active /UI/Screens/CompleteScreen/Window/DoubleRewardButton true");
    // Both values are read before the video, because watching it changes them. The win has already
    // paid the reward once, so the video adds one more share and not two.
    const int reward = gm().results->levelRewardCoins;
    const int before = wallet().getTotalEarnedCoins();
    run("click /UI/Screens/CompleteScreen/Window/DoubleRewardButton");
    watchAd();
    EXPECT_EQ(gm().results->levelRewardCoins, 2 * reward);
    EXPECT_EQ(wallet().getTotalEarnedCoins(), before + reward);
    EXPECT_FALSE(active("/UI/Screens/CompleteScreen/Window/DoubleRewardButton"));
    // The figures on the screen count up over time, so they are read after they have settled.
    advanceReal(4.0);
    EXPECT_EQ(text("/UI/Screens/CompleteScreen/Window/Reward/Value"), std::to_string(2 * reward));
    EXPECT_EQ(text("/UI/Screens/CompleteScreen/Window/Total/Value"), std::to_string(before + reward))
        << "the screen's total counts up to the balance with the second payment";
}

TEST_F(OffersTest, TheCountdownDoublesTheRewardWhereNoInterstitialCame) {
    startLevel(0);
    endLevel(true);  // the first level played: its interstitial
    advance(3.0);
    EXPECT_FALSE(active(frame().tryingToDoublePanal)) << "one unasked-for ad per level end";

    // The next end comes within 90 s of that interstitial: none this time, the count-down instead.
    gm().restartGame();
    // The second end follows the interstitial by little more than half a minute, well inside the
    // 90 s.
    advanceReal(30.0);
    run("frames 3");
    gm().results->levelFail_CompleteStatusEvent(true);
    advanceReal(3.5);
    EXPECT_FALSE(screen());
    advance(3.0);
    ASSERT_TRUE(active(frame().tryingToDoublePanal));
    EXPECT_EQ(game::textOf(frame().tryingToDoubleText), "Trying to Double Your Reward...");
    run("click /Ads/AdsUI/TryingToDouble/Window/NoThanks");
    // Longer than the 6 s count-down, so one that had merely been hidden would have asked for its
    // ad by now.
    advance(7.0);
    EXPECT_FALSE(active(frame().tryingToDoublePanal));
    EXPECT_FALSE(screen()) << "turned down: no ad";

    // A third end, still within the 90 s at roughly 50 s after the interstitial. This also shows
    // that saying no the last time does not stop the next count-down.
    gm().restartGame();
    advanceReal(3.5);
    run("frames 3");
    gm().results->levelFail_CompleteStatusEvent(true);
    advanceReal(3.5);
    advance(3.0);
    // Read before the count-down ends, as the video it starts doubles this value.
    const int reward = gm().results->levelRewardCoins;
    // From 6 the counter drops to 5 at once, reaches 0 after 5 s and asks at 6 s. Together with
    // the 3 s before, this goes past that point.
    advance(6.1);
    watchAd();
    EXPECT_EQ(gm().results->levelRewardCoins, 2 * reward) << "left to run, the count-down paid the double";
}

TEST_F(OffersTest, AFailedLevelIsSkippedForAVideo) {
    startLevel(0);
    endLevel(false);
    run("until 5 expect active /UI/Screens/FailedScreen/Window/SkipButton true");
    run("click /UI/Screens/FailedScreen/Window/SkipButton");
    watchAd();
    advanceReal(3.5);
    // Skipping level 0 both opens level 1 and selects it, so the two saved values change together.
    run("frames 3\nexpect pref SelectedLevel == 1\nexpect pref TotalLevelsUnlockedMode1 == 1");
}

TEST_F(OffersTest, TheRevivePanelBuysBonusTimeForAVideo) {
    startLevel(2);
    closeInstruction();
    auto* timer = get<game::TimerScript>("/Game");
    // Nearly out of time, so the second that follows brings up the revive panel without the level
    // being played through.
    timer->time = 0.6f;
    advance(1.0);
    run("click /UI/Screens/RevivePanel/Window/ReviveButton");
    watchAd();
    EXPECT_FALSE(active("/UI/Screens/RevivePanel"));
    EXPECT_NEAR(timer->time, 30.5f, 0.3f);
    advanceReal(3.5);
    // Far beyond the 0.6 s that was left, so the level can still be running only on the bonus.
    advance(5.0);
    EXPECT_FALSE(gm().isOver());
}

TEST_F(OffersTest, TheFailedScreensReviveTakesTheLevelUpWhereItStopped) {
    startLevel(2);
    closeInstruction();
    auto* timer = get<game::TimerScript>("/Game");
    timer->time = 0.6f;
    // Nobody answers the revive panel this time; it has to run out before the failed screen offers
    // its own revive.
    advance(6.5);  // the ring fills: the level fails for time
    ASSERT_TRUE(gm().GameOver());
    closeInterstitialIfAny();
    // Taken before the revive, to tell taking the level up again from starting it over, which
    // would put the tractor back at its start.
    const glm::vec3 where = tractor().transform().position();
    run("until 5 expect active /UI/Screens/FailedScreen/Window/ReviveOffer/ReviveButton true");
    run("click /UI/Screens/FailedScreen/Window/ReviveOffer/ReviveButton");
    watchAd();
    advanceReal(3.5);
    EXPECT_FALSE(gm().isOver());
    EXPECT_FALSE(active("/UI/Screens/FailedScreen"));
    EXPECT_FLOAT_EQ(speed(), 1.0f);
    EXPECT_NEAR(timer->time, 30.4f, 1.0f);
    EXPECT_LT(glm::distance(tractor().transform().position(), where), 0.5f) << "the same place, the same level";
    EXPECT_TRUE(network().bannersOnScreen().empty()) << "the failed screen's banners went with it";
    // The ten seconds must pass without a second failure, so the revive has to undo the finished
    // state as well as add time.
    advance(10.0);
    EXPECT_FALSE(gm().isOver()) << "the countdown runs again";
}

// With the offers on screen, every button of the result screens still takes a tap at its centre.
TEST_F(OffersTest, TheResultScreensOffersSitClearOfTheirOtherButtons) {
    startLevel(2);
    closeInstruction();
    get<game::TimerScript>("/Game")->time = 0.6f;
    advance(6.5);
    closeInterstitialIfAny();
    auto checkWindow = [&](const std::string& window) {
        // The count makes sure that the offers are really among the buttons; with too few of them
        // the checks below would prove little.
        std::vector<ui::Button*> buttons = find(window)->getComponentsInChildren<ui::Button>();
        ASSERT_GE(buttons.size(), 4u) << window;
        for (ui::Button* b : buttons) {
            // The hit test returns the control that would take a tap at that point, so anything
            // lying over the button's centre shows up as a different control.
            EXPECT_EQ(ui::UiSystem::of(engine())->hitTest(b->screenRect().centre()).control, b) << b->object().path() << " is covered";
            // A button can take a tap at its centre and still have an edge under its neighbour, so
            // the rectangles are compared in pairs as well.
            for (ui::Button* other : buttons)
                if (other != b) EXPECT_TRUE(intersect(b->screenRect(), other->screenRect()).empty()) << b->object().path();
        }
    };
    checkWindow("/UI/Screens/FailedScreen/Window");
    // The failed screen is hidden first, or it would still be up when the complete screen's
    // buttons are tested. That screen is then opened directly, without another level being played.
    find("/UI/Screens/FailedScreen")->setActive(false);
    gm().results->levelCompleteDialoug();
    run("frames 2");
    checkWindow("/UI/Screens/CompleteScreen/Window");
}

TEST_F(OffersTest, TheFourthModeGivesMoreTimeForAVideo) {
    const std::string ui = "/ModelGame/UI";
    // Marks the cut scene as already played, so the level is reached without it.
    game::keys::InitialCutScenePlayed.set(1);
    run("play 4 0 0");
    run("until 2 expect active " + levelPath(4, 0) + " true");
    // Read after the level has become active, since the controller belongs to the game scene that
    // the play command opens.
    auto& controller = *game::GameplayScript_Handler::gsh;
    // The dialog's button is pressed just after the loading screen has had its full time, 0.05 s
    // being the margin.
    advance(controller.loadingScreenDisplayTime + 0.05);
    run("click " + ui + "/Screens/ObjectiveDialog/Window/GoButton");
    game::TimerScript& timer = *controller.levelTimer();
    timer.time = 0.6f;
    advance(0.2);
    run("click " + ui + "/Screens/RevivePanel/Window/ReviveButton");
    watchAd();
    EXPECT_FALSE(active(ui + "/Screens/RevivePanel"));
    EXPECT_NEAR(timer.time, 30.5f, 0.3f);
    advanceReal(3.5);
    advance(5.0);
    EXPECT_FALSE(controller.isOver()) << "the level goes on with the bonus";
}

TEST_F(OffersTest, AFailureThatIsNotForTimeOffersNoRevive) {
    // Level 0 is failed by a direct call with its time not run out, unlike the tests above that
    // let the timer reach its end.
    startLevel(0);
    endLevel(false);
    EXPECT_TRUE(active("/UI/Screens/FailedScreen"));
    EXPECT_FALSE(active("/UI/Screens/FailedScreen/Window/ReviveOffer"));
}

// No fill, no network, or a show that fails: the level's end and its
// buttons still work, and NEXT starts the next level.
struct NoAdCase {
    // The name becomes part of the test's name, so it must be unique and free of spaces and
    // dashes. The fault is the text that follows the ads command, such as fill 0, and cannot serve
    // as the name.
    const char* name;
    const char* fault;
    bool offline;
    // GoogleTest finds this function by the argument's type and prints the name in its messages
    // instead of the struct's bytes.
    friend void PrintTo(const NoAdCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture already derives from the GoogleTest base class, so just the parameter interface is
// added; TestWithParam would bring in that base a second time.
class NoAdTest : public OffersTest, public ::testing::WithParamInterface<NoAdCase> {};

TEST_P(NoAdTest, TheGameGoesOnWithoutAnAd) {
    run(std::string("ads ") + GetParam().fault);
    if (GetParam().offline) Platform::overrideNetwork(NetworkReachability::NotReachable);
    startLevel(0);
    gm().results->levelFail_CompleteStatusEvent(true);
    advanceReal(3.5);
    // The wait has to outlast the game's own time limit on a load, because in the case that never
    // answers nothing else takes the panel down.
    run("until 12 expect active /Ads/AdsUI/LoadingPanel false");
    advanceReal(3.5);
    EXPECT_FALSE(screen());
    EXPECT_FLOAT_EQ(speed(), 1.0f);
    run("click /UI/Screens/CompleteScreen/Window/DoubleRewardButton");
    advanceReal(0.2);  // the panel goes up a tenth of a second after the request
    run("until 12 expect active /Ads/AdsUI/LoadingPanel false");
    advanceReal(3.5);
    // Compared with the level's plain reward from the wallet, so a double paid without a video
    // would show.
    EXPECT_EQ(gm().results->levelRewardCoins, wallet().getRewardOfLevel(0)) << "no video, no double";
    EXPECT_FALSE(active(frame().tryingToDoublePanal)) << "no count-down right after the network failed";
    run("click /UI/Screens/CompleteScreen/Window/NextButton");
    advanceReal(3.5);
    run("frames 3\nuntil 3 expect active /Levels/Mode1/Level1 true");
}

// The network case leaves the ad network normal and takes the device offline instead; the other
// three keep the device online and set a fault in the ad network.
INSTANTIATE_TEST_SUITE_P(Faults, NoAdTest,
                         ::testing::Values(NoAdCase{"no_fill", "fill 0", false}, NoAdCase{"no_network", "normal", true},
                                           NoAdCase{"shows_fail", "fail-show", false}, NoAdCase{"never_answers", "hang", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace furrow::test
