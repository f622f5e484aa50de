// The on-screen driving controls: the global switch, finding the vehicle
// being driven, the button operations, and a tractor built from scene data.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "kits/vehicle/DrivingControls.h"
#include "kits/vehicle/FollowCamera.h"
#include "kits/vehicle/VehicleKit.h"
#include "tests/platform/TempDir.h"
#include "tests/vehicle/TractorScene.h"

using namespace furrow;
using namespace furrow::testing;

namespace {

// Checks both directions between the on-screen controls and a simulated tractor: the vehicle's
// state decides whether the widgets show, and the button operations write the input that the
// tractor drives on. Looking up the active vehicle answers at once, but widget visibility follows
// a change only after a frame has run, so the tests step the engine before they look. The last
// test builds ground, trigger, tractor and camera from a scene file and drives through them.
TEST(DrivingControlsTest, FindsTheVehicleBeingDriven) {
    TractorScene s;
    s.ground();
    Object& parked = s.tractor({-10, 0, 0});
    Object& driven = s.tractor({10, 0, 0});
    TractorScene::controller(parked).setEnabled(false);
    EXPECT_EQ(DrivingControls::activeVehicle(s.engine), &TractorScene::controller(driven));
    // This controller is still enabled, but an inactive object takes it out of the search. The
    // parked tractor doesn't step in, so the answer is null.
    driven.setActive(false);
    EXPECT_EQ(DrivingControls::activeVehicle(s.engine), nullptr);
}

TEST(DrivingControlsTest, WidgetsShowWhileSwitchedOnAndDriving) {
    TractorScene s;
    s.ground();
    Object& t = s.tractor();
    Object& canvas = s.engine.createObject("Canvas");
    Object& widgets = s.engine.createObject("TruckControls", &canvas);
    // The component sits on the parent canvas, not on the widgets it switches off, so it stays
    // active and can show them again.
    canvas.addComponent<DrivingControls>()->controls = Ref<Object>(&widgets);
    s.engine.runFrames(1);
    EXPECT_TRUE(widgets.activeSelf());
    DrivingControls::setOnScreenControls(s.engine, false);
    s.engine.runFrames(1);
    EXPECT_FALSE(widgets.activeSelf());
    DrivingControls::setOnScreenControls(s.engine, true);
    // The switch is on again by now, so the disabled controller alone must hide the widgets.
    TractorScene::controller(t).setEnabled(false);  // frozen at a tool area
    s.engine.runFrames(1);
    EXPECT_FALSE(widgets.activeSelf());
    TractorScene::controller(t).setEnabled(true);
    s.engine.runFrames(1);
    EXPECT_TRUE(widgets.activeSelf());
}

TEST(DrivingControlsTest, ButtonOperationsDriveTheTractor) {
    TractorScene s;
    s.ground();
    Object& t = s.tractor();
    Object& canvas = s.engine.createObject("Canvas");
    auto* controls = canvas.addComponent<DrivingControls>();
    // Operations are called by name, as a button would; the rest of the test means nothing if this
    // name isn't found.
    ASSERT_TRUE(controls->call("setThrottle", Value(1.0f)));
    s.engine.advance(2.0);
    EXPECT_GT(TractorScene::controller(t).speedKmh(), 4.0f);
    controls->call("releaseAll");
    // Read without running a frame: releaseAll clears the throttle immediately.
    EXPECT_EQ(s.input->throttle, 0.0f);
    controls->call("setBrake", Value(1.0f));
    float slowest = 100.0f;
    // Keeps the lowest speed over the 75 steps, because the speed at the end may have risen again
    // in reverse.
    for (int i = 0; i < 75; ++i) {
        s.steps(1);
        slowest = std::min(slowest, TractorScene::controller(t).speedKmh());
    }
    EXPECT_LT(slowest, 0.5f) << "brought to a stop (held on, the brake then reverses)";
}

TEST(DrivingControlsTest, TractorVolumesAndCameraComeFromSceneData) {
    // The loader looks up the component names in the file by registered type, so both
    // registrations come before loading.
    registerVehicleKit(TypeRegistry::global());
    registerPhysicsTypes(TypeRegistry::global());
    furrow::test::TempDir dir;
    // The mud trigger is 4 deep and centred on z = 12, so it spans z = 10 to 14, straight ahead of
    // the tractor, which starts at the origin. The wheelModels entries name the tractor's child
    // objects.
    furrow::test::writeFile(dir / "farm.json", R"({ "objects": [
      { "name": "Ground", "components": [ { "type": "TerrainCollider", "columns": 2, "rows": 2, "spacing": 400,
                                           "heights": [0, 0, 0, 0] } ] },
      { "name": "Mud", "tag": "MudArea", "position": [0, 1, 12],
        "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [6, 2, 4] } ] },
      { "name": "Tractor", "tag": "Tractor", "components": [
          { "type": "Rigidbody", "mass": 1350, "drag": 0.01 },
          { "type": "BoxCollider", "center": [0, 1.2, 0.2], "size": [1.8, 1.2, 3.6] },
          { "type": "VehicleController", "speed": 80, "brakes": 60, "sensitivity": 40,
            "wheelModels": ["FL", "FR", "RL", "RR"] } ],
        "children": [
          { "name": "FL", "position": [-0.85, 0.45, 1.4] }, { "name": "FR", "position": [0.85, 0.45, 1.4] },
          { "name": "RL", "position": [-0.95, 0.75, -1.0] }, { "name": "RR", "position": [0.95, 0.75, -1.0] } ] },
      { "name": "TruckCam", "components": [ { "type": "FollowCamera", "target": "/Tractor", "distance": 6, "height": 2.5 } ] }
    ] })");
    TractorScene s;
    SceneLoader loader(s.engine, dir.path().string());
    auto scene = s.engine.makeScene("Farm", 4);
    auto err = loader.loadScene("farm.json", *scene);
    ASSERT_FALSE(err) << *err;
    // Find is used only after the switch, once the loaded scene is the current one.
    s.engine.switchScene(std::move(scene));
    Object* tractor = s.engine.find("/Tractor");
    ASSERT_NE(tractor, nullptr);
    // Attached before the drive starts, or the entry into the mud would go unrecorded.
    s.logOn(*tractor, "Tractor");
    s.input->throttle = 1.0f;
    s.engine.advance(6.0);
    // Past 14 the tractor's origin has left the far edge of the mud, so the trigger was really
    // crossed.
    EXPECT_GT(tractor->transform().position().z, 14.0f);
    auto enters = s.taken("enter");
    // One entry for the whole crossing, not one for each step spent inside.
    EXPECT_EQ(enters, std::vector<std::string>{"Tractor:enter:MudArea"});
    Object* cam = s.engine.find("/TruckCam");
    // The file asks for a distance of 6; the check leaves one unit for easing while the tractor
    // moves along +Z.
    EXPECT_LT(cam->transform().position().z, tractor->transform().position().z - 5.0f);
}

}  // namespace
