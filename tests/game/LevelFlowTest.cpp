// The level's flow on the real gameplay scene: the opening cut scene, pause
// and restart, boarding, tool areas, mud, water, the finish and the results.
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "game/play/TimerScript.h"
#include "game/play/ToolsHandler.h"
#include "game/state/Progress.h"
#include "game/tasks/FarmTriggers.h"
#include "game/tasks/ToolPickAndDrop.h"
#include "kits/tween/TweenAnimation.h"
#include "kits/vehicle/FollowCamera.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

// Plays levels of the gameplay scene and checks what the player would see and what is saved,
// mostly by looking just before and just after a moment something is due. A test starts a level,
// moves the tractor with driveTo or calls the game's own methods, then lets time pass. advance()
// runs on the game clock, while advanceReal() counts real time, which matters once a pause or
// result screen has slowed the game clock to 0.01. Waits within a test add up, so inserting or
// changing one shifts every later check.
TEST_F(GameplayTest, OpeningCutSceneOnlyOnTheFirstRun) {
    startLevel(0, /*firstRun=*/true);
    const double t0 = engine().clock().time();
    ASSERT_TRUE(active("/OpeningCutScene"));
    EXPECT_FALSE(active("/UI/HUD/DriveControls")) << "driving controls hidden during the cut scene";
    // Each wait is the mark minus the time already gone since t0, so frame rounding in one step is
    // not carried into the next. With about 30.9 s gone, the following call advances some 0.15 s.
    engine().advance(30.9 - (engine().clock().time() - t0));
    EXPECT_FALSE(active("/Levels/Mode1/Level0"));
    engine().advance(31.05 - (engine().clock().time() - t0));
    EXPECT_TRUE(active("/Levels/Mode1/Level0")) << "the level starts at 31 s";
    EXPECT_NE(find("/OpeningCutScene"), nullptr) << "the cut scene stays until 31.3 s";
    EXPECT_TRUE(game::keys::InitialCutScenePlayed.present());
    engine().advance(31.35 - (engine().clock().time() - t0));
    EXPECT_EQ(find("/OpeningCutScene"), nullptr);

    // The next level load goes straight into the level.
    run("play 1 0 0\nframes 2");
    EXPECT_TRUE(active("/Levels/Mode1/Level0"));
    EXPECT_EQ(find("/OpeningCutScene"), nullptr);
}

// The skip comes about 4 s in, far ahead of the 31 s at which the level would start by itself.
TEST_F(GameplayTest, TheFlyOverSaysItCanBeSkippedAndATapSkipsIt) {
    startLevel(0, /*firstRun=*/true);
    run("frames 2");
    EXPECT_TRUE(active("/OpeningCutScene/Letterbox/SkipHint"));
    EXPECT_EQ(text("/OpeningCutScene/Letterbox/SkipHint"), "TAP TO SKIP  ▶▶");
    advance(4);
    run("click /OpeningCutScene/Letterbox/SkipArea");
    run("frames 2");
    EXPECT_TRUE(active("/Levels/Mode1/Level0")) << "the level starts at once";
    EXPECT_EQ(find("/OpeningCutScene"), nullptr);
    // Skipping has to leave the same saved flag as watching to the end, or the cut scene would
    // play again at the next load.
    EXPECT_TRUE(game::progress::initialCutScenePlayed());
    EXPECT_EQ(gm().phase(), game::LevelPhase::Playing);
}

TEST_F(GameplayTest, PauseSlowsTheWorldAndRestartWaitsForRealTime) {
    startLevel(0);
    EXPECT_FLOAT_EQ(get<ui::Slider>("/UI/Screens/PauseScreen/Window/SoundRow/Slider")->value, 1.0f) << "no stored volume";
    gm().pause->pauseGameDialoug();
    EXPECT_NEAR(engine().clock().speed(), 0.01, 1e-6);
    EXPECT_TRUE(active("/UI/Screens/PauseScreen"));
    gm().pause->resumeGameplay();
    EXPECT_DOUBLE_EQ(engine().clock().speed(), 1.0);
    EXPECT_FALSE(active("/UI/Screens/PauseScreen"));

    gm().pause->pauseGameDialoug();
    // Holds on to the current manager: the Ref turns false when that object is destroyed with its
    // scene, which is how the reload is noticed below.
    Ref<game::GamePlayManager> before = game::GamePlayManager::Ins;
    run("click /UI/Screens/PauseScreen/Window/RestartButton");
    EXPECT_DOUBLE_EQ(engine().clock().speed(), 1.0);
    EXPECT_TRUE(active("/UI/LoadingPanel"));
    engine().clock().setBaseSpeed(0.01);  // still slowed: the reload counts real time
    // At speed 0.01 the 3.1 real seconds waited here move the game clock by only about 0.03 s, so
    // a delay counted in game time would still be far from over at the last check.
    advanceReal(2.9);
    EXPECT_TRUE(before) << "not reloaded before 3 s";
    advanceReal(0.2);
    EXPECT_FALSE(before) << "the scene was reloaded";
    EXPECT_EQ(engine().scenes().activeIndex(), 4);
}

