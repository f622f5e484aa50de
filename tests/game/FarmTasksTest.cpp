// The farm's later tasks on the real gameplay scene: the fork-lifter at the
// crop yard, goods and market spots, passenger stops and their cut scenes,
// the arrows on the ground, the scrolling markings and the music widget.
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderComponents.h"
#include "game/play/ForkLifter.h"
#include "game/play/TimerScript.h"
#include "game/play/ToolsHandler.h"
#include "game/sound/SoundManager.h"
#include "game/tasks/Animationtexture.h"
#include "game/tasks/DrawArrow.h"
#include "game/tasks/LoadCropTrigger.h"
#include "game/tasks/MarketTrigger.h"
#include "game/tasks/ParkingSpotOffset.h"
#include "kits/vehicle/VehicleController.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

// Plays the farm's later levels by placing vehicles where a player would bring them, letting game
// time pass and reading the state that results. A level test starts its level, closes the message,
// takes the wheel and skips to a task, in that order, before it drives into that task's trigger.
// The level's checkPointnum is the common measure of progress, and a finished task must raise it
// by exactly one. Waits are chosen around the lengths of hand-overs, cut scenes and clocks, so
// changing one of those durations in the game moves the checks here.
class FarmTasksTest : public GameplayTest {
public:
    // The player drives the tractor from where it stands.
    void takeTheWheel() {
        // The vehicle is named first because RideVehicle takes no argument and so depends on what
        // was set before it.
        players().InitilizeVehicle(&tractor());
        players().RideVehicle();
    }
    // Task `task` of the running level is current.
    void skipTo(game::LevelMeta& l, int task) {
        while (l.checkPointnum < task) l.UpdateLevelCheckpoint();
    }
    // Puts a parked or stopped tractor somewhere without physics moving it on.
    void placeTractor(glm::vec3 p, float yawDegrees = 0.0f) {
        // The turn is about the vertical axis alone, so the tractor stays upright. The short
        // advance afterwards lets physics notice the new place, and callers count on trigger
        // effects having happened when this returns.
        tractor().transform().setPositionAndRotation(p, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
        advance(0.05);
    }
    // Both conditions are needed: a body that physics may move is still not drivable while its
    // controller is off, and the other way round.
    bool tractorFree() { return !body().isKinematic && tractor().getComponent<VehicleController>()->enabled(); }
};

// ---------------------------------------------------------------- fork-lifter

class ForkLifterTest : public FarmTasksTest {
public:
    static constexpr float kForkReach = 1.78f;  // fork centre ahead of the lifter's origin

    Object& lifter() { return *find("/ForkLifter"); }
    game::ForkLifter& fork() { return *lifter().getComponent<game::ForkLifter>(); }
    game::LevelMeta& crops() { return levelIn(2, 0); }

