// The fourth mode on the real gameplay scene: the level-model controller's
// loading screen, cut scene and objective, its pause, result screens and
// progress, the goals counted from the farm's volumes, the volumes' own
// behaviour under this controller, and the switch that starts it.
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneLoader.h"
#include "game/play/AutoplayBot.h"
#include "game/play/LevelControllerSwitch.h"
#include "game/play/TimerScript.h"
#include "game/sound/SoundManager.h"
#include "game/state/LevelChoice.h"
#include "game/tasks/FarmTriggers.h"
#include "game/play/ForkLifter.h"
#include "game/tasks/GameplayScript_Handler.h"
#include "game/tasks/LevelGoal.h"
#include "game/tasks/LevelModel_Handler.h"
#include "game/tasks/RideTractorTrigger.h"
#include "kits/minimap/MinimapRoute.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

constexpr int kThreeBays = 0;  // any order, no cut scene
constexpr int kSlalom = 1;     // in order, an 8 s cut scene
constexpr int kCircuit = 2;    // in order, no cut scene
constexpr int kCropRun = 3;    // starts in the fork-lifter, a 6 s cut scene
// An index counted from 0, so it is one less than the 8 that levelCount() reports. Loops over the
// mode must include it.
constexpr int kLastLevel = 7;
// The root of this controller's own interface. Some controls stay under "/UI" in this mode too,
// such as the fork buttons, and the tests spell those paths out in full.
const std::string kUi = "/ModelGame/UI";

// Brings a level of the fourth mode to the stage a test needs. startModelLevel leaves the loading
// screen up, pastLoading waits it out, and closeObjective presses the dialog away. startPlaying
// runs all three in that order and skips a cut scene in between. The accessors look the controller
// up again at each call, so they follow a scene load, whereas a reference kept across one would
// point at the earlier scene's object.
class ModelLevelTest : public GameplayTest {
public:
    // This and the three accessors below dereference without a null check, so they may be used
    // only while a level of mode 4 is loaded.
    game::GameplayScript_Handler& controller() { return *game::GameplayScript_Handler::gsh; }
    game::LevelModel_Handler& model() { return *controller().returnLevelModelHandler(); }
    game::LevelGoal& goal() { return *controller().goal(); }
    game::TimerScript& timer() { return *controller().levelTimer(); }