// The switch from farmer to tractor happens under a full cover: one second to darken, the swap,
// then about a second to clear.
TEST_F(GameplayTest, BoardingHidesTheSwitchBehindTheFader) {
    startLevel(0);
    closeInstruction();
    gm().actions->RideTractor();
    EXPECT_FALSE(active("/UI/HUD/Actions/RideButton"));
    advance(0.5);
    EXPECT_TRUE(cover().enabled());
    // Halfway through the one-second darkening the alpha is about 0.5; the tolerance allows for a
    // few frames either way.
    EXPECT_NEAR(cover().colour.a, 0.5f, 0.06f);
    EXPECT_EQ(game::keys::currentPlayerType.get(), 0) << "still on foot while the screen darkens";
    // 0.5 + 0.52 = 1.02 s, just past full dark, when the player type, the farmer, the checkpoint
    // and the minimap target should all have changed together.
    advance(0.52);
    EXPECT_EQ(game::keys::currentPlayerType.get(), 1) << "at the wheel when the fade-in starts";
    EXPECT_FALSE(active("/Farmer"));
    EXPECT_EQ(level(0).checkPointnum, 1);
    EXPECT_TRUE(active("/Levels/Mode1/Level0/Task1/PloughPad")) << "the next task's triggers";
    EXPECT_EQ(gm()._minimapRoutes->destination.get(), find("/Levels/Mode1/Level0/Task1/PloughPad"));
    EXPECT_FALSE(body().isKinematic);
    advance(1.1);
    EXPECT_FALSE(cover().enabled()) << "faded back in and hidden";
}

