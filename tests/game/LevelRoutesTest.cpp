// The level data as a player meets it, for every level of every mode: the
// farmer and the tractor start facing the first leg of their way, and no leg
// of a task's minimap route or of its arrow path runs through a fence, a
// building or another solid thing (the farm has gates where roads cross
// fences), and every route stays well inside the hedge round the farm. A
// sphere as wide as a tractor is swept along each leg. The goals of the
// fourth mode are checked leg by leg in the order the minimap leads through
// them, and every place they send the player lies on the farm.
#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/play/LevelCatalog.h"
#include "game/play/WorldBounds.h"
#include "game/tasks/GameplayScript_Handler.h"
#include "game/tasks/LevelGoal.h"
#include "game/util/Ui.h"
#include "kits/minimap/MinimapRoute.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

constexpr float kHeight = 1.3f;   // the sphere's centre above the ground
constexpr float kRadius = 1.1f;   // half a tractor's width
constexpr float kFarmEdge = 125.0f;  // the farm's roads end 128 m out; nothing a level asks for lies beyond this

class LevelRoutesTest : public GameplayTest {
protected:
    // What a sphere moving from a to b first runs into, if anything solid.
    std::string blocked(glm::vec3 a, glm::vec3 b) {
        a.y = b.y = kHeight;
        const glm::vec3 d = b - a;
        const float len = glm::length(d);
        if (len < 0.5f) return {};
        auto* physics = PhysicsSystem::of(engine());
        const Rigidbody* self = tractor().getComponent<Rigidbody>();
        auto hit = physics->sphereCast(a, kRadius, d / len, len, layers::DefaultQuery, self);
        if (!hit || !hit->collider) return {};
        return hit->collider->object().path();
    }
    static float degreesBetween(glm::vec3 forward, glm::vec3 to) {
        glm::vec2 f(forward.x, forward.z), t(to.x, to.z);
        if (glm::length(f) < 1e-4f || glm::length(t) < 1e-4f) return 0.0f;
        return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(f), glm::normalize(t)), -1.0f, 1.0f)));
    }
    void checkLevel(const game::LevelInfo& l);
    void checkGoalLevel(const game::LevelInfo& l);
    void checkLegs(glm::vec3 from, glm::vec3 to, const Object* starter);
    // Inside the farm's boundary with room to spare: a tractor on the way
    // there is well clear of the hedge.
    bool insideTheHedge(glm::vec3 p) {
        auto* bounds = engine().findComponent<game::WorldBounds>();
        if (!bounds) return false;
        constexpr float kRoom = 8.0f;
        const glm::vec3 c = bounds->transform().position();
        return std::fabs(p.x - c.x) < bounds->halfSize.x - kRoom && std::fabs(p.z - c.z) < bounds->halfSize.y - kRoom;
    }
};

// Each leg of the route from `from` to `to` is clear; `starter`, when given, starts facing the first.
void LevelRoutesTest::checkLegs(glm::vec3 from, glm::vec3 to, const Object* starter) {
    const std::vector<glm::vec3> legs = engine().findComponent<MinimapRoute>()->routeBetween(from, to);
    if (starter && legs.size() >= 2) {
        EXPECT_LT(degreesBetween(starter->transform().forward(), legs[1] - legs[0]), 50.0f)
            << starter->path() << " starts facing away from the way to go";
    }
    for (size_t k = 1; k < legs.size(); ++k) {
        const std::string hit = blocked(legs[k - 1], legs[k]);
        EXPECT_TRUE(hit.empty()) << "the route leg " << k << " runs into " << hit;
    }
    for (const glm::vec3& p : legs)
        EXPECT_TRUE(insideTheHedge(p)) << "the route passes " << p.x << ", " << p.z << ", outside the farm's hedge";
    EXPECT_LE(std::max(std::abs(to.x), std::abs(to.z)), kFarmEdge) << "off the farm";
}