    // Starts level `level` of mode 4 as the menus do; returns with the
    // loading screen up (the level's first frame has run).
    void startModelLevel(int level) {
        run("play 4 " + std::to_string(level) + " 0");
        // Waits for the level's own object instead of a fixed number of frames, so the caller can
        // go on to use that level at once.
        run("until 2 expect active " + levelPath(4, level) + " true");
    }
    // The wait is read from the controller, so a changed display time needs no change here. The
    // extra 0.05 s puts the tests just past the switch instead of on it.
    void pastLoading() { advance(controller().loadingScreenDisplayTime + 0.05); }
    void closeObjective() { run("click " + kUi + "/Screens/ObjectiveDialog/Window/GoButton"); }
    // The level is playing: past the loading screen (and its cut scene, skipped), the objective read.
    void startPlaying(int level) {
        startModelLevel(level);
        pastLoading();
        if (model().containsCutScene) {
            // The skip button comes up halfway through the cut scene: after 4 s of the slalom's 8,
            // after 3 s of the crop run's 6. Clicking any earlier would find no button.
            advance(model().cutSceneDuration * 0.5 + 0.05);
            run("click " + kUi + "/SkipButton");
        }
        // Both ways lead to an open objective, since skipping the cut scene opens it as well.
        // Until this click the clock's speed is 0 and nothing in the world would move.
        closeObjective();
    }
    // The tractor stands at `p` facing `yawDegrees`, and physics has seen it there.
    void putTractor(glm::vec3 p, float yawDegrees = 0.0f) {
        // The tractor is placed, not driven, so it touches no volume on the way. Physics runs 50
        // steps a second, so the 0.05 s that follow hold at least two steps in which a volume can
        // notice it.
        tractor().transform().setPositionAndRotation(p, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
        advance(0.05);
    }
    // The volume's position is looked up before the move, so the path must still exist. The
    // tractor arrives with a yaw of 0; where the heading matters, call putTractor with one.
    void driveInto(const std::string& path) { putTractor(where(path)); }
    // Takes a path below kUi without a leading slash.
    bool shown(const std::string& uiPath) { return active(kUi + "/" + uiPath); }
    Object* instantiate(const std::string& prefab, glm::vec3 at) {
        // The new object becomes a child of the running level, which must therefore be loaded. It
        // is moved to its place only after it has been made, and the short advance lets physics
        // meet it there.
        Object* o = engine().service<SceneLoader>()->instantiate(prefab, find(levelPath(4, controller().selectedLevel)));
        o->transform().setPosition(at);
        advance(0.05);
        return o;
    }
};

// ---------------------------------------------------------------- the switch

TEST_F(ModelLevelTest, TheSwitchStartsTheLevelModelControllerForModeFourOnly) {
    startModelLevel(kThreeBays);
    EXPECT_TRUE(active("/ModelGame"));
    EXPECT_FALSE(active("/Game")) << "exactly one controller runs";
    // The mode is asked of Game_Controller even though "/Game" is switched off, so this value has
    // to be right whichever controller runs.
    EXPECT_EQ(game::Game_Controller::Instance()->Mode, game::ModeType::Mode_4);
    EXPECT_EQ(game::levelController(), &controller());
    EXPECT_FALSE(game::levelController()->runsTaskChain());
    EXPECT_EQ(controller().levelCount(), 8);
    EXPECT_FALSE(active("/UI/HUD/PauseButton")) << "the first controller's own buttons stay off";
    EXPECT_FALSE(active("/UI/HUD/InstructionBar"));
    EXPECT_TRUE(active("/World")) << "the farm is shown";

    // Going back to mode 1 after mode 4 shows that the choice is made afresh with each load and
    // that nothing of the other controller stays on.
    startLevel(0);
    EXPECT_TRUE(active("/Game"));
    EXPECT_FALSE(active("/ModelGame"));
    EXPECT_EQ(game::Game_Controller::Instance()->Mode, game::ModeType::Mode_1);
    EXPECT_TRUE(game::levelController()->runsTaskChain());
}

// Reset looks the same in every mode, and never like restart: a player who
// learned its arrow onto the road in the fields finds it again in time trials.
TEST_F(ModelLevelTest, TheResetButtonShowsResetsOwnIconInEveryMode) {
    startModelLevel(kThreeBays);
    // The restart icon of the result screen is the counterexample: reset must differ from it under
    // both interface roots.
    const std::string restart = text(kUi + "/Screens/CompleteScreen/Window/RestartButton/Icon");
    for (const std::string& ui : {std::string("/UI"), kUi}) {
        SCOPED_TRACE(ui);
        // The first mode's icon is the reference, so this comparison does its work in the second
        // pass, for kUi.
        EXPECT_EQ(text(ui + "/HUD/ResetButton/Icon"), text("/UI/HUD/ResetButton/Icon"));
        EXPECT_NE(text(ui + "/HUD/ResetButton/Icon"), restart) << "reset is not restart";
        EXPECT_NE(find(ui + "/HUD/ResetButton/Road"), nullptr) << "the road the arrow leads onto";
    }
}

// Its key presses it here too: the button takes its half-second lock and the
// tractor is turned the way the route goes on.
TEST_F(ModelLevelTest, TheResetKeyPressesTheResetButton) {
    startPlaying(kThreeBays);
    const glm::vec3 p = tractor().transform().position();
    // Six metres aside and turned by 135 degrees, so that the tractor has a heading to correct
    // when reset is pressed.
    putTractor(p + glm::vec3(6.0f, 0.0f, 0.0f), 135.0f);
    run("key Backspace tap");
    // The lock lasts only half a second, so it has to be looked at straight after the tap, before
    // any time is advanced.
    EXPECT_FALSE(get<ui::Button>(kUi + "/HUD/ResetButton")->interactable) << "the key pressed reset";
    const auto heading = controller().routeHeading();
    ASSERT_TRUE(heading.has_value());
    // The dot product of two unit directions is the cosine of the angle between them; above 0.95
    // means within about 18 degrees of the route.
    EXPECT_GT(glm::dot(tractor().transform().forward(), *heading), 0.95f) << "facing the way on";
}

TEST_F(ModelLevelTest, AStoredModeTheMenusNeverWritePlaysTheFirstModeWithAnErrorLine) {
    game::keys::InitialCutScenePlayed.set(1);
    // The keys are written directly because this value must reach the switch unaltered. 9 lies
    // outside the modes 1 to 4 that the switch has entries for.
    game::keys::CurrentMode.set(9);
    game::keys::SelectedLevel.set(0);
    run("load 4\nframes 3");
    EXPECT_TRUE(active("/Game"));
    EXPECT_FALSE(active("/ModelGame"));
    EXPECT_TRUE(active("/Levels/Mode1/Level0")) << "mode 1's first level, not another mode's";
    EXPECT_EQ(game::Game_Controller::Instance()->Mode, game::ModeType::Mode_1);
    EXPECT_EQ(game::currentChoice().mode, 1);
    bool said = false;
    // The whole log is searched, since the line need not be the first error of a full scene load.
    for (const std::string& e : logs.errors()) said = said || e.find("stored mode 9") != std::string::npos;
    EXPECT_TRUE(said);
}

// A mode whose entry has no levels falls back to the first mode: the rule on
// a small scene of its own, with two stand-in controllers.
class StandInController : public game::LevelController {
public:
    void hideButtons() override {}
    void ShowControls() override {}
    void levelFail_CompleteStatusEvent(bool) override {}
    game::TimerScript* levelTimer() override { return nullptr; }
    int levelIndex() const override { return 0; }
    // One level for each child of the container, and 0 when no container was handed over.
    // "FirstLevels" with its single child gives 1, "NoLevels" gives 0.
    int levelCount() const override { return levels ? static_cast<int>(levels->childCount()) : 0; }
    // Keeps what the switch hands over, so that the test can tell which container the chosen
    // controller received.
    void useLevels(Object* container) override { levels = Ref<Object>(container); }
    Ref<Object> levels;
};

TEST_F(ModelLevelTest, AModeWithoutLevelsPlaysTheFirstModeWithAnErrorLine) {
    game::keys::CurrentMode.set(4);
    Object& first = engine().createObject("FirstLevels");
    engine().createObject("Level0", &first);
    Object& none = engine().createObject("NoLevels");
    Object& one = engine().createObject("One");
    Object& four = engine().createObject("Four");
    for (Object* c : {&one, &four}) {
        // Both controllers are off before they get their component, so whichever is on at the end
        // was switched on by the switch.
        c->setActive(false);
        c->addComponent<StandInController>();
    }
    Object& host = engine().createObject("Switch");
    // The switch makes its choice when its object becomes active. It has to stay off until the
    // modes are filled in, or it would choose from an empty list.
    host.setActive(false);
    auto* s = host.addComponent<game::LevelControllerSwitch>();
    // Mode n sits at index n - 1, so the four entries are modes 1 to 4. Mode 4 has a controller
    // but a container without children, which is the case under test; modes 2 and 3 are left
    // empty.
    s->modes = {{Ref<Object>(&one), Ref<Object>(&first), {}, {}}, {}, {}, {Ref<Object>(&four), Ref<Object>(&none), {}, {}}};
    // Read only to empty the log, so that the errors looked at below come from the activation
    // alone.
    logs.errors();
    host.setActive(true);
    EXPECT_TRUE(one.activeSelf());
    EXPECT_FALSE(four.activeSelf());
    EXPECT_EQ(one.getComponent<StandInController>()->levels.get(), &first) << "handed its levels";
    EXPECT_EQ(game::currentChoice().mode, 1);
    EXPECT_EQ(game::Game_Controller::Instance()->Mode, game::ModeType::Mode_1);
    const auto errors = logs.errors();
    // Stops the test here if nothing was logged, because front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("mode 4 has no levels"), std::string::npos) << errors.front();
}

// ---------------------------------------------------------------- loading, cut scene, objective

TEST_F(ModelLevelTest, TheLoadingScreenCoversTheStartThenTheObjectiveOpensOnce) {
    startModelLevel(kThreeBays);
    EXPECT_TRUE(shown("LoadingScreen"));
    // Titles count from 1 while the stored level counts from 0, so level 0 reads "Level 1".
    EXPECT_EQ(text(kUi + "/LoadingScreen/LevelTitle"), "Level 1: Three bays");
    EXPECT_FALSE(shown("Screens/ObjectiveDialog"));
    pastLoading();
    EXPECT_FALSE(shown("LoadingScreen"));
    ASSERT_TRUE(shown("Screens/ObjectiveDialog"));
    EXPECT_EQ(text(kUi + "/Screens/ObjectiveDialog/Window/Text"), model().primaryObjective);
    EXPECT_FALSE(shown("HUD/PauseButton")) << "the buttons wait for the objective to be read";
    EXPECT_FLOAT_EQ(engine().clock().speed(), 0.0f) << "the world waits while it is read";
    closeObjective();
    EXPECT_FLOAT_EQ(engine().clock().speed(), 1.0f);
    EXPECT_FALSE(shown("Screens/ObjectiveDialog"));
    EXPECT_TRUE(shown("HUD/PauseButton"));
    EXPECT_TRUE(shown("HUD/GoalBar"));
    // Asks for the dialog a second time, with the first one already closed. The controller has to
    // remember that it was shown, not just whether it is open.
    controller().ObjectiveDialoug();
    EXPECT_FALSE(shown("Screens/ObjectiveDialog")) << "at most once per level load";
}

TEST_F(ModelLevelTest, TheLoadingBarFillsBySixThousandthsAPhysicsStep) {
    startModelLevel(kThreeBays);
    auto* bar = get<ui::Slider>(kUi + "/LoadingScreen/Bar");
    // The bar may already have moved in the level's first frames, so the gain is measured from
    // here and not from 0.
    const float start = bar->value;
    advance(1.0);  // 50 physics steps
    // 50 steps of 0.006 make 0.3. The tolerance of 0.013 is worth about two steps, for where the
    // second happens to begin and end.
    EXPECT_NEAR(bar->value - start, 50 * 0.006f, 0.013f);
    // One more step would give 1.003, so this start shows the cap. The 0.1 s that follow are five
    // steps, enough to run over if nothing held the bar.
    bar->value = 0.997f;
    advance(0.1);
    EXPECT_FLOAT_EQ(bar->value, 1.0f) << "full, and no further";
    EXPECT_FALSE(controller().Isloading) << "full: the bar stops";
}

TEST_F(ModelLevelTest, AnEightSecondCutSceneShowsTheSkipButtonAtFourSeconds) {
    startModelLevel(kSlalom);
    // The waits below are worked out for 8 s, so a level with another duration stops the test here
    // instead of failing in a confusing place.
    ASSERT_FLOAT_EQ(model().cutSceneDuration, 8.0f);
    pastLoading();
    EXPECT_TRUE(active(levelPath(4, kSlalom) + "/FlyOver")) << "the cut scene plays";
    EXPECT_FALSE(shown("HUD/PauseButton"));
    // pastLoading ends 0.05 s into the cut scene, so this reaches 3.95 s, just before the half.
    // The next wait reaches 4.1 s, just after it, and the last one 8.15 s, past the end.
    advance(3.9);
    EXPECT_FALSE(shown("SkipButton"));
    advance(0.15);
    EXPECT_TRUE(shown("SkipButton"));
    advance(4.05);
    EXPECT_FALSE(shown("SkipButton")) << "gone with the cut scene";
    EXPECT_FALSE(active(levelPath(4, kSlalom) + "/FlyOver"));
    EXPECT_TRUE(shown("Screens/ObjectiveDialog")) << "not skipped: the objective follows the cut scene";
    EXPECT_TRUE(shown("HUD/PauseButton"));
}

TEST_F(ModelLevelTest, SkipButtonPressedAloneKeepsButtonsAndObjectiveHiddenAtTheCutSceneEnd) {
    startModelLevel(kSlalom);
    pastLoading();
    advance(4.1);
    // Calls the method by itself, not the button. The method only sets the flag; a click on the
    // button also ends the cut scene and brings up the objective, as the next test shows.
    controller().skipButtonPressed();
    EXPECT_TRUE(model().skipCutScene);
    EXPECT_TRUE(active(levelPath(4, kSlalom) + "/FlyOver")) << "the flag alone ends nothing";
    // Reaches 8.15 s, so the cut scene ends by its own time. That end reads the flag and leaves
    // the buttons and the objective alone, as a real click would already have shown them.
    advance(4.0);
    EXPECT_FALSE(active(levelPath(4, kSlalom) + "/FlyOver"));
    EXPECT_FALSE(shown("Screens/ObjectiveDialog"));
    EXPECT_FALSE(shown("HUD/PauseButton"));
}

TEST_F(ModelLevelTest, TheSkipButtonEndsTheCutSceneAndShowsButtonsAndObjectiveAtOnce) {
    startModelLevel(kSlalom);
    pastLoading();
    advance(4.1);
    run("click " + kUi + "/SkipButton");
    EXPECT_TRUE(model().skipCutScene);
    EXPECT_FALSE(active(levelPath(4, kSlalom) + "/FlyOver"));
    EXPECT_FALSE(shown("SkipButton"));
    EXPECT_TRUE(shown("Screens/ObjectiveDialog"));
    EXPECT_TRUE(shown("HUD/PauseButton"));
    closeObjective();
    // From about 4.15 s this runs to 9.15 s, beyond the 8 s at which the skipped cut scene would
    // have ended. An end still pending would open the dialog again in that time.
    advance(5.0);
    EXPECT_FALSE(shown("Screens/ObjectiveDialog")) << "the cut scene's own end does not open it a second time";
    EXPECT_EQ(controller().phase(), game::LevelPhase::Playing);
}

// ---------------------------------------------------------------- pause, timer, ends

TEST_F(ModelLevelTest, KeysSkipTheCutSceneAndCloseTheObjective) {
    startModelLevel(kSlalom);
    pastLoading();
    advance(4.1);
    run("key Enter tap");
    EXPECT_FALSE(active(levelPath(4, kSlalom) + "/FlyOver")) << "skipped";
    ASSERT_TRUE(shown("Screens/ObjectiveDialog"));
    // Two frames lie between the keys, so Space is a new press that meets the open dialog and not
    // the skip button.
    run("frames 2\nkey Space tap");
    EXPECT_FALSE(shown("Screens/ObjectiveDialog"));
    EXPECT_TRUE(shown("HUD/PauseButton"));
}

TEST_F(ModelLevelTest, TheBackKeyPausesAtAHundredthAndResumes) {
    startPlaying(kThreeBays);
    run("key Escape tap");
    EXPECT_TRUE(shown("Screens/PauseScreen"));
    // Pause slows the clock to 0.01 and does not stop it, unlike the objective, which sets 0.
    // World time still creeps on: 10 real seconds are a tenth of a second in the level.
    EXPECT_NEAR(engine().clock().speed(), 0.01, 1e-6);
    EXPECT_TRUE(controller().paused());
    run("key Escape tap");
    EXPECT_FALSE(shown("Screens/PauseScreen"));
    EXPECT_DOUBLE_EQ(engine().clock().speed(), 1.0);
    // The same round trip through the buttons. The speed must come back to exactly 1 each time, so
    // pausing again must not build on an earlier slowed value.
    run("click " + kUi + "/HUD/PauseButton\nclick " + kUi + "/Screens/PauseScreen/Window/ResumeButton");
    EXPECT_DOUBLE_EQ(engine().clock().speed(), 1.0);
}

// Come from the main menu, the run's one sound manager is the menu's (the
// gameplay scene's copy removed itself): the pause panel's song buttons still
// change the song, with nothing logged.
TEST_F(ModelLevelTest, ThePausePanelsSongButtonsWorkAfterTheMainMenu) {
    run("load MainMenu\nframes 1");
    game::SoundManager* sound = game::SoundManager::Get();
    ASSERT_NE(sound, nullptr);
    startPlaying(kThreeBays);
    // The same pointer as before the load: the menu's manager survived, and the buttons have to
    // reach that one.
    ASSERT_EQ(game::SoundManager::Get(), sound);
    sound->playGamePlaySongs(1.0f);
    logs.errors();
    const int track = sound->currentGPTrack;
    const std::string row = kUi + "/Screens/PauseScreen/Window/SongRow";
    run("click " + kUi + "/HUD/PauseButton");
    run("click " + row + "/NextSong");
    // There are three songs and the step wraps round: from track 2 the next is 0, and the button
    // back leads from 0 to 2 again.
    EXPECT_EQ(sound->currentGPTrack, (track + 1) % 3);
    run("click " + row + "/PrevSong");
    EXPECT_EQ(sound->currentGPTrack, track);
    EXPECT_TRUE(logs.errors().empty());
}

// The countdown runs from the level's first frame and stands still with the
// world while the objective is read.
TEST_F(ModelLevelTest, TheCountdownRunsFromTheLevelsStartAndRunningOutFailsTheLevel) {
    startModelLevel(kThreeBays);
    EXPECT_TRUE(active("/ModelGame/Timer"));
    EXPECT_TRUE(shown("HUD/TimeBar"));
    EXPECT_FALSE(timer().stopTimer);
    EXPECT_NEAR(timer().time, model().timeAloted, 0.1f);
    pastLoading();
    const float reading = timer().time;
    // The loading time counts against the player. The margin of 0.15 s covers the 0.05 s that
    // pastLoading adds and the level's first frames.
    EXPECT_NEAR(reading, model().timeAloted - controller().loadingScreenDisplayTime, 0.15f);
    // Real time is needed here, because the world's clock stands at 0 while the dialog is open.
    advanceReal(3.0);
    EXPECT_FLOAT_EQ(timer().time, reading) << "the objective is up";
    closeObjective();
    // With 0.6 s gone, 0.4 s would be left. The offer comes once the timer is down to half a
    // second, so it is up by then.
    timer().time = 1.0f;
    advance(0.6);
    EXPECT_TRUE(shown("Screens/RevivePanel")) << "out of time: the offer of more time";
    advance(5.1);
    EXPECT_EQ(controller().phase(), game::LevelPhase::Failed) << "the ring filled";
    EXPECT_FALSE(shown("Screens/FailedScreen")) << "the failed screen waits 2 s";
    advance(2.05);
    EXPECT_TRUE(shown("Screens/FailedScreen"));
    EXPECT_FALSE(shown("HUD/PauseButton"));
    EXPECT_NEAR(engine().clock().speed(), 0.01, 1e-6);
    run("click " + kUi + "/Screens/FailedScreen/Window/RestartButton");
    EXPECT_DOUBLE_EQ(engine().clock().speed(), 1.0) << "leaving gives the clock back";
}

TEST_F(ModelLevelTest, MoreTimeForAVideoCarriesOnFromTheBonus) {
    startPlaying(kThreeBays);
    timer().time = 0.6f;
    advance(0.2);
    ASSERT_TRUE(shown("Screens/RevivePanel"));
    // Called directly in place of a watched video, so the test depends on no advertisement.
    controller().VideoRewarded();
    EXPECT_FALSE(shown("Screens/RevivePanel"));
    // The timer started at 0.6 and stopped near 0.5 when the offer came up, so 0.5 + 30 = 30.5.
    // The bonus is added to the rest and does not replace it.
    EXPECT_NEAR(timer().time, 30.5f, 0.1f) << "the half second left, and 30 more";
    EXPECT_FALSE(timer().stopTimer);
    // The ring is emptied so that a later offer starts its wait from the beginning.
    EXPECT_FLOAT_EQ(get<ui::Image>(kUi + "/Screens/RevivePanel/Window/Ring/Spinner")->fillAmount, 0.0f);
}

TEST_F(ModelLevelTest, TheFirstEndOfALevelWins) {
    startPlaying(kThreeBays);
    controller().levelFail_CompleteStatusEvent(false);
    // Comes right after the loss, before any time has passed and while the failed screen is still
    // waiting. The first result has to be fixed at the call, not when a screen opens.
    controller().levelFail_CompleteStatusEvent(true);
    advance(2.1);
    EXPECT_TRUE(shown("Screens/FailedScreen"));
    EXPECT_FALSE(shown("Screens/CompleteScreen")) << "a goal met after the water does not turn the loss round";
}

// ---------------------------------------------------------------- progress and the coins

TEST_F(ModelLevelTest, CompletingRaisesTotalLevelsUnlockedOnlyFromTheHighestOpenLevel) {
    struct Case {
        int unlocked, played, after;
    } cases[] = {{0, 0, 1}, {3, 3, 4}, {3, 1, 3}, {kLastLevel, kLastLevel, kLastLevel}};
    // The cases in turn: level 0 opens level 1; level 3, the highest open, opens 4; replaying
    // level 1 with 3 open changes nothing; the last level has none after it to open.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unlocked " << c.unlocked << ", played " << c.played);
        game::keys::TotalLevelsUnlocked.set(c.unlocked);
        startPlaying(c.played);
        controller().levelFail_CompleteStatusEvent(true);
        advance(2.1);
        ASSERT_TRUE(shown("Screens/CompleteScreen"));
        EXPECT_EQ(game::keys::TotalLevelsUnlocked.get(), c.after);
        // The controller's own copy has to agree with the stored key, or the two would disagree
        // until the next load.
        EXPECT_EQ(controller().unlockedLevel, c.after);
    }
}