TEST_F(GameplayTest, ToolAreaParksTheTractorThenAttachAndReleaseTheTool) {
    startLevel(1);  // starts at the wheel; task 0 is the seed drill pad
    closeInstruction();
    const glm::vec3 pad = where("/Levels/Mode1/Level1/Task0/SeedPad");
    EXPECT_EQ(game::Game_Controller::Instance()->toolNum, 3) << "the pad announced its tool";
    // Stops 2 units short of the pad's centre, so ending within 0.05 of it shows that the tool
    // area itself moved the tractor into place.
    driveTo(pad + glm::vec3(-2, 0, 0));
    EXPECT_FLOAT_EQ(body().drag, 5.0f);
    advance(1.0);
    EXPECT_TRUE(body().isKinematic);
    EXPECT_NEAR(glm::distance(tractor().transform().position(), pad), 0.0f, 0.05f) << "parked at the handling point";
    EXPECT_TRUE(active("/Levels/Mode1/Level1/Task0/SeedPad/ToolCamera"));
    EXPECT_FALSE(active("/UI/HUD/DriveControls")) << "no pedals while parked";
    EXPECT_FALSE(active("/UI/HUD/Actions/AttachButton"));
    // 1.0 + 1.75 = 2.75 s after arriving, just past the 2.7 s at which the button is due.
    advance(1.75);
    EXPECT_TRUE(active("/UI/HUD/Actions/AttachButton")) << "offered at 2.7 s";
    EXPECT_FALSE(active("/Levels/Mode1/Level1/Task0/SeedPad"));

    auto* tools = tractor().getComponent<game::ToolsHandler>();
    // A tool is put on first so that the two halves of the change can be told apart: the old one
    // leaves at the press, the new one appears a second later.
    tools->EnableTractorTool(2);  // some earlier tool on the tractor
    run("click /UI/HUD/Actions/AttachButton");
    EXPECT_FALSE(active("/Tractors/Tractor0/Tools/Tool2")) << "the previous tool goes at the press";
    // Checked at 0.98 s and again at 1.03 s, either side of the one-second wait.
    advance(0.98);
    EXPECT_FALSE(active("/Tractors/Tractor0/Tools/Tool3"));
    advance(0.05);
    EXPECT_TRUE(active("/Tractors/Tractor0/Tools/Tool3")) << "the new tool after 1 s";
    run("frames 1");
    EXPECT_TRUE(active("/UI/HUD/DriveControls")) << "the pedals are back once the tractor is free";
    EXPECT_EQ(level(1).checkPointnum, 1);
    EXPECT_FALSE(body().isKinematic);
    run("frames 2");
    EXPECT_EQ(text("/UI/HUD/InstructionBar/Text"), level(1).levelTasks[1].dialogues) << "message 1 is task 1's text";
    advance(1.0);
    EXPECT_TRUE(cover().enabled()) << "the 2 s fade-in is still under way";
    advance(1.1);
    EXPECT_FALSE(cover().enabled());

    // Past the seed shop, the sowing pad offers the release button; releasing has no wait.
    closeInstruction();
    // Moves the checkpoint from 1 to 2 by hand, passing over the shop task so that the sowing
    // pad's task is current.
    level(1).UpdateLevelCheckpoint();
    driveTo(where("/Levels/Mode1/Level1/Task2/SowPad"));
    advance(2.8);
    ASSERT_TRUE(active("/UI/HUD/Actions/ReleaseButton"));
    run("click /UI/HUD/Actions/ReleaseButton");
    EXPECT_FALSE(active("/Tractors/Tractor0/Tools/Tool3"));
    EXPECT_EQ(level(1).checkPointnum, 3);
    run("frames 2");
    EXPECT_EQ(text("/UI/HUD/InstructionBar/Text"), level(1).levelTasks[3].dialogues) << "message 3 is task 3's text";
}

TEST_F(GameplayTest, ToolCameraPresets) {
    startLevel(1);
    auto* tools = tractor().getComponent<game::ToolsHandler>();
    auto* cam = players().truckCam.get();
    // Tractor 0's resting camera is its prefab's; the tools that need a longer view have their own.
    const float restDistance = tools->defaultCamDistance, restHeight = tools->defaultCamHeight;
    struct Case {
        int tool;
        float distance, height;
    } cases[] = {{0, restDistance, restHeight}, {1, restDistance, restHeight}, {2, restDistance, restHeight},
                 {3, restDistance, restHeight}, {5, restDistance, restHeight}, {4, 12, 3.5f}, {6, 12, 3}, {7, 14.5f, 4.3f}};
    EXPECT_FLOAT_EQ(cam->distance, restDistance) << "tractor 0's resting camera";
    for (const Case& c : cases) {
        // Putting the tools away must also restore the camera. After tool 4 has set 12 and 3.5,
        // the two checks below fail if that view is left in place when tool 6 comes up.
        tools->DisableAllTools();
        EXPECT_FLOAT_EQ(cam->distance, restDistance);
        EXPECT_FLOAT_EQ(cam->height, restHeight);
        tools->EnableTractorTool(c.tool);
        EXPECT_FLOAT_EQ(cam->distance, c.distance) << "tool " << c.tool;
        EXPECT_FLOAT_EQ(cam->height, c.height) << "tool " << c.tool;
        EXPECT_TRUE(tools->tractorTools[static_cast<size_t>(c.tool)]->activeSelf());
    }
}

// Mud is a passing effect that ends on leaving the patch, whereas the pond ends the level at once
// and shows the failed screen after a delay.
TEST_F(GameplayTest, MudDragsAndWaterFailsTheLevel) {
    startLevel(1);
    closeInstruction();
    driveTo(where("/World/MudPatch"));
    EXPECT_FLOAT_EQ(body().drag, 0.2f);
    EXPECT_TRUE(active("/Tractors/Tractor0/MudSplash"));
    // 30 units to the side is clear of the patch, where the drag drops back to the 0.01 of free
    // driving and the splash stops.
    driveTo(where("/World/MudPatch") + glm::vec3(30, 0, 0));
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
    EXPECT_FALSE(active("/Tractors/Tractor0/MudSplash"));

    driveTo(where("/World/Pond"));
    EXPECT_TRUE(gm().GameOver());
    EXPECT_FALSE(players().truckCam->target) << "the camera stops following";
    EXPECT_FLOAT_EQ(body().mass, 500000.0f);
    advance(2.9);
    EXPECT_FALSE(active("/UI/Screens/FailedScreen"));
    // 2.9 + 0.25 = 3.15 s, just past the 3 s delay. The failed screen then slows the game clock as
    // the pause does, so any further wait here would need advanceReal().
    advance(0.25);
    EXPECT_TRUE(active("/UI/Screens/FailedScreen")) << "failed 3 s later";
    EXPECT_NEAR(engine().clock().speed(), 0.01, 1e-6);
}