    // The first crop level, played up to the fork-lifter: the tractor driven
    // into the crop yard's bay is parked and the player is in the fork-lifter.
    void parkAtTheYard() {
        startLevelIn(2, 0);
        closeInstruction();
        takeTheWheel();
        // The bay belongs to task 1, so that task has to be current before the tractor arrives
        // there.
        skipTo(crops(), 1);
        driveTo(where(levelPath(2, 0) + "/Task1/Bay"));
        // Long enough for the change of vehicle to finish and the next message to open; from here
        // checkPointnum is 2.
        advance(2.2);
        closeInstruction();  // message 2: the fork-lifter's task
    }
    // The lifter stands facing `yawDegrees` with its fork's centre over `p`.
    void forkAt(glm::vec3 p, float yawDegrees) {
        const glm::quat turn = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
        const glm::vec3 ahead = turn * glm::vec3(0, 0, kForkReach);
        // Steps back from the target by the fork's reach along the lifter's heading. At 180
        // degrees the reach vector is (0, 0, -1.78), so the lifter stands 1.78 m on the +z side of
        // the target; at -90 it is (-1.78, 0, 0), so it stands on the +x side. The height of the
        // target is ignored, since the lifter stays on the ground and the fork's height is set by
        // its buttons.
        lifter().transform().setPositionAndRotation({p.x - ahead.x, 0.0f, p.z - ahead.z}, turn);
        advance(0.05);
    }
    // The fork keeps its height once the button is let go, so a test can raise it first and then
    // move the lifter with forkAt.
    void raiseFork() {
        run("hold /UI/HUD/ForkControls/ForkUp down");
        advance(3.3);
        run("hold /UI/HUD/ForkControls/ForkUp up");
    }
    // The centre of the parked tractor's trolley volume.
    glm::vec3 trolley() {
        Object* load = tractor().findChild("TrolleyLoad");
        auto* box = load->getComponent<BoxCollider>();
        // The box's centre is given in the load's own space, so it is turned with the load before
        // being added to its position: under a yaw of 90 degrees a centre of (0, 1, 2) becomes an
        // offset of (2, 1, 0).
        return load->transform().position() + load->transform().rotation() * box->center;
    }
    Object* pallet() { return find(levelPath(2, 0) + "/Task2/Pallet"); }
};

TEST_F(ForkLifterTest, ParkingAtTheYardPutsThePlayerInTheForkLifterWithTheTrolleyReady) {
    parkAtTheYard();
    EXPECT_EQ(crops().checkPointnum, 2);
    EXPECT_TRUE(lifter().activeInHierarchy());
    EXPECT_TRUE(lifter().getComponent<VehicleController>()->enabled());
    EXPECT_FALSE(tractorFree()) << "the tractor waits, parked";
    EXPECT_TRUE(active("/UI/HUD/ForkControls"));
    EXPECT_EQ(players().truckCam->target.get(), &lifter()) << "the camera follows the fork-lifter";
    EXPECT_TRUE(tractor().findChild("TrolleyLoad")->activeSelf()) << "the trolley is hitched and waits for the crop";
    EXPECT_FALSE(tractor().findChild("Body/SeatedFarmer")->activeSelf()) << "the farmer drives the fork-lifter now";
    EXPECT_NEAR(fork().forkHeight(), 0.0f, 1e-4f) << "the fork starts at the bottom";
}

TEST_F(ForkLifterTest, TheForkMovesWhileItsButtonOrKeyIsHeldAndStopsAtItsEnds) {
    parkAtTheYard();
    // forkHeight counts from the lowest position, so its range runs from 0 to this difference and
    // not from lowest to highest.
    const float top = fork().highest - fork().lowest;
    run("hold /UI/HUD/ForkControls/ForkUp down");
    advance(1.0);
    EXPECT_NEAR(fork().forkHeight(), fork().liftSpeed * 1.0f, 0.03f);
    run("hold /UI/HUD/ForkControls/ForkUp up");
    const float held = fork().forkHeight();
    advance(1.0);
    EXPECT_FLOAT_EQ(fork().forkHeight(), held) << "let go, the fork stays";
    run("key R down");
    advance(4.0);
    EXPECT_NEAR(fork().forkHeight(), top, 1e-4f) << "the key raises it too, up to the top and no further";
    run("key R up\nkey F down");
    // Besides the speed downwards, this shows that the long hold did not build up hidden height: a
    // fork that had run on past its top would still be near the top after this second.
    advance(1.0);
    EXPECT_NEAR(fork().forkHeight(), top - fork().liftSpeed, 0.03f);
    advance(5.0);
    EXPECT_NEAR(fork().forkHeight(), 0.0f, 1e-4f) << "down to the bottom and no further";
    run("key F up");
}

// The pick-up volume sits low: a lowered fork takes the crop (the fourth
// mode, whose controller has its levels ignore the fork, is ModelLevelTest's).
TEST_F(ForkLifterTest, ALoweredForkTakesTheCrop) {
    parkAtTheYard();
    const glm::vec3 at = pallet()->transform().position();
    forkAt(at, 180.0f);
    EXPECT_TRUE(fork().carrying());
    EXPECT_FALSE(pallet()->activeSelf()) << "a taken crop's volume is spent";
    EXPECT_FALSE(pallet()->findChild("Crop")->activeSelf());
    EXPECT_TRUE(lifter().findChild("Carriage/Load")->activeSelf()) << "the sacks ride on the tines";
    EXPECT_EQ(gm()._minimapRoutes->destination.get(), find(levelPath(2, 0) + "/Task2/TrolleySpot"))
        << "the route leads on to the trolley";
}

TEST_F(ForkLifterTest, SettingTheCropOnTheTrolleyPutsThePlayerBackInTheLoadedTractor) {
    parkAtTheYard();
    forkAt(pallet()->transform().position(), 180.0f);
    ASSERT_TRUE(fork().carrying());
    forkAt(trolley(), -90.0f);
    // Counts the cover as up only when it is both enabled and more than half opaque, so a faint
    // remainder of an earlier fade does not look like a hand-over.
    EXPECT_FALSE(cover().enabled() && cover().colour.a > 0.5f) << "a low fork passes under the trolley";
    EXPECT_EQ(crops().checkPointnum, 2);

    forkAt(trolley() + glm::vec3(5, 0, 0), -90.0f);  // back off to raise the fork clear of the trolley
    raiseFork();
    ASSERT_EQ(crops().checkPointnum, 2);
    // One task more than the level has, so a second hand-over would show as a second step.
    crops().levelTasks.push_back(crops().levelTasks.back());
    forkAt(trolley(), -90.0f);
    EXPECT_TRUE(cover().enabled()) << "the screen covers the hand-over";
    // At -90 degrees the lifter faces -x, so adding to x backs it straight out. The second touch
    // falls within the hand-over begun by the first, which is where a repeated trigger could count
    // the crop twice.
    forkAt(trolley() + glm::vec3(4, 0, 0), -90.0f);  // the fork backs out and touches again
    forkAt(trolley(), -90.0f);
    // With the 0.05 s inside each of the three forkAt calls since the raised fork reached the
    // trolley, this comes to about 1.1 s from the first touch.
    advance(0.95);
    EXPECT_FALSE(lifter().activeInHierarchy()) << "the fork-lifter is put away";
    EXPECT_FALSE(active("/UI/HUD/ForkControls"));
    EXPECT_TRUE(tractorFree());
    EXPECT_EQ(players().truckCam->target.get(), &tractor());
    EXPECT_NEAR(glm::distance(tractor().transform().position(), where(levelPath(2, 0) + "/LoadSpot")), 0.0f, 0.05f);
    EXPECT_TRUE(tractor().findChild("Cargo/Trolly1")->activeSelf()) << "the second mode's crop slot shows the crop aboard";
    EXPECT_FALSE(tractor().findChild("TrolleyLoad")->activeSelf());
    EXPECT_TRUE(tractor().findChild("Body/SeatedFarmer")->activeSelf());
    EXPECT_EQ(game::keys::currentPlayerType.get(), 1);
    EXPECT_EQ(crops().checkPointnum, 3) << "one crop, one step, however often the fork touched";
    run("frames 2");
    EXPECT_EQ(text("/UI/HUD/InstructionBar/Text"), crops().levelTasks[3].dialogues) << "message 3 is task 3's text";
    // Leaves time for a second hand-over, had the repeated touch started one, to finish and show
    // in the count.
    advance(3.0);
    EXPECT_EQ(crops().checkPointnum, 3);
}

TEST_F(ForkLifterTest, AnEmptyForkAtTheTrolleyHandsNothingOver) {
    parkAtTheYard();
    raiseFork();
    forkAt(trolley(), -90.0f);
    // Well over the 1.1 s in which a loaded fork's hand-over is done, so nothing is merely late.
    advance(2.5);
    EXPECT_EQ(crops().checkPointnum, 2);
    EXPECT_TRUE(lifter().activeInHierarchy()) << "still at the fork-lifter's wheel";
    EXPECT_FALSE(tractor().findChild("Cargo/Trolly1")->activeSelf());
}

// The moment the sacks are on the tines the player hears it and sees it: a
// sound, and a mark on the screen that goes again a moment later.
TEST_F(ForkLifterTest, TakingTheCropIsMarkedWithASoundAndAMarkOnTheScreen) {
    parkAtTheYard();
    auto* sound = lifter().findChild("LoadSound")->getComponent<AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(active("/UI/HUD/ForkControls/LoadedCue"));
    EXPECT_FALSE(sound->isPlaying());
    forkAt(pallet()->transform().position(), 180.0f);
    ASSERT_TRUE(fork().carrying());
    EXPECT_TRUE(active("/UI/HUD/ForkControls/LoadedCue")) << "the mark shows";
    EXPECT_TRUE(sound->isPlaying()) << "the sound plays";
    advance(fork().cueSeconds + 0.1);
    EXPECT_FALSE(active("/UI/HUD/ForkControls/LoadedCue")) << "and goes again";
}

// The fork-lifter's camera looks over its shoulder: the load on the tines is
// seen beside the mast, on screen and clear of the buttons, wherever the
// lifter turns on its way to the trolley.
TEST_F(ForkLifterTest, TheCameraShowsTheLoadOnTheForksBesideTheMast) {
    parkAtTheYard();
    forkAt(pallet()->transform().position(), 180.0f);
    ASSERT_TRUE(fork().carrying());
    raiseFork();
    auto* lens = players().truckCam->object().getComponent<Camera>();
    ASSERT_NE(lens, nullptr);
    const Object& load = *lifter().findChild("Carriage/Load");
    for (float yaw : {180.0f, -90.0f, 0.0f, 90.0f, -135.0f}) {
        SCOPED_TRACE(testing::Message() << "facing " << yaw << " deg");
        lifter().transform().setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
        advance(2.0);  // the camera has come round behind
        const Transform& t = lifter().transform();
        const glm::vec3 eye = t.inverseTransformPoint(lens->object().transform().position());
        const glm::vec3 seen = t.inverseTransformPoint(load.transform().position() + glm::vec3(0, 0.3f, 0));
        // Where the sight line crosses the mast (rails at x = +-0.4, 2.45 m high, at z = 1.05).
        constexpr float kMastZ = 1.05f, kMastHalfWidth = 0.45f, kMastTop = 2.45f;
        const glm::vec3 crossing = eye + (seen - eye) * ((kMastZ - eye.z) / (seen.z - eye.z));
        EXPECT_TRUE(std::fabs(crossing.x) > kMastHalfWidth || crossing.y > kMastTop)
            << "the mast is in the way at " << crossing.x << ", " << crossing.y;
        const glm::vec3 onScreen = lens->worldToScreenPoint(load.transform().position(), {1280, 720});
        EXPECT_GT(onScreen.z, 0.0f);
        EXPECT_GT(onScreen.x, 0.2f * 1280);
        EXPECT_LT(onScreen.x, 0.8f * 1280);
        EXPECT_GT(onScreen.y, 0.25f * 720);
        EXPECT_LT(onScreen.y, 720.0f - 185.0f) << "under the instruction bar";
    }
}

// On the way to the trolley its target ring is never under a fork button.
TEST_F(ForkLifterTest, TheForkButtonsStayOffTheTrolleysRing) {
    parkAtTheYard();
    forkAt(pallet()->transform().position(), 180.0f);
    ASSERT_TRUE(fork().carrying());
    raiseFork();
    auto* lens = players().truckCam->object().getComponent<Camera>();
    const Object& ring = *find(levelPath(2, 0) + "/Task2/Arrows/End/Ring");
    std::vector<Rect> buttons;
    for (const char* b : {"/UI/HUD/ForkControls/ForkUp", "/UI/HUD/ForkControls/ForkDown"})
        buttons.push_back(get<ui::Image>(b)->screenRect());
    ASSERT_GT(buttons[0].width, 0.0f);
    run("autopilot on");
    int looked = 0;
    for (int i = 0; i < 60 * 20 && !(cover().enabled() && cover().colour.a > 0.5f); ++i) {
        engine().runFrames(1);
        for (int k = 0; k < 12; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 12.0f;
            const glm::vec3 edge = ring.transform().position() + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * 1.6f;
            const glm::vec3 p = lens->worldToScreenPoint(edge, {1280, 720});
            if (p.z <= 0.0f) continue;
            ++looked;
            for (const Rect& r : buttons)
                ASSERT_FALSE(p.x > r.left() && p.x < r.right() && p.y > r.bottom() && p.y < r.top())
                    << "the ring is under a fork button at frame " << i;
        }
    }
    run("autopilot off");
    advance(1.2);  // the hand-over behind the cover
    EXPECT_GT(looked, 0) << "the ring was in view on the way";
    EXPECT_EQ(crops().checkPointnum, 3) << "and the sacks went onto the trolley";
    // Back at the tractor's wheel, the camera looks at the tractor as it did before.
    EXPECT_FLOAT_EQ(players().truckCam->side, 0.0f);
    EXPECT_FLOAT_EQ(players().truckCam->lookHeight, 1.2f);
}

// ---------------------------------------------------------------- goods and market

TEST_F(FarmTasksTest, AMarketSpotSquaresTheTractorUpAndComesBackExactlyAtItsDistance) {
    startLevelIn(2, 1);
    closeInstruction();
    takeTheWheel();
    Object& spot = *find("/World/MarketYard/Spot0");
    auto* market = spot.getComponent<game::MarketTrigger>();
    const glm::vec3 at = spot.transform().position();
    // About 0.72 m off the centre and 30 degrees askew, where the dot product of the headings
    // would be 0.87. The checks below can pass only if the spot itself moved and turned the
    // tractor.
    placeTractor(at + glm::vec3(0.6f, 0.0f, 0.4f), 30.0f);
    EXPECT_NEAR(glm::distance(tractor().transform().position(), at), 0.0f, 0.05f) << "put squarely in the spot";
    EXPECT_NEAR(glm::dot(tractor().transform().forward(), spot.transform().forward()), 1.0f, 1e-3f);
    EXPECT_TRUE(market->waiting());
    EXPECT_FALSE(spot.findChild("Marker")->activeSelf());
    EXPECT_FALSE(spot.getComponent<BoxCollider>()->enabled());

    body().setKinematic(true);  // held where it is put, for the distances
    const float d = market->triggerReActivateDistance;
    placeTractor(at + glm::vec3(0, 0, d - 0.01f));
    run("frames 2");
    EXPECT_TRUE(market->waiting()) << "just short of the distance";
    // One centimetre further than the last placing, which was still too near. The distance itself
    // must count as far enough, so a strict greater-than in the spot would fail this.
    placeTractor(at + glm::vec3(0, 0, d));
    run("frames 1");
    EXPECT_FALSE(market->waiting()) << "re-armed at exactly the distance";
    EXPECT_TRUE(spot.findChild("Marker")->activeSelf());
    EXPECT_TRUE(spot.findChild("Sparkle")->activeSelf());
    EXPECT_TRUE(spot.getComponent<BoxCollider>()->enabled());
}

// A last loading point with confetti wins when the goods are aboard: a clock
// still running cannot open the revive offer over the celebration.
TEST_F(FarmTasksTest, ALastLoadingPointWinsBeforeTheClockCanRunOut) {
    startLevelIn(2, 2);
    closeInstruction();
    takeTheWheel();
    // Makes the loading point current before the clock is set, so the skipped tasks cannot use up
    // any of the nine seconds.
    skipTo(levelIn(2, 2), 3);
    auto* timer = get<game::TimerScript>("/Game");
    timer->stopTimer = false;
    timer->time = 9.0f;  // runs out 8.5 s from now, after the goods are aboard
    driveTo(where(levelPath(2, 2) + "/Task3/Goods"));
    EXPECT_TRUE(active("/UI/Screens/GoodsWaitPanel"));
    EXPECT_FLOAT_EQ(body().drag, 5.0f) << "braked, not frozen";
    EXPECT_FALSE(body().isKinematic);
    advance(6.1);
    EXPECT_FALSE(active("/UI/Screens/GoodsWaitPanel"));
    advance(1.0);
    EXPECT_TRUE(gm().GameCompleted());
    EXPECT_TRUE(tractor().children().front()->activeSelf()) << "confetti";
    // Brings the time since driveTo to 6.1 + 1.0 + 4.5 = 11.6 s, past the moment the clock would
    // have run out. The missing revive panel therefore shows that the win came first and held.
    advance(4.5);
    EXPECT_FALSE(active("/UI/Screens/RevivePanel"));
    EXPECT_TRUE(active("/UI/Screens/VictoryBanner"));
}

// ---------------------------------------------------------------- passengers

struct StopCase {
    int task;
    // Used only to name the test case; the stop is found by its task number.
    const char* kind;
    double cutScene;  // seconds
};

class StopTest : public FarmTasksTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, ItsCutScenePlaysWhileTheVehicleIsAwayThenTheNextTaskStarts) {
    const StopCase& c = GetParam();
    startLevelIn(3, 1);
    closeInstruction();
    takeTheWheel();
    game::LevelMeta& round = levelIn(3, 1);
    skipTo(round, c.task);
    const std::string task = levelPath(3, 1) + "/Task" + std::to_string(c.task);
    Object& stop = *find(task + "/Stop");
    // Half a metre from the centre of the stop, so the later check to within 0.1 m shows that the
    // vehicle was set back on the stop and not just where it had entered.
    driveTo(stop.transform().position() + glm::vec3(0.3f, 0.0f, 0.4f));
    EXPECT_FLOAT_EQ(body().drag, 5.0f);
    advance(1.0);
    EXPECT_FALSE(tractor().activeSelf()) << "the vehicle is away during the cut scene";
    EXPECT_TRUE(active(task + "/CutScene"));
    EXPECT_FALSE(active("/UI/HUD/PauseButton")) << "the buttons are hidden";
    EXPECT_FALSE(active("/UI/HUD/DriveControls"));
    // Together with the second already passed, this ends 0.2 s short of one second plus the cut
    // scene. For the pick-up that is 13.8 s, and the 0.3 s below carries it to 14.1, so the end is
    // pinned between the two.
    advance(c.cutScene - 0.2);
    EXPECT_EQ(round.checkPointnum, c.task) << "still playing";
    EXPECT_FALSE(tractor().activeSelf());
    advance(0.3);
    EXPECT_EQ(round.checkPointnum, c.task + 1);
    EXPECT_FALSE(active(task + "/CutScene")) << "put away with its task";
    EXPECT_TRUE(tractor().activeSelf());
    EXPECT_TRUE(active("/UI/HUD/PauseButton"));
    EXPECT_NEAR(glm::distance(tractor().transform().position(), stop.transform().position()), 0.0f, 0.1f)
        << "back at the stop, where the cut scene showed it";
    EXPECT_NEAR(glm::dot(tractor().transform().forward(), stop.transform().forward()), 1.0f, 1e-3f)
        << "facing on down the road";
    run("frames 2");
    EXPECT_EQ(text("/UI/HUD/InstructionBar/Text"), round.levelTasks[1].dialogues) << "message 1";
}