TEST_F(ModelLevelTest, TheRewardIsPaidAndTheCountUpStopsBelowTheBalance) {
    // An empty wallet has nothing to count, so the list is empty and does not even hold a 0.
    EXPECT_EQ(game::GameplayScript_Handler::countUpNumbers(0), std::vector<int>{});
    // 75 is a multiple of 25 and still appears once: the steps stop below the balance, which is
    // then added by itself.
    EXPECT_EQ(game::GameplayScript_Handler::countUpNumbers(75), (std::vector<int>{0, 25, 50, 75}));
    EXPECT_EQ(game::GameplayScript_Handler::countUpNumbers(160), (std::vector<int>{0, 25, 50, 75, 100, 125, 150, 160}))
        << "in 25s while below the balance, then the balance itself";

    startPlaying(kCircuit);
    // Read before the level is won, since the reward is paid during the wait that follows.
    const int before = wallet().getTotalEarnedCoins();
    controller().levelFail_CompleteStatusEvent(true);
    advance(2.1);
    const int reward = wallet().getRewardOfLevel(kCircuit);
    EXPECT_EQ(wallet().getTotalEarnedCoins(), before + reward);
    EXPECT_EQ(text(kUi + "/Screens/CompleteScreen/Window/Reward/Value"), "+" + std::to_string(reward));
    // Long enough for the count-up to finish, so the text compared below is its last number.
    advance(10.0);
    const int balance = before + reward;
    EXPECT_EQ(text(kUi + "/Screens/CompleteScreen/Window/Total/Value"), std::to_string(balance)) << "it ends on the wallet";
}