TEST_F(GameplayTest, FinishWithAndWithoutConfetti) {
    struct Case {
        int level;
        int task;
        const char* finish;
        bool confetti;
        double completion;
    } cases[] = {{0, 2, "/Levels/Mode1/Level0/Task2/Finish", true, 5.0}, {1, 3, "/Levels/Mode1/Level1/Task3/Finish", false, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finish);
        // The finish belongs to the level's last task, so the earlier ones are passed first: level
        // 0 goes from checkpoint 0 to 2, level 1 from 0 to 3.
        startLevel(c.level);
        while (level(c.level).checkPointnum < c.task) level(c.level).UpdateLevelCheckpoint();
        // Level 0 starts on foot and passing its tasks by hand does not board the tractor; level 1
        // starts at the wheel.
        if (c.level == 0) players().RideVehicle();
        driveTo(where(c.finish));
        EXPECT_FLOAT_EQ(body().drag, 5.0f);
        advance(0.9);
        EXPECT_FALSE(gm().GameCompleted());
        advance(0.1);
        EXPECT_TRUE(gm().GameCompleted()) << "raised before the result sequence";
        EXPECT_TRUE(body().isKinematic);
        // The confetti is found by position, as the tractor's first child, so reordering the
        // tractor's children breaks this check.
        EXPECT_EQ(tractor().children().front()->activeSelf(), c.confetti);
        // One second has already been spent above. With confetti that leaves 5.0 - 1.0 + 0.12 =
        // 4.12 s, without it 0.12 s, the 0.12 being a margin past the due moment.
        advance(c.completion - 1.0 + 0.12);
        EXPECT_TRUE(active("/UI/Screens/VictoryBanner"));
        advanceReal(3.1);
        EXPECT_TRUE(active("/UI/Screens/CompleteScreen"));
        EXPECT_FALSE(active("/UI/Screens/VictoryBanner"));
    }
}

// The waits before the result sequence, counted on the game clock from the
// moment the tractor reaches the volume: neither early nor late.
TEST_F(GameplayTest, TheFinishCelebratesForFourSecondsBeforeTheResults) {
    startLevel(0);
    while (level(0).checkPointnum < 2) level(0).UpdateLevelCheckpoint();
    players().RideVehicle();
    driveTo(where("/Levels/Mode1/Level0/Task2/Finish"));
    // One second until the level counts as completed plus four of confetti puts the banner at 5 s,
    // between the checks at 4.95 and 5.15 s.
    advance(4.95);
    EXPECT_TRUE(gm().GameCompleted());
    EXPECT_FALSE(active("/UI/Screens/VictoryBanner"));
    advance(0.2);
    EXPECT_TRUE(active("/UI/Screens/VictoryBanner"));
}

TEST_F(GameplayTest, ALevelEndingToolAreaShowsItsConfettiForThreeSeconds) {
    startLevel(1);
    closeInstruction();
    auto* area = get<game::ToolPickAndDrop>("/Levels/Mode1/Level1/Task0/SeedPad");
    ASSERT_NE(area, nullptr);
    Object& confetti = engine().createObject("Confetti");
    // Hidden beforehand, so finding it active later proves that the tool area turned it on.
    confetti.setActive(false);
    // Turns an ordinary tool pad into one that ends the level late, with the test's own object as
    // confetti. This is set before driving there, as the area acts on the tractor's arrival.
    area->endLevel = true;
    area->isLateGameOver = true;
    area->confettiParticles = Ref<Object>(&confetti);
    driveTo(where("/Levels/Mode1/Level1/Task0/SeedPad") + glm::vec3(-2, 0, 0));
    advance(4.6);
    EXPECT_FALSE(confetti.activeSelf());
    advance(0.15);
    EXPECT_TRUE(confetti.activeSelf()) << "2.7 s parking, then 2 s";
    // The confetti is due at 4.7 s and lasts three seconds, so the banner is due at about 7.7 s:
    // still hidden at 4.75 + 2.95 = 7.70, shown by 7.85.
    advance(2.95);
    EXPECT_FALSE(active("/UI/Screens/VictoryBanner"));
    advance(0.15);
    EXPECT_TRUE(active("/UI/Screens/VictoryBanner"));
}

