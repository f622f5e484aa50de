// Driving the tractor of the real scene with each kind of control, and the
// minimap's route; the showcase scene rendered for real.
#include <numeric>
#include <set>

#include "engine/core/DrawnPlacement.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Image.h"
#include "game/tasks/FarmTriggers.h"
#include "kits/minimap/MinimapView.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

// One body of checks runs for three ways of pressing the throttle; `press` takes true to push it
// and false to let go. Only the throttle differs between the cases: the brake is the S key in all
// three.
TEST_F(GameplayTest, TheTractorDrivesWithKeysPadAndOnScreenPedals) {
    struct Case {
        const char* name;
        std::function<void(GameplayTest&, bool)> press;
    } cases[] = {
        {"keyboard", [](GameplayTest& t, bool down) { down ? Input::of(t.engine())->keyDown("W") : Input::of(t.engine())->keyUp("W"); }},
        {"gamepad", [](GameplayTest& t, bool down) { Input::of(t.engine())->padAxis("RightTrigger", down ? 1.0f : 0.0f); }},
        {"on-screen pedal", [](GameplayTest& t, bool down) {
             // An empty result counts as success here. ASSERT inside a lambda returns from the
             // lambda alone, so after a failed hold the test body still goes on to the distance
             // check.
             ASSERT_FALSE(ui::uiHold(*t.find("/UI/HUD/DriveControls/Throttle"), down).has_value());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel(1);  // at the wheel
        closeInstruction();
        const glm::vec3 start = tractor().transform().position();
        c.press(*this, true);
        advance(3.0);
        const float moved = glm::distance(tractor().transform().position(), start);
        EXPECT_GT(moved, 3.0f) << "pulled away";
        c.press(*this, false);
        // Speed is read after the throttle is let go and before the brake goes down, so the limit
        // is relative: a tractor doing 6 m/s must be under 3 m/s after 0.8 s of braking.
        const float speed = glm::length(body().velocity());
        run("key S down");
        advance(0.8);
        run("key S up");
        EXPECT_LT(glm::length(body().velocity()), speed * 0.5f) << "slowed hard on the brake";
    }
}

TEST_F(GameplayTest, TheFarmerWalksWithTheStick) {
    startLevel(0);
    closeInstruction();
    const glm::vec3 start = where("/Farmer");
    // More than 4 m in 2 s of full stick means an average above 2 m/s, measured as a straight line
    // from the start.
    run("axis MoveY 1\nadvance 2\naxis MoveY 0");
    EXPECT_GT(glm::distance(where("/Farmer"), start), 4.0f);
}

// The last dot of the route is taken as its destination, so comparing it with a scene object to
// within 1 cm shows which task the minimap leads to, before and after the tractor is boarded.
TEST_F(GameplayTest, MinimapLeadsToTheCurrentTask) {
    startLevel(0);
    closeInstruction();
    run("frames 2");
    auto* view = get<MinimapView>("/Cameras/MinimapCamera");
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->dots().size(), 1u);
    EXPECT_NEAR(glm::distance(view->dots().back(), where("/Levels/Mode1/Level0/TruckStart")), 0.0f, 0.01f)
        << "the first task leads to the tractor";
    gm().actions->RideTractor();
    advance(1.1);
    run("frames 2");
    EXPECT_NEAR(glm::distance(view->dots().back(), where("/Levels/Mode1/Level0/Task1/PloughPad")), 0.0f, 0.01f);
    EXPECT_GT(view->dots().size(), 10u) << "along the road, dot by dot";
}

// In the level itself, at a steady speed down the road: the tractor as drawn
// and the camera behind it move the same distance every 60 fps frame.
TEST_F(GameplayTest, TheDrivenTractorAndItsCameraMoveSmoothlyFrameByFrame) {
    startLevel(1);  // at the wheel, on a straight road
    closeInstruction();
    run("key W down");
    engine().advance(4.0, false, 1.0 / 60.0);
    Object& cam = players().truckCam->object();
    auto drawn = [&] { return DrawnPlacement::of(engine()).pose(tractor()).position; };
    // Taken before the loop, so that the first entry in each list is one frame's movement and not
    // the distance from the origin.
    glm::vec3 lastTractor = drawn(), lastCam = cam.transform().position();
    std::vector<float> tractorMoved, camMoved;
    for (int i = 0; i < 40; ++i) {
        engine().runFrames(1, 1.0 / 60.0);
        tractorMoved.push_back(glm::distance(drawn(), lastTractor));
        camMoved.push_back(glm::distance(cam.transform().position(), lastCam));
        lastTractor = drawn();
        lastCam = cam.transform().position();
    }
    run("key W up");
    for (const std::vector<float>* moved : {&tractorMoved, &camMoved}) {
        const float mean = std::accumulate(moved->begin(), moved->end(), 0.0f) / static_cast<float>(moved->size());
        // This must come first: for a tractor standing still the moves and the tolerance below
        // would all be zero, and the comparison would pass. 0.08 m a frame is 4.8 m/s at 60 fps.
        ASSERT_GT(mean, 0.08f) << "under way";
        // Neighbouring frames are compared, not each with the mean, so a slow gain in speed passes
        // while a jerk fails. With a mean of 0.10 m, two frames in a row may differ by 0.015 m.
        for (size_t i = 1; i < moved->size(); ++i)
            EXPECT_NEAR((*moved)[i], (*moved)[i - 1], mean * 0.15f)
                << (moved == &camMoved ? "camera" : "tractor") << ", frame " << i;
    }
}

TEST(Showcase, RendersModelsParticlesAndWidgets) {
    TempDir dir;
    LogCapture logs;
    RuntimeOptions options;
    options.dataDir = dir.path().string();
    options.display = Display::Offscreen;
    options.scene = "Showcase";
    std::ostringstream out;
    Runtime runtime(options, out);
    ASSERT_TRUE(runtime.start());
    runtime.engine().runFrames(20);
    const std::string file = (dir / "showcase.png").string();
    // Without a GL context the test is skipped here, but starting the runtime and running its 20
    // frames have been exercised by then.
    if (!runtime.screenshot(file)) GTEST_SKIP() << "no GL context here";
    Image shot = Image::load(file);
    ASSERT_FALSE(shot.empty());
    // The title's window below is given in pixels, x from 400 to 880 around the middle at 640, and
    // holds only for a picture this wide.
    ASSERT_EQ(shot.width(), 1280);
    std::set<uint32_t> colours;
    int greenTitle = 0;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4) {
            const glm::u8vec4 p = shot.at(x, y);  // rows from the top
            // Five bits are kept per channel, so near shades count as one colour: 200 and 207 both
            // give 25, 208 gives 26.
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            // With one pixel in four taken each way, the window offers at most 119 x 20 = 2380
            // samples, of which more than 50 must be this green.
            if (y < 80 && x > 400 && x < 880 && p[1] > 120 && p[0] < 110 && p[2] < 90) ++greenTitle;
        }
    EXPECT_GT(colours.size(), 400u) << "a lit, textured scene, not a flat fill";
    EXPECT_GT(greenTitle, 50) << "the title panel is drawn over the scene";
}

}  // namespace