// The lambda turns each case's kind into the test's suffix, so kinds must be unique and made of
// characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Stops, StopTest,
                         ::testing::Values(StopCase{2, "PickUp", 13.0}, StopCase{3, "DropOff", 10.0}),
                         [](const auto& info) { return std::string(info.param.kind); });

// A level's last stop: the drop-off's cut scene, then the vehicle stands at
// the stop again, frozen, and the level is won at once or after the confetti.
TEST_F(FarmTasksTest, ALastStopCompletesTheLevelWithAndWithoutConfetti) {
    struct Case {
        int level, task;
        bool confetti;
        double banner;  // seconds from the entry to the victory banner
    } cases[] = {{0, 2, false, 12.1}, {1, 5, true, 16.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        startLevelIn(3, c.level);
        closeInstruction();
        takeTheWheel();
        skipTo(levelIn(3, c.level), c.task);
        const std::string task = levelPath(3, c.level) + "/Task" + std::to_string(c.task);
        // Read before driveTo, which can use up game time of its own. Later waits subtract what
        // has already passed, so the checks fall at fixed times from the entry however long the
        // drive took.
        const double entered = engine().clock().time();
        driveTo(where(task + "/Stop"));
        advance(11.9 - (engine().clock().time() - entered));
        EXPECT_FALSE(gm().GameCompleted());
        EXPECT_FALSE(tractor().activeSelf());
        advance(0.2);
        EXPECT_TRUE(gm().GameCompleted());
        EXPECT_TRUE(tractor().activeSelf()) << "back to be seen at the finish";
        EXPECT_TRUE(body().isKinematic);
        EXPECT_FALSE(active(task + "/CutScene"));
        // The confetti is the tractor's first child, so this check depends on the order of the
        // children in the tractor's prefab or scene.
        EXPECT_EQ(tractor().children().front()->activeSelf(), c.confetti);
        // With confetti the banner is due at 16.1 s: it must still be absent at 16.0 and be up at
        // 16.15.
        advance(c.banner - 0.1 - (engine().clock().time() - entered));
        EXPECT_FALSE(active("/UI/Screens/VictoryBanner"));
        advance(0.15);
        EXPECT_TRUE(active("/UI/Screens/VictoryBanner"));
    }
}

// ---------------------------------------------------------------- world effects

class ArrowPathTest : public FarmTasksTest {
public:
    Object& piece(glm::vec3 at, glm::vec3 euler = glm::vec3(0.0f)) {
        Object& o = engine().createObject("Piece");
        o.transform().setPosition(at);
        o.transform().setEulerAngles(euler);
        return o;
    }
    // Makes a path from the pieces in the order given, which is the order they point along. Tests
    // call RefreshDirection themselves, so the pieces are turned at a known moment.
    game::DrawArrow& path(std::vector<Object*> pieces) {
        Object& o = engine().createObject("Path");
        auto* p = o.addComponent<game::DrawArrow>();
        for (Object* x : pieces) p->Points.emplace_back(x);
        return *p;
    }
    static glm::vec3 up(const Object& o) { return o.transform().rotation() * glm::vec3(0, 1, 0); }
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped: identity against its negative gives -1 and still counts as equal. The margin allows
    // a difference of roughly a sixth of a degree.
    static bool same(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; }
};

TEST_F(ArrowPathTest, PiecesPointAtTheNextAndLieOnTheGroundButNotWhereThereIsNone) {
    startLevel(0);
    // Far beyond the farm's ground, where a ray down finds nothing.
    const glm::vec3 off(500.0f, 2.0f, 0.0f);
    // Tilted and turned on purpose: a piece that was wrongly reset to no rotation would differ
    // from this, while an untouched one does not.
    const glm::vec3 turned(20.0f, 30.0f, 0.0f);
    game::DrawArrow& none = path({});
    none.RefreshDirection();  // nothing to do, nothing breaks
    Object& alone = piece(off, turned);
    const glm::quat before = alone.transform().rotation();
    path({&alone}).RefreshDirection();
    EXPECT_TRUE(same(alone.transform().rotation(), before)) << "a single piece is left as it was";

    Object& a = piece(off, turned);
    Object& b = piece(off + glm::vec3(10, 3, 0), turned);
    const glm::quat last = b.transform().rotation();
    path({&a, &b}).RefreshDirection();
    // The climb of 3 over 10 is kept in the heading, about (0.96, 0.29, 0), since there is no
    // ground to lay the piece flat on.
    EXPECT_NEAR(glm::dot(a.transform().forward(), glm::normalize(glm::vec3(10, 3, 0))), 1.0f, 1e-4f)
        << "over nothing: the pure look-at";
    EXPECT_TRUE(same(b.transform().rotation(), last)) << "the last piece is never turned";

    // Over a slope it lies flat on it, still heading for the next piece.
    Object& slope = engine().createObject("Slope");
    slope.transform().setPosition({500.0f, 0.0f, 40.0f});
    slope.transform().setEulerAngles({-20.0f, 0.0f, 0.0f});
    slope.addComponent<BoxCollider>()->size = {12.0f, 0.5f, 12.0f};
    // Physics has to take in the new collider before a ray can hit it.
    advance(0.05);
    Object& c = piece({500.0f, 4.0f, 40.0f});
    Object& d = piece({500.0f, 4.0f, 50.0f});
    path({&c, &d}).RefreshDirection();
    const glm::vec3 normal = slope.transform().rotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::dot(up(c), normal), 1.0f, 1e-3f) << "tilted onto the slope";
    // Lying on a slope of 20 degrees, the piece cannot point exactly along z; the best it can
    // reach is cos 20, about 0.94, so the limit sits just below that.
    EXPECT_GT(glm::dot(c.transform().forward(), glm::vec3(0, 0, 1)), 0.9f);

    // A level's own arrows are laid when its task is first shown.
    Object& first = *find("/Levels/Mode1/Level0/Task0/Arrows/A0");
    Object& second = *first.parent()->child(1);
    glm::vec3 to = second.transform().position() - first.transform().position();
    // The height difference is dropped because a piece lying flat on level ground can match the
    // next one's direction only in the horizontal plane.
    to.y = 0.0f;
    EXPECT_NEAR(glm::dot(first.transform().forward(), glm::normalize(to)), 1.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(up(first), glm::vec3(0, 1, 0)), 1.0f, 1e-3f) << "flat on the flat farm";
}