// Progress moves up only when the highest unlocked level is completed. Replaying level 0 with 2
// unlocked leaves 2, completing level 6 with 6 unlocked gives 7, and level 7, the mode's last,
// stays at 7.
TEST_F(GameplayTest, CompletingUnlocksTheNextLevelOfTheMode) {
    struct Case {
        int selected, unlocked, expected;
    } cases[] = {{0, 0, 1}, {1, 1, 2}, {0, 2, 2}, {6, 6, 7}, {7, 7, 7}};
    for (const Case& c : cases) {
        game::keys::TotalLevelsUnlockedMode(1).set(c.unlocked);
        startLevel(c.selected);
        gm().results->levelCompleteDialoug();
        EXPECT_EQ(game::keys::TotalLevelsUnlockedMode(1).get(), c.expected)
            << "level " << c.selected << " with " << c.unlocked << " unlocked";
        EXPECT_EQ(game::keys::TotalLevelsUnlockedMode(2).get(), 0) << "other modes keep their own progress";
    }
}

TEST_F(GameplayTest, RewardCountsUpInStepsOf25AndIsPaidInFull) {
    startLevel(0);
    // 130 is not a multiple of 25, which separates the two amounts: the label counts 0, 25, 50 and
    // so on, ending at 125, while the wallet receives all 130.
    wallet().rewardPerLevels[0] = 130;
    const int before = wallet().getTotalEarnedCoins();
    gm().results->levelCompleteDialoug();
    // Paid as soon as the dialog opens, before the count has run, so leaving the screen early
    // loses no coins.
    EXPECT_EQ(wallet().getTotalEarnedCoins(), before + 130);
    std::vector<std::string> shown;
    for (int i = 0; i < 400; ++i) {
        engine().runFrames(1);
        const std::string t = text("/UI/Screens/CompleteScreen/Window/Reward/Value");
        // Keeps a text only when it differs from the last one, turning 400 frames into the short
        // list of values shown.
        if (shown.empty() || shown.back() != t) shown.push_back(t);
    }
    const std::vector<std::string> expected{"0", "25", "50", "75", "100", "125"};
    ASSERT_GE(shown.size(), expected.size());
    // Compares the last six values, so whatever the label held before the count began is ignored.
    // The size check above keeps end() - 6 inside the vector.
    EXPECT_EQ(std::vector<std::string>(shown.end() - 6, shown.end()), expected);
    EXPECT_EQ(text("/UI/TopBar/CoinsBar/Value"), std::to_string(before + 130));
}

TEST_F(GameplayTest, NextOnTheLastLevelWrapsToTheFirst) {
    startLevel(7);
    gm().results->next();
    EXPECT_EQ(game::keys::SelectedLevel.get(), 0);
    // The saved selection changes at once, but the level itself appears after the real-time wait
    // and a few frames for the scene to start.
    advanceReal(3.1);
    run("frames 3");
    EXPECT_TRUE(active("/Levels/Mode1/Level0"));
}

TEST_F(GameplayTest, CoinCheckpointPaysFifteenOnce) {
    startLevel(1);
    closeInstruction();
    level(1).UpdateLevelCheckpoint();  // the coins belong to task 2
    level(1).UpdateLevelCheckpoint();
    const int before = wallet().getTotalEarnedCoins();
    // Read while the coin still exists: it is gone after the first visit, and the second visit
    // needs the same spot.
    const glm::vec3 coin = where("/Levels/Mode1/Level1/Task2/Coin0");
    driveTo({coin.x, 0, coin.z});
    EXPECT_EQ(find("/Levels/Mode1/Level1/Task2/Coin0"), nullptr) << "the coin is taken";
    advance(1.85);
    EXPECT_EQ(wallet().getTotalEarnedCoins(), before + 15);
    // Leaves and comes back so that the place is entered a second time; the wait after it is
    // longer than the 1.85 s the first payment was given.
    driveTo({coin.x, 0, coin.z + 20});
    driveTo({coin.x, 0, coin.z});
    advance(3);
    EXPECT_EQ(wallet().getTotalEarnedCoins(), before + 15);
}

}  // namespace