TEST_F(ModelLevelTest, NextGoesToTheFollowingLevelAndFromTheLastOneHome) {
    startPlaying(kThreeBays);
    controller().next();
    run("frames 2");
    // next() stores the following level before the scene loads again, and the new load takes its
    // level from that key.
    EXPECT_EQ(game::keys::SelectedLevel.get(), 1);
    EXPECT_TRUE(active(levelPath(4, 1))) << "the scene again, with the next level";

    startPlaying(kLastLevel);
    controller().next();
    EXPECT_EQ(game::keys::SelectedLevel.get(), kLastLevel) << "no wrap to level 0";
    run("until 5 expect scene 1");
}

// ---------------------------------------------------------------- the goal

TEST_F(ModelLevelTest, EachBayCountsOnceAndTheLastOneCompletesTheLevel) {
    startPlaying(kThreeBays);
    const std::string level = levelPath(4, kThreeBays);
    EXPECT_EQ(text(kUi + "/HUD/GoalBar/Count"), "0 / 3");
    auto* route = engine().findComponent<MinimapRoute>();
    // Checked first because two null pointers would compare equal in the next line and prove
    // nothing.
    ASSERT_NE(goal().heading(), nullptr);
    EXPECT_EQ(route->destination.get(), goal().heading()) << "the minimap leads to the goal's next target";

    driveInto(level + "/BaySouth");
    EXPECT_EQ(text(kUi + "/HUD/GoalBar/Count"), "1 / 3");
    EXPECT_FALSE(active(level + "/BaySouth")) << "a counted bay is done with";
    EXPECT_EQ(goal().openTargets().size(), 2u);
    // Only that the minimap has let go of the counted bay. Which bay comes next is left open, as
    // this level takes them in any order.
    EXPECT_NE(route->destination.get(), find(level + "/BaySouth"));

    driveInto(level + "/BayWest");
    driveInto(level + "/BayEast");
    EXPECT_TRUE(goal().met());
    EXPECT_EQ(controller().phase(), game::LevelPhase::Won);
    advance(2.1);
    EXPECT_TRUE(shown("Screens/CompleteScreen"));
}

