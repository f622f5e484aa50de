// Trigger volumes: both parties hear enter, stay and exit with the other's
// tag, and every way of leaving a volume (driving out, being switched off,
// deactivated, destroyed or placed elsewhere) ends with exactly one exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/physics/PhysicsScene.h"

using namespace furrow;
using namespace furrow::testing;

namespace {

// Steps small physics scenes and reads back a text log of trigger events to check who is told
// what, and when. An entry gives the listener, the event and the other party's tag, so a volume
// named Mud and tagged MudArea logs Mud:enter:Tractor and is heard as Tractor:enter:MudArea.
// Volumes come with a log, while a visitor needs logOn before its side shows. take() hands over
// the entries and empties the log, so a later take() holds just what happened since.
size_t count(const std::vector<std::string>& v, const std::string& s) { return static_cast<size_t>(std::count(v.begin(), v.end(), s)); }

TEST(TriggerTest, BothPartiesHearEnterStayExitWithTags) {
    PhysicsScene s;
    s.volume("Mud", "MudArea", {0, 1, 0}, {4, 2, 4});
    Object& tractor = s.box("Tractor", "Tractor", {-6, 1, 0}, glm::vec3(1.0f), 1.0f, false);
    s.logOn(tractor, "Tractor");
    s.steps(1);
    tractor.getComponent<Rigidbody>()->setVelocity({6, 0, 0});  // 12 m in 2 s: in and out again
    s.steps(100);
    auto log = s.take();
    // A missing entry gets the index log.size() and would pass as the later event in the order
    // checks; the counts above rule that out.
    auto first = [&](const std::string& e) { return std::find(log.begin(), log.end(), e) - log.begin(); };
    EXPECT_EQ(count(log, "Mud:enter:Tractor"), 1u);
    EXPECT_EQ(count(log, "Tractor:enter:MudArea"), 1u);
    EXPECT_EQ(count(log, "Mud:exit:Tractor"), 1u);
    EXPECT_EQ(count(log, "Tractor:exit:MudArea"), 1u);
    // 5 m of overlap (4 m volume + 1 m box) at 6 m/s: about 42 steps inside.
    EXPECT_NEAR(static_cast<double>(count(log, "Mud:stay:Tractor")), 40.0, 3.0);
    EXPECT_EQ(count(log, "Mud:stay:Tractor"), count(log, "Tractor:stay:MudArea"));
    EXPECT_LT(first("Mud:enter:Tractor"), first("Mud:stay:Tractor"));
    EXPECT_LT(first("Mud:stay:Tractor"), first("Mud:exit:Tractor"));
}

TEST(TriggerTest, OverlapIsExactNotBoundingBox) {
    // A sphere whose bounding box pokes into the volume's corner while the
    // sphere itself stays clear of it.
    PhysicsScene s;
    s.volume("Corner", "Area", {0, 0, 0}, {2, 2, 2});
    Object& ball = s.engine.createObject("Ball");
    ball.setTag("Ball");
    ball.addComponent<SphereCollider>()->radius = 1.0f;
    auto* rb = ball.addComponent<Rigidbody>();
    rb->isKinematic = true;
    // The volume's nearest corner is (1, 1, 1), 0.8 away on each axis, so sqrt(3 * 0.64) = 1.39
    // from the centre and beyond the radius of 1. The ball's bounding box starts at 0.8 and does
    // reach in, so a test of boxes alone would log an enter here.
    ball.transform().setPosition({1.8f, 1.8f, 1.8f});
    s.steps(3);
    EXPECT_TRUE(s.take().empty());
    ball.transform().setPosition({1.5f, 0.0f, 0.0f});
    s.steps(1);
    EXPECT_EQ(s.take(), std::vector<std::string>{"Corner:enter:Ball"});
}

TEST(TriggerTest, ChildColliderOfABodyReportsItsOwnTagAndTheBodyHearsToo) {
    PhysicsScene s;
    s.volume("ToolArea", "ToolArea", {0, 1, 0}, {2, 2, 2});
    Object& tractor = s.box("Tractor", "Tractor", {0, 1, 8}, glm::vec3(1.0f), 1.0f, false);
    s.logOn(tractor, "Tractor");
    Object& back = s.engine.createObject("BackCol", &tractor);
    back.setTag("BackCol");
    // With the tractor at z = 8 the hitch sits at 2 and reaches to 1.5, half a metre short of the
    // area's edge at 1. With the tractor at 6 the hitch is centred on the area, while the
    // tractor's own box begins at 5.5.
    back.transform().setLocalPosition({0, 0, -6});
    back.addComponent<BoxCollider>()->size = {1, 1, 1};
    s.steps(2);
    EXPECT_TRUE(s.take().empty());
    tractor.transform().setPosition({0, 1, 6});  // only the hitch reaches the area
    s.steps(1);
    auto log = s.take();
    EXPECT_EQ(count(log, "ToolArea:enter:BackCol"), 1u);
    EXPECT_EQ(count(log, "Tractor:enter:ToolArea"), 1u) << "the body's object hears its child collider";
    EXPECT_EQ(count(log, "ToolArea:enter:Tractor"), 0u);
}

TEST(TriggerTest, VolumeRidingOnABodyMeetsVolumesInTheWorld) {
    PhysicsScene s;
    s.volume("Mud", "MudArea", {0, 1, 0}, {4, 2, 4});
    Object& tractor = s.box("Tractor", "Tractor", {10, 1, 0}, glm::vec3(1.0f), 1.0f, false);
    // The pair must be reported although neither side is solid. The first step finds them apart,
    // 9.5 against an edge at 2; after the move one step brings the enter and the next the stay.
    tractor.getComponent<BoxCollider>()->isTrigger = true;
    s.logOn(tractor, "Tractor");
    s.steps(1);
    tractor.transform().setPosition({1, 1, 0});
    s.steps(2);
    auto log = s.take();
    EXPECT_EQ(count(log, "Tractor:enter:MudArea"), 1u);
    EXPECT_EQ(count(log, "Mud:enter:Tractor"), 1u);
    EXPECT_EQ(count(log, "Tractor:stay:MudArea"), 1u);
}

// One way of ending an overlap, and who is left to be told. A party that is deactivated or
// destroyed hears nothing, while disabling a collider or removing the Rigidbody leaves both
// objects there to get their exit.
struct LeaveCase {
    const char* name;
    std::function<void(PhysicsScene&, Object& volume, Object& visitor)> leave;
    bool volumeHears;   // the volume's own components get the exit
    bool visitorHears;  // the visitor's own components get the exit
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeaveVolumeTest : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveVolumeTest, EndsWithOneExitAndNothingAfter) {
    PhysicsScene s;
    Object& volume = s.volume("Area", "Finish", {0, 1, 0}, {4, 2, 4});
    Object& visitor = s.box("Tractor", "Tractor", {0, 1, 0}, glm::vec3(1.0f), 1.0f, false);
    s.logOn(visitor, "Tractor");
    s.steps(3);
    // Emptying the log here keeps the enters and stays of the first three steps out of the counts
    // below.
    auto before = s.take();
    ASSERT_EQ(count(before, "Area:enter:Tractor"), 1u);
    ASSERT_EQ(count(before, "Tractor:enter:Finish"), 1u);

    GetParam().leave(s, volume, visitor);
    s.steps(5);
    auto after = s.take();
    EXPECT_EQ(count(after, "Area:exit:Tractor"), GetParam().volumeHears ? 1u : 0u);
    EXPECT_EQ(count(after, "Tractor:exit:Finish"), GetParam().visitorHears ? 1u : 0u);
    // Destruction waits for the end of the frame, so stays may come first; nothing comes after an exit.
    EXPECT_EQ(count(after, "Area:enter:Tractor") + count(after, "Tractor:enter:Finish"), 0u);
    // Both parties share the flag: once either has logged an exit, a stay from the other fails
    // too.
    bool exited = false;
    for (const std::string& e : after) {
        EXPECT_FALSE(exited && e.find(":stay:") != std::string::npos) << e << " after the exit";
        exited = exited || e.find(":exit:") != std::string::npos;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveVolumeTest,
    ::testing::Values(
        LeaveCase{"VisitorColliderDisabled",
                  [](PhysicsScene&, Object&, Object& v) { v.getComponent<BoxCollider>()->setEnabled(false); }, true, true},
        LeaveCase{"VolumeColliderDisabled",
                  [](PhysicsScene&, Object& a, Object&) { a.getComponent<BoxCollider>()->setEnabled(false); }, true, true},
        LeaveCase{"VisitorDeactivated", [](PhysicsScene&, Object&, Object& v) { v.setActive(false); }, true, false},
        LeaveCase{"VolumeDeactivated", [](PhysicsScene&, Object& a, Object&) { a.setActive(false); }, false, true},
        LeaveCase{"VisitorDestroyed", [](PhysicsScene& s, Object&, Object& v) { s.engine.destroy(v); }, true, false},
        LeaveCase{"VolumeDestroyed", [](PhysicsScene& s, Object& a, Object&) { s.engine.destroy(a); }, false, true},
        LeaveCase{"VisitorTeleportedOut",
                  [](PhysicsScene&, Object&, Object& v) { v.transform().setPosition({50, 1, 0}); }, true, true},
        LeaveCase{"VisitorRigidbodyRemoved",
                  // Without its body the tractor is scenery, which volumes do not watch.
                  [](PhysicsScene& s, Object&, Object& v) { s.engine.destroy(*v.getComponent<Rigidbody>()); }, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerTest, DisabledVolumeStopsFiringAndEntersAnewWhenEnabled) {
    PhysicsScene s;
    Object& volume = s.volume("Shop", "Shop", {0, 1, 0}, {4, 2, 4});
    s.box("Tractor", "Tractor", {0, 1, 0}, glm::vec3(1.0f), 1.0f, false);
    s.steps(2);
    // The tractor has no log here, so the volume's entries can be compared whole, order included.
    EXPECT_EQ(s.take(), (std::vector<std::string>{"Shop:enter:Tractor", "Shop:stay:Tractor"}));
    auto* box = volume.getComponent<BoxCollider>();
    box->setEnabled(false);
    EXPECT_EQ(s.take(), std::vector<std::string>{"Shop:exit:Tractor"}) << "the exit comes at once";
    s.steps(10);
    EXPECT_TRUE(s.take().empty());
    box->setEnabled(true);
    // The tractor has not moved, so this enter comes from the volume being back: the old overlap
    // was forgotten and does not resume with a stay.
    s.steps(1);
    EXPECT_EQ(s.take(), std::vector<std::string>{"Shop:enter:Tractor"});
}

TEST(TriggerTest, HandlerThatSwitchesItsVolumeOffGetsOneExit) {
    // The pattern of a volume that fires once: its enter handler disables its own collider.
    struct FireOnce : Component {
        int enters = 0, exits = 0;
        void onTriggerEnter(Collider&) override {
            ++enters;
            // This ends the overlap while its enter is still being reported, so the pair
            // disappears under the code that is announcing it. Twenty steps leave room for a
            // second enter or a repeated exit to show.
            getComponent<BoxCollider>()->setEnabled(false);
        }
        void onTriggerExit(Collider&) override { ++exits; }
    };
    PhysicsScene s;
    Object& volume = s.volume("Finish", "Finish", {0, 1, 0}, {4, 2, 4});
    auto* once = volume.addComponent<FireOnce>();
    s.box("Tractor", "Tractor", {0, 1, 0}, glm::vec3(1.0f), 1.0f, false);
    s.steps(20);
    EXPECT_EQ(once->enters, 1);
    EXPECT_EQ(once->exits, 1);
}

TEST(TriggerTest, StaticScenerySeenByNoVolume) {
    PhysicsScene s;
    s.ground();
    // Centred at height 0, this volume spans y from -1 to 1 instead of standing on 0 like the mud
    // patches above.
    s.volume("Mud", "MudArea", {0, 0, 0}, {4, 2, 4});
    s.steps(3);
    EXPECT_TRUE(s.take().empty());
}

}  // namespace

namespace {

TEST(TriggerTest, LeavingTheSceneTellsNobody) {
    PhysicsScene s;
    s.volume("Area", "Finish", {0, 1, 0}, {4, 2, 4});
    Object& visitor = s.box("Tractor", "Tractor", {0, 1, 0}, glm::vec3(1.0f), 1.0f, false);
    s.logOn(visitor, "Tractor");
    s.steps(2);
    s.take();
    // Both objects go with their scene, unlike destroying one of them, where the survivor gets an
    // exit. The check right after the switch catches exits sent during it, the later one those
    // sent by the next steps.
    s.engine.switchScene(s.engine.makeScene("Menu", 1));
    EXPECT_TRUE(s.take().empty()) << "a scene being replaced is not a volume being left";
    s.steps(2);
    EXPECT_TRUE(s.take().empty());
}

}  // namespace