namespace {

// Levels 0 and 2 begin on foot and level 1 at the wheel, where a joystick hint would be of no use.
// The joystick's pulse has to run exactly when the arrow is shown.
TEST_F(GameplayTest, OnFootLevelsShowTheJoystickHintAfterASecond) {
    struct Case {
        int level;
        bool hint;
    } cases[] = {{0, true}, {1, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        startLevel(c.level);
        run("frames 1");
        EXPECT_FALSE(active("/UI/HUD/WalkControls/JoystickArrow"));
        advance(1.05);
        EXPECT_EQ(active("/UI/HUD/WalkControls/JoystickArrow"), c.hint);
        auto* pulse = get<kits::TweenAnimation>("/UI/HUD/WalkControls/Joystick");
        ASSERT_NE(pulse, nullptr);
        EXPECT_EQ(pulse->isPlaying(), c.hint);
    }
}

}  // namespace

namespace {

TEST_F(GameplayTest, ResetPutsTheDrivenTractorBackOnceInHalfASecond) {
    startLevel(1);
    closeInstruction();
    engine().clock().setBaseSpeed(0.01);  // the lock counts real time
    gm().actions->ResetCurrentVehicle();
    const glm::vec3 once = tractor().transform().position();
    // Shifts the tractor by hand so that a second reset, if it went through, would visibly move it
    // again.
    tractor().transform().setPosition(once + glm::vec3(5, 0, 5));
    gm().actions->ResetCurrentVehicle();
    EXPECT_NEAR(glm::distance(tractor().transform().position(), once + glm::vec3(5, 0, 5)), 0.0f, 0.01f)
        << "a second press within the half second does nothing";
    EXPECT_FALSE(get<ui::Button>("/UI/HUD/ResetButton")->interactable);
    // The button is still locked at 0.45 real seconds and free at 0.55. On the slowed game clock
    // only about 0.0055 s pass, so a lock counted there would not have opened.
    advanceReal(0.45);
    EXPECT_FALSE(get<ui::Button>("/UI/HUD/ResetButton")->interactable);
    advanceReal(0.1);
    EXPECT_TRUE(get<ui::Button>("/UI/HUD/ResetButton")->interactable);
}

// A tractor stuck nose-first against something, tipped and turned the wrong
// way, is put back on its wheels facing the route by the reset button.
TEST_F(GameplayTest, ResetFreesAStuckTractorFacingTheRoute) {
    startLevel(1);
    closeInstruction();
    // Empty when there is no way on to face; the assertion stops the test before it is
    // dereferenced below.
    const auto heading = gm().routeHeading();
    ASSERT_TRUE(heading);
    // The right-hand rotation applies first: a 40 degree tilt about Z, then a 150 degree turn
    // about Y.
    tractor().transform().setRotation(glm::angleAxis(glm::radians(150.0f), glm::vec3(0, 1, 0)) *
                                      glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 0, 1)));
    advance(0.1);
    gm().actions->ResetCurrentVehicle();
    glm::vec3 f = tractor().transform().forward();
    // The height is dropped so that only the compass direction counts; a dot product above 0.99
    // means within about 8 degrees of the route.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(f.x, 0, f.z)), *heading), 0.99f) << "facing the way on";
    EXPECT_GT(tractor().transform().up().y, 0.99f) << "upright";
    advance(2.0);
    EXPECT_GT(tractor().transform().up().y, 0.95f) << "and it landed on its wheels";
}