TEST_F(ModelLevelTest, InOrderOnlyTheNextGateIsUp) {
    // Goes no further than the loading screen: the gates are set up and count from the level's
    // first frame, so no cut scene or dialog has to be passed.
    startModelLevel(kSlalom);
    const std::string level = levelPath(4, kSlalom);
    EXPECT_TRUE(active(level + "/Gate0"));
    EXPECT_FALSE(active(level + "/Gate1"));
    // Gate1 is switched off, yet its position can still be looked up. Standing there shows that a
    // gate which is not due takes no notice of the tractor.
    putTractor(where(level + "/Gate1"), 270.0f);
    EXPECT_EQ(goal().done(), 0) << "a gate not yet due counts nothing";
    putTractor(where(level + "/Gate0"), 270.0f);
    EXPECT_EQ(goal().done(), 1);
    EXPECT_FALSE(active(level + "/Gate0"));
    EXPECT_TRUE(active(level + "/Gate1"));
    EXPECT_EQ(goal().openTargets(), std::vector<Object*>{find(level + "/Gate1")});
}

// ---------------------------------------------------------------- the volumes under this controller

TEST_F(ModelLevelTest, AShopSpotSnapsTheTractorInAndReArmsAtItsDistance) {
    startPlaying(kThreeBays);
    Object* spot = instantiate("tasks/shop_spot", {-40.0f, 0.0f, 30.0f});
    auto* trigger = spot->getComponent<game::ShopTrigger>();
    // About 1.4 m from the middle and turned by 30 degrees, so a distance below 0.01 afterwards
    // can only come from the snap.
    putTractor(spot->transform().position() + glm::vec3(1.0f, 0.0f, 1.0f), 30.0f);
    EXPECT_LT(glm::distance(tractor().transform().position(), spot->transform().position()), 0.01f) << "snapped in";
    EXPECT_FALSE(active(spot->path() + "/Marker"));
    // With its collider off, the spot cannot catch the tractor again while it still stands inside.
    EXPECT_FALSE(spot->getComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(active("/UI/Screens/ShopPanel")) << "no shop in this mode";
    const float reArm = trigger->triggerReActivateDistance;
    // One position 0.1 short of the distance and one 0.01 beyond it, to hold the limit from both
    // sides. The tractor moves along x only, so the offset is the distance itself.
    putTractor(spot->transform().position() + glm::vec3(reArm - 0.1f, 0.0f, 0.0f));
    EXPECT_FALSE(spot->getComponent<BoxCollider>()->enabled());
    putTractor(spot->transform().position() + glm::vec3(reArm + 0.01f, 0.0f, 0.0f));
    EXPECT_TRUE(spot->getComponent<BoxCollider>()->enabled()) << "armed again at its distance";
    EXPECT_TRUE(active(spot->path() + "/Marker"));
}

TEST_F(ModelLevelTest, BoardingVolumesOnlyBrakeAndFadeAndNeverOfferTheRide) {
    startPlaying(kThreeBays);
    Object* bay = instantiate("tasks/crop_bay", {-40.0f, 0.0f, 40.0f});
    // Off the centre by about 0.7 m, so that a move to the volume's middle would exceed the 0.3
    // allowed below.
    const glm::vec3 at = bay->transform().position() + glm::vec3(0.5f, 0.0f, 0.5f);
    putTractor(at);
    EXPECT_FLOAT_EQ(body().drag, 5.0f);
    EXPECT_TRUE(cover().enabled()) << "the screen fades";
    // The brake lasts about a second: the drag goes from 5 back to 0.01, without which the tractor
    // would stay slow afterwards.
    advance(1.05);
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
    EXPECT_LT(glm::distance(tractor().transform().position(), at), 0.3f) << "not moved to a loading spot";
    advance(1.1);
    EXPECT_FALSE(bay->activeSelf()) << "the volume switches itself off";

    // A new volume is needed, because the first has switched itself off.
    Object* second = instantiate("tasks/crop_bay", {-60.0f, 0.0f, 40.0f});
    players().tpCharacter->setActive(true);
    players().tpCharacter->transform().setPosition(second->transform().position());
    advance(0.1);
    // Asks for the button's own switch, since a button under a hidden parent would look unoffered
    // even if it had been turned on.
    EXPECT_FALSE(find("/UI/HUD/Actions/RideButton")->activeSelf()) << "the farmer is never offered the ride";
}

TEST_F(ModelLevelTest, TheForkIgnoresCropsAndSettingOneDownPutsTheForkLifterAway) {
    startPlaying(kCropRun);
    Object& lifter = *find("/ForkLifter");
    auto& fork = *lifter.getComponent<game::ForkLifter>();
    ASSERT_TRUE(lifter.activeInHierarchy()) << "the level starts in the fork-lifter";
    EXPECT_TRUE(fork.carrying()) << "with the pallet on its tines";
    // The fork must be empty first, or its being full would explain why it takes no new crop. The
    // pallet is then put 1.78 m ahead, at the tines.
    fork.dropLoad();
    Object* pallet = instantiate("tasks/crop_pickup", lifter.transform().position() + lifter.transform().forward() * 1.78f);
    EXPECT_FALSE(fork.carrying()) << "a pick-up ignores the fork here";
    EXPECT_TRUE(pallet->activeSelf());
    EXPECT_TRUE(pallet->findChild("Crop")->activeSelf()) << "the crop stays";

    // The trolley takes the fork (raised over it) and the player goes back to the tractor where it stands.
    const glm::vec3 parked = tractor().transform().position();
    run("hold /UI/HUD/ForkControls/ForkUp down");
    advance(3.3);
    run("hold /UI/HUD/ForkControls/ForkUp up");
    Object* load = tractor().findChild("TrolleyLoad");
    // The middle of the trolley's load volume in the world: the collider's centre is local, so it
    // is turned with the object before its position is added.
    const glm::vec3 bed = load->transform().position() + load->transform().rotation() * load->getComponent<BoxCollider>()->center;
    const glm::quat turn = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));
    // A yaw of -90 degrees turns forward from +z to -x, so the tines' offset becomes (-1.78, 0,
    // 0). Subtracting it puts the fork-lifter 1.78 m to the +x side of the bed, facing it. The
    // last term cancels the bed's height, so the wheels stand at y = 0 while the raised fork is
    // over the bed.
    lifter.transform().setPositionAndRotation(bed - turn * glm::vec3(0, 0, 1.78f) + glm::vec3(0, -bed.y, 0), turn);
    advance(2.2);
    EXPECT_FALSE(lifter.activeInHierarchy()) << "the fork-lifter is put away";
    EXPECT_FALSE(active("/UI/HUD/ForkControls"));
    EXPECT_EQ(players().truckCam->target.get(), &tractor()) << "the camera follows the tractor again";
    EXPECT_EQ(players().miniMapPlayerIndicator->parent(), &tractor()) << "and so does the minimap marker";
    EXPECT_LT(glm::distance(tractor().transform().position(), parked), 0.3f) << "freed where it stands";
    EXPECT_FALSE(body().isKinematic);
    // The crop picked up earlier did not count; setting it down on the trolley does.
    EXPECT_EQ(goal().done(), 1) << "the goal counts the crop";
    EXPECT_FALSE(active("/UI/Screens/InstructionPanel")) << "no instruction, no task chain";
}