TEST_F(FarmTasksTest, TheMarkingsScrollWithTheGameClockAndStandStillWhenItStops) {
    startLevel(0);
    auto* marking = get<game::ParkingSpotOffset>("/World/MarketYard/Spot0/Marking");
    auto* belt = get<game::Animationtexture>("/World/CropYard/Belt");
    ASSERT_NE(marking, nullptr);
    ASSERT_NE(belt, nullptr);
    auto* renderer = find("/World/MarketYard/Spot0/Marking")->getComponent<MeshRenderer>();
    const float start = marking->scrolled();
    engine().runFrames(10);
    EXPECT_NEAR(marking->scrolled() - start, 10 * game::ParkingSpotOffset::kStepPerFrame, 1e-5f) << "a hundredth a frame";
    EXPECT_NEAR(renderer->textureOffset("_MainTex")->y, marking->scrolled() + 2.0f, 1e-5f);
    const glm::vec2 beltAt = belt->offset();
    EXPECT_NE(beltAt, glm::vec2(0.0f));
    engine().clock().setBaseSpeed(0.0);
    const float stopped = marking->scrolled();
    engine().runFrames(30);
    EXPECT_FLOAT_EQ(marking->scrolled(), stopped) << "the marking stands still at clock 0";
    EXPECT_EQ(belt->offset(), beltAt) << "and so does the belt";
    engine().clock().setBaseSpeed(1.0);
}

// ---------------------------------------------------------------- music widget

TEST_F(FarmTasksTest, TheMusicWidgetSkipsRoundTheSongListAndItsToggleOnPauses) {
    startLevel(0);
    closeInstruction();
    game::SoundManager& s = *game::SoundManager::Get();
    const int songs = static_cast<int>(s.gamePlayTracks.size());
    // With a single song, going back or on would both stay at index 0 and the wrap-round would
    // prove nothing.
    ASSERT_GT(songs, 1);
    ASSERT_EQ(s.currentGPTrack, 0);
    run("click /UI/HUD/MusicPlayer/PrevSong");
    // With three songs, stepping back from index 0 gives 2, and stepping on from there gives 0
    // again.
    EXPECT_EQ(s.currentGPTrack, songs - 1) << "previous from the first is the last";
    run("click /UI/HUD/MusicPlayer/NextSong");
    EXPECT_EQ(s.currentGPTrack, 0) << "next from the last is the first";
    run("toggle /UI/HUD/MusicPlayer/PlayPause on");
    EXPECT_TRUE(s.songsPaused) << "on means paused on the widget";
    run("toggle /UI/HUD/MusicPlayer/PlayPause off");
    EXPECT_FALSE(s.songsPaused);
}

}  // namespace