// The shop spot opens the seed shop through the level controller: cover for
// a second while the tractor brakes, then the panel; the seeds are taken with
// one press (a second press changes nothing) and the panel closes 5.02 s later
// with the next task current and the wallet untouched.
TEST_F(GameplayTest, TheShopSpotOpensTheSeedShopAndTakingSeedsIsFreeAndOnce) {
    startLevel(1);
    closeInstruction();
    const int checkpoint = level(1).checkPointnum;
    const int coins = wallet().getTotalEarnedCoins();
    Object& spot = engine().createObject("ShopSpot");
    // Kept inactive while the collider and trigger are added, so the spot goes live complete and
    // in its final position.
    spot.setActive(false);
    // 30 units away with a box reaching 3 to either side, the spot does not touch the tractor
    // until driveTo brings it there.
    spot.transform().setPosition(tractor().transform().position() + glm::vec3(0, 0, 30));
    auto* box = spot.addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {6, 4, 6};
    spot.addComponent<game::ShopTrigger>();
    spot.setActive(true);
    driveTo(spot.transform().position());
    EXPECT_FLOAT_EQ(body().drag, 5.0f) << "brakes hard while the screen covers";
    EXPECT_FALSE(active("/UI/Screens/ShopPanel"));
    advance(1.05);
    EXPECT_TRUE(active("/UI/Screens/ShopPanel"));
    EXPECT_FLOAT_EQ(body().drag, 1.0f);
    advance(1.0);  // the cover has faded away
    run("click /UI/Screens/ShopPanel/Window/TakeSeedsButton");
    advance(2.0);
    run("click /UI/Screens/ShopPanel/Window/TakeSeedsButton");
    // 2.0 + 2.9 = 4.9 s after the first press and still open, then closed by 5.1 s. Had the second
    // press restarted the wait, the panel would stay up until about 7 s.
    advance(2.9);
    EXPECT_TRUE(active("/UI/Screens/ShopPanel")) << "open until 5.02 s after the press";
    advance(0.2);
    EXPECT_FALSE(active("/UI/Screens/ShopPanel"));
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
    EXPECT_EQ(level(1).checkPointnum, checkpoint + 1) << "one press, one task";
    // Runs well past the moment, about 7 s after the first press, when a second press taken as a
    // purchase would have moved the checkpoint once more.
    advance(5.5);
    EXPECT_EQ(level(1).checkPointnum, checkpoint + 1);
    EXPECT_EQ(wallet().getTotalEarnedCoins(), coins) << "the seeds are free";
}

// With the seed shop up the player cannot drive: the pedals are hidden and a
// held key moves nothing, through the confirmation too; once the panel
// closes the pedals are back and the same key drives.
TEST_F(GameplayTest, TheSeedShopTakesTheDrivingControlsUntilTheSeedsAreTaken) {
    startLevel(1);
    closeInstruction();
    Object& spot = engine().createObject("ShopSpot");
    spot.setActive(false);
    spot.transform().setPosition(tractor().transform().position() + glm::vec3(0, 0, 30));
    auto* box = spot.addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {6, 4, 6};
    spot.addComponent<game::ShopTrigger>();
    spot.setActive(true);
    driveTo(spot.transform().position());
    // Covers the one-second cover and its fading away, so the panel is open and the tractor at
    // rest when its position is taken as the reference.
    advance(2.1);
    ASSERT_TRUE(active("/UI/Screens/ShopPanel"));
    const glm::vec3 parked = tractor().transform().position();
    // Held from here until after the panel has closed, so the same unbroken press is shown first
    // to do nothing and then to drive.
    run("key W down");
    advance(3.0);
    EXPECT_FALSE(active("/UI/HUD/DriveControls")) << "no pedals with the shop up";
    EXPECT_LT(glm::distance(tractor().transform().position(), parked), 0.3f) << "the held key drives nothing";
    run("click /UI/Screens/ShopPanel/Window/TakeSeedsButton");
    advance(4.9);
    EXPECT_TRUE(active("/UI/Screens/ShopPanel"));
    EXPECT_FALSE(active("/UI/HUD/DriveControls")) << "nor while the seeds are taken";
    EXPECT_LT(glm::distance(tractor().transform().position(), parked), 0.3f);
    advance(0.2);
    EXPECT_FALSE(active("/UI/Screens/ShopPanel"));
    // The pedals are brought back by a frame's update after the panel closes, not in the same
    // step.
    run("frames 1");
    EXPECT_TRUE(active("/UI/HUD/DriveControls")) << "the pedals are back";
    advance(3.0);
    run("key W up");
    EXPECT_GT(glm::distance(tractor().transform().position(), parked), 3.0f) << "and the key drives again";
}

}  // namespace