// The fourth mode: the fork-lifter's leg to the trolley first, then the
// targets in list order, or nearest first as the minimap leads.
void LevelRoutesTest::checkGoalLevel(const game::LevelInfo& l) {
    TearDown();
    SetUp();
    run("play 4 " + std::to_string(l.level) + " 0");
    run("frames 3");
    game::GameplayScript_Handler* controller = game::GameplayScript_Handler::gsh.get();
    ASSERT_NE(controller, nullptr);
    game::LevelModel_Handler* model = controller->returnLevelModelHandler();
    game::LevelGoal* goal = controller->goal();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(goal, nullptr);
    ASSERT_TRUE(model->truckPos);
    game::setActive(players().forkLifter, false);  // itself not in the way
    const Object* starter = model->truckPos.get();
    if (goal->cropsToUnload > 0) {
        ASSERT_TRUE(model->forkLifterPos && goal->cropDropPoint) << "a crop needs the fork-lifter and a trolley";
        SCOPED_TRACE("the fork-lifter to the trolley");
        checkLegs(model->forkLifterPos->transform().position(), goal->cropDropPoint->transform().position(),
                  model->forkLifterPos.get());
        starter = nullptr;  // the tractor is parked for the trolley, not aimed at the way on
    }
    glm::vec3 from = model->truckPos->transform().position();
    std::vector<Object*> left;
    for (const auto& t : goal->targets) left.push_back(t.get());
    while (!left.empty()) {
        auto next = left.begin();
        if (!goal->inOrder)
            for (auto it = left.begin(); it != left.end(); ++it)
                if (glm::distance((*it)->transform().position(), from) < glm::distance((*next)->transform().position(), from)) next = it;
        SCOPED_TRACE(testing::Message() << "to " << (*next)->path());
        const glm::vec3 to = (*next)->transform().position();
        checkLegs(from, to, starter);
        starter = nullptr;
        from = to;
        left.erase(next);
    }
}

void LevelRoutesTest::checkLevel(const game::LevelInfo& l) {
    TearDown();
    SetUp();
    game::keys::InitialCutScenePlayed.set(1);
    run("play " + std::to_string(l.mode) + " " + std::to_string(l.level) + " 0");
    run("frames 3");
    game::LevelMeta* meta = game::Game_Controller::Instance()->ref_LevelMeta.get();
    ASSERT_NE(meta, nullptr);
    auto* route = engine().findComponent<MinimapRoute>();
    ASSERT_NE(route, nullptr);
    ASSERT_TRUE(meta->truckPos);

    // Where each task's leg starts: the farmer for the first task of a level
    // on foot, otherwise the tractor; each next leg from the last destination.
    const bool onFoot = meta->controlType == game::ControlType::TP_Control;
    // The farmer and the tractor themselves are not in the way.
    game::setActive(players().tpCharacter, false);
    glm::vec3 from = onFoot && meta->tpPos ? meta->tpPos->transform().position() : meta->truckPos->transform().position();
    for (size_t i = 0; i < meta->levelTasks.size(); ++i) {
        const game::TaskDetails& task = meta->levelTasks[i];
        SCOPED_TRACE(testing::Message() << "task " << i << " \"" << task.dialogues << "\"");
        // An entry that only holds a message text (shown by an action, never current) has no way to check.
        if (!task.map_DesPoint && !task.levelTaskTriggers) continue;
        ASSERT_TRUE(task.map_DesPoint) << "every task has a minimap destination";
        const glm::vec3 to = task.map_DesPoint->transform().position();
        const std::vector<glm::vec3> legs = route->routeBetween(from, to);
        for (const glm::vec3& p : legs)
            EXPECT_TRUE(insideTheHedge(p)) << "the route passes " << p.x << ", " << p.z << ", outside the farm's hedge";
        if (i == 0) {
            const Object* starter = onFoot ? meta->tpPos.get() : meta->truckPos.get();
            if (starter && legs.size() >= 2) {
                EXPECT_LT(degreesBetween(starter->transform().forward(), legs[1] - legs[0]), 50.0f)
                    << (onFoot ? "the farmer" : "the tractor") << " starts facing away from the way to go";
            }
        }
        // The farmer's walk to a parked tractor ends at the tractor itself.
        const bool toTractor = onFoot && i == 0;
        for (size_t k = 1; k < legs.size(); ++k) {
            const glm::vec3 end = toTractor && k + 1 == legs.size() ? legs[k] + glm::normalize(legs[k - 1] - legs[k]) * 4.0f : legs[k];
            const std::string hit = blocked(legs[k - 1], end);
            EXPECT_TRUE(hit.empty()) << "the route leg " << k << " runs into " << hit;
        }
        if (task.levelTaskArrowPaths) {
            const Object& arrows = *task.levelTaskArrowPaths;
            for (size_t k = 1; k < arrows.childCount(); ++k) {
                const std::string hit = blocked(arrows.child(k - 1)->transform().position(), arrows.child(k)->transform().position());
                EXPECT_TRUE(hit.empty()) << "the arrows " << k - 1 << "-" << k << " lead into " << hit;
            }
        }
        from = to;
        if (i == 0 && onFoot) from = meta->truckPos->transform().position();
    }
}

TEST_F(LevelRoutesTest, EveryLevelStartsFacingItsWayAndNoRouteRunsThroughAnything) {
    const std::vector<game::LevelInfo> levels = game::LevelCatalog::read(engine());
    ASSERT_FALSE(levels.empty());
    for (const game::LevelInfo& l : levels) {
        SCOPED_TRACE(testing::Message() << "mode " << l.mode << " level " << l.level << " \"" << l.title << "\"");
        if (l.mode == 4) checkGoalLevel(l);
        else checkLevel(l);
    }
}

}  // namespace
