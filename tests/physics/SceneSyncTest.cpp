// What code does to the scene between physics steps reaches the world by the
// next step, though each step looks only at what changed: shapes marked
// changed (or set by a script), objects placed, scaled or reparented, parts
// moved within their body, bodies switched off and on. And a body nothing
// happened to is never rebuilt: the tractor's vehicle hangs on its body.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/script/Scenario.h"
#include "tests/physics/PhysicsScene.h"

using namespace furrow;
using namespace furrow::testing;

namespace {

size_t count(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
}

// A mud patch beside a tractor standing still in the air (no gravity, no ground).
struct NearMiss {
    NearMiss() {
        s.volume("Mud", "MudArea", {0, 1, 0}, {2, 2, 2});
        s.box("Tractor", "Tractor", {4, 1, 0}, glm::vec3(1.0f), 1.0f, false);
        Object& hitch = s.engine.createObject("Hitch", &tractor());
        hitch.setTag("BackCol");
        hitch.transform().setLocalPosition({0, 0, 3});
        hitch.addComponent<BoxCollider>()->size = glm::vec3(0.5f);
        s.steps(2);
    }
    Object& mud() { return *s.engine.find("/Mud"); }
    Object& tractor() { return *s.engine.find("/Tractor"); }
    Object& hitch() { return *s.engine.find("/Tractor/Hitch"); }

    PhysicsScene s;
};

struct ChangeCase {
    const char* name;
    std::function<void(NearMiss&)> change;
    const char* enters;  // the mud's log entry the change must bring
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class SceneChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(SceneChangeTest, ReachesTheWorldByTheNextStep) {
    NearMiss m;
    ASSERT_TRUE(m.s.take().empty()) << "nothing touches the mud before the change";
    GetParam().change(m);
    m.s.steps(1);
    EXPECT_EQ(count(m.s.take(), GetParam().enters), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SceneChangeTest,
    ::testing::Values(
        ChangeCase{"ShapeWrittenAndMarked",
                   [](NearMiss& m) {
                       auto* box = m.mud().getComponent<BoxCollider>();
                       box->size = {8, 2, 2};
                       box->markChanged();
                   },
                   "Mud:enter:Tractor"},
        ChangeCase{"ShapeSetByTheScenarioDriver",
                   [](NearMiss& m) {
                       std::ostringstream out;
                       Scenario script(m.s.engine, out);
                       ASSERT_TRUE(script.run("set /Mud BoxCollider.center [3, 0, 0]").ok);
                   },
                   "Mud:enter:Tractor"},
        ChangeCase{"VolumeScaled", [](NearMiss& m) { m.mud().transform().setLocalScale({4, 1, 1}); },
                   "Mud:enter:Tractor"},
        ChangeCase{"VolumePlaced", [](NearMiss& m) { m.mud().transform().setPosition({4, 1, 0.5f}); },
                   "Mud:enter:Tractor"},
        ChangeCase{"PartMovedWithinItsBody",
                   [](NearMiss& m) { m.hitch().transform().setLocalPosition({-4, 0, 0}); }, "Mud:enter:BackCol"},
        ChangeCase{"PartReparentedOntoTheBody",
                   [](NearMiss& m) {
                       // A loose box taken on board (keeping its place), then the tractor is driven past the mud.
                       Object& crate = m.s.engine.createObject("Crate");
                       crate.setTag("Crate");
                       crate.transform().setPosition({4, 1, -3});
                       crate.addComponent<BoxCollider>();
                       m.s.steps(1);
                       crate.setParent(&m.tractor());
                       m.s.steps(1);
                       m.tractor().transform().setPosition({0, 1, 3});
                   },
                   "Mud:enter:Crate"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneSyncTest, TerrainEditedInPlaceChangesWhenMarked) {
    PhysicsScene s;
    Object& ground = s.ground(20.0f);
    auto* terrain = ground.getComponent<TerrainCollider>();
    s.steps(1);
    terrain->heights = {2, 2, 2, 2};  // same size: only the mark tells
    terrain->markChanged();
    s.steps(1);
    const auto hit = Physics::rayCast({0, 10, 0}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 2.0f, 1e-3f);
}

TEST(SceneSyncTest, ABodySwitchedOffLeavesItsCollidersAsSceneryUntilItIsBack) {
    PhysicsScene s;
    Object& crate = s.box("Crate", "Crate", {0, 1, 0}, glm::vec3(1.0f), 1.0f, false);
    auto* rb = crate.getComponent<Rigidbody>();
    s.steps(1);
    auto bodyUnder = [&] {
        auto hit = Physics::rayCast({0, 10, 0}, {0, -1, 0}, 20.0f);
        return hit ? hit->rigidbody : reinterpret_cast<Rigidbody*>(-1);
    };
    EXPECT_EQ(bodyUnder(), rb);
    rb->setEnabled(false);
    s.steps(1);
    EXPECT_EQ(bodyUnder(), nullptr) << "the box stays, as scenery";
    rb->setEnabled(true);
    s.steps(1);
    EXPECT_EQ(bodyUnder(), rb);
}

TEST(SceneSyncTest, ABodyIsRebuiltOnlyWhenItsPartsChange) {
    NearMiss m;
    auto* rb = m.tractor().getComponent<Rigidbody>();
    const BodyHandle first = rb->body();
    ASSERT_TRUE(first);
    // Moved by code and by its own speed, fields written, a riding volume switched on and off.
    m.tractor().transform().setPosition({6, 1, 0});
    rb->setVelocity({1, 0, 0});
    rb->drag = 0.5f;
    Object& sensor = m.s.engine.createObject("Sensor", &m.tractor());
    auto* volume = sensor.addComponent<BoxCollider>();
    volume->isTrigger = true;
    m.s.steps(5);
    volume->setEnabled(false);
    m.s.steps(5);
    EXPECT_EQ(rb->body(), first);
    // A new solid part changes the body.
    m.hitch().getComponent<BoxCollider>()->size = glm::vec3(1.0f);
    m.hitch().getComponent<BoxCollider>()->markChanged();
    m.s.steps(1);
    EXPECT_NE(rb->body(), first);
    EXPECT_GT(rb->velocity().x, 0.0f) << "a rebuilt body keeps its speed";
}

}  // namespace