namespace {

TEST_F(GameplayTest, KeysCloseTheMessageBoardPauseAndResume) {
    startLevel(0);
    run("until 2 expect active /UI/Screens/InstructionPanel true\nkey Enter tap");
    EXPECT_FALSE(active("/UI/Screens/InstructionPanel")) << "Enter closes the instruction panel";
    // Puts the farmer 2 m beside the tractor's starting place, so that RIDE is offered without
    // walking him there; the frames that follow let the button appear before E is tapped.
    find("/Farmer")->transform().setPosition(where("/Levels/Mode1/Level0/TruckStart") + glm::vec3(-2.0f, 0, 0));
    run("frames 3\nexpect active /UI/HUD/Actions/RideButton true\nkey E tap");
    EXPECT_FALSE(active("/UI/HUD/Actions/RideButton")) << "the action key pressed RIDE";
    advance(1.1);
    EXPECT_EQ(game::keys::currentPlayerType.get(), 1);
    run("key Escape tap");
    EXPECT_TRUE(active("/UI/Screens/PauseScreen"));
    // Pausing slows the clock to a hundredth and does not stop it, so engine time still creeps on
    // behind the pause screen.
    EXPECT_NEAR(engine().clock().speed(), 0.01, 1e-6);
    run("key Escape tap");
    EXPECT_FALSE(active("/UI/Screens/PauseScreen"));
    EXPECT_DOUBLE_EQ(engine().clock().speed(), 1.0);
}

}  // namespace

namespace {

// The seed shop's TAKE SEEDS answers the action keys as RIDE and ATTACH do:
// one press takes the seeds, and the panel closes on its own as after a tap.
TEST_F(GameplayTest, TheActionKeysPressTakeSeeds) {
    for (const char* key : {"Space", "E"}) {
        SCOPED_TRACE(key);
        startLevel(1);
        closeInstruction();
        // Read before the shop is visited, so the final check counts progress made by this visit
        // alone.
        const int checkpoint = level(1).checkPointnum;
        Object& spot = engine().createObject("ShopSpot");
        // Kept inactive while it is put together, so that the trigger comes alive only once its
        // place, box and component are all set.
        spot.setActive(false);
        // 30 m along z from a box reaching 3 m from its centre: the tractor starts well outside
        // and has to drive in.
        spot.transform().setPosition(tractor().transform().position() + glm::vec3(0, 0, 30));
        auto* box = spot.addComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {6, 4, 6};
        spot.addComponent<game::ShopTrigger>();
        spot.setActive(true);
        driveTo(spot.transform().position());
        advance(2.1);
        ASSERT_TRUE(active("/UI/Screens/ShopPanel"));
        run(std::string("key ") + key + " tap");
        advance(2.0);
        // Comes 2 s after the first press. Had it counted as well, the checkpoint would have moved
        // by two, which the last check rules out; the panel is given 5.1 s in all from the first
        // press to close.
        run(std::string("key ") + key + " tap");  // a second press while the seeds come is ignored
        advance(3.1);
        EXPECT_FALSE(active("/UI/Screens/ShopPanel")) << "the key took the seeds";
        EXPECT_EQ(level(1).checkPointnum, checkpoint + 1) << "one task for the seeds";
    }
}

}  // namespace