// ---------------------------------------------------------------- the bot

// Every level of the mode, and one of the first mode, played by the bot to
// the complete screen (in the sanitizer build too: the sweep skips it there).
TEST_F(ModelLevelTest, TheBotFinishesEveryLevelOfTheModeWithinItsLimit) {
    // Asked for before the first level loads, so that the scenes loaded in the loop have a bot.
    game::AutoplayBot::request(engine(), true);
    struct Level {
        int mode, level;
    };
    std::vector<Level> levels{{1, 0}};
    for (int l = 0; l <= kLastLevel; ++l) levels.push_back({4, l});
    for (const Level& l : levels) {
        SCOPED_TRACE(testing::Message() << "mode " << l.mode << " level " << l.level);
        run("play " + std::to_string(l.mode) + " " + std::to_string(l.level) + " 0");
        // Looked up again after each load, because a pointer from the previous level's scene would
        // no longer be valid.
        auto* bot = engine().findComponent<game::AutoplayBot>();
        ASSERT_NE(bot, nullptr);
        // Played in steps of a thirtieth of a second with a limit of 400, so a bot that gets stuck
        // ends the run with another outcome, and where() tells its place.
        EXPECT_EQ(game::AutoplayBot::playHeadless(engine(), 1.0 / 30.0, 400.0), game::AutoplayBot::Outcome::Won) << bot->where();
        // Only mode 4 has the controller that timer() dereferences, so the level of mode 1 must
        // not reach this check.
        if (l.mode == 4) {
            EXPECT_GT(timer().time, 0.0f) << "within the level's time";
        }
    }
}

}  // namespace
