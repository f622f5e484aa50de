// After a tool area or the seed shop has had the tractor, it stands facing
// the way on: the direction the minimap's route leads to the next stop, so
// the player drives off without turning round. Every tool area and shop of
// every level is played as a player meets it (driven into, its button
// pressed with the action key) and the tractor's heading is read then.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/play/LevelCatalog.h"
#include "game/play/SeedShop.h"
#include "game/tasks/FarmTriggers.h"
#include "game/tasks/ToolPickAndDrop.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

constexpr float kMostDegreesOff = 45.0f;

class WayOnTest : public GameplayTest {
protected:
    static float degreesBetween(glm::vec3 a, glm::vec3 b) {
        const glm::vec2 f(a.x, a.z), t(b.x, b.z);
        if (glm::length(f) < 1e-4f || glm::length(t) < 1e-4f) return 180.0f;
        return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(f), glm::normalize(t)), -1.0f, 1.0f)));
    }
    // Degrees round from +Z (north) towards +X, as the level data writes a rotation.
    static float yaw(glm::vec3 d) { return glm::degrees(std::atan2(d.x, d.z)); }
    // The tractor's heading off the way the route now leads, once the next task is current.
    void expectFacingTheWayOn(const std::string& step) {
        run("frames 2");
        const auto heading = gm().routeHeading();
        ASSERT_TRUE(heading.has_value()) << step << ": no route on";
        const glm::vec3 facing = tractor().transform().forward();
        EXPECT_LT(degreesBetween(facing, *heading), kMostDegreesOff)
            << step << " leaves the tractor facing away from the way on (facing " << yaw(facing) << " deg, the way on "
            << yaw(*heading) << " deg)";
    }
    void board(game::LevelMeta& meta) {
        Object* farmer = players().tpCharacter.get();
        ASSERT_NE(farmer, nullptr);
        farmer->transform().setPosition(meta.truckPos->transform().position() + glm::vec3(-2.0f, 0, 0));
        run("frames 3\nexpect active /UI/HUD/Actions/RideButton true\nkey Space tap");
        advance(1.2);
    }
    void throughToolArea(game::LevelMeta& meta, game::ToolPickAndDrop& pad) {
        const int task = meta.checkPointnum;
        driveTo(pad.transform().position());
        const std::string button = pad.attachTool ? "AttachButton" : "ReleaseButton";
        run("until 5 expect active /UI/HUD/Actions/" + button + " true\nkey Space tap");
        advance(2.5);  // the tool is handled behind the fade
        ASSERT_EQ(meta.checkPointnum, task + 1) << pad.object().path() << " moved the chain on";
        expectFacingTheWayOn(pad.object().path());
    }
    // Driven in along the route to it as the arrows lead, or turned round by
    // `arrivalTurn` degrees (overshot and come back): either way it leaves facing on.
    void throughShop(game::LevelMeta& meta, game::ShopTrigger& shop) {
        const int task = meta.checkPointnum;
        const std::vector<glm::vec3> way = gm().route();
        ASSERT_GE(way.size(), 2u);
        glm::vec3 in = way.back() - way[way.size() - 2];
        in.y = 0.0f;
        ASSERT_GT(glm::length(in), 0.1f);
        const float heading = std::atan2(in.x, in.z) + glm::radians(arrivalTurn);
        tractor().transform().setRotation(glm::angleAxis(heading, glm::vec3(0, 1, 0)));
        driveTo(shop.transform().position());
        run("until 3 expect active /UI/Screens/ShopPanel true");
        const glm::vec3 stopped = tractor().transform().position();
        run("key Space tap");
        advance(game::SeedShop::kConfirmSeconds + 0.1);
        ASSERT_EQ(meta.checkPointnum, task + 1) << shop.object().path() << " moved the chain on";
        const glm::vec3 moved = tractor().transform().position() - stopped;
        EXPECT_LT(glm::length(glm::vec2(moved.x, moved.z)), 0.5f) << "turned where it stopped";
        expectFacingTheWayOn(shop.object().path());
    }
    float arrivalTurn = 0.0f;
    void playLevel(const game::LevelInfo& l);
};

void WayOnTest::playLevel(const game::LevelInfo& l) {
    game::LevelMeta& meta = levelIn(l.mode, l.level);
    run("frames 2");
    if (active("/UI/Screens/InstructionPanel")) run("key Enter tap");
    if (meta.controlType == game::ControlType::TP_Control) board(meta);
    // Tasks other than tool areas and the shop are skipped over as if done.
    while (game::TaskDetails* task = meta.currentTask()) {
        const bool last = meta.checkPointnum + 1 >= static_cast<int>(meta.levelTasks.size());
        Object* triggers = task->levelTaskTriggers.get();
        auto* pad = triggers ? triggers->getComponentInChildren<game::ToolPickAndDrop>() : nullptr;
        auto* shop = triggers ? triggers->getComponentInChildren<game::ShopTrigger>() : nullptr;
        if (last) break;
        if (pad && !pad->endLevel) throughToolArea(meta, *pad);
        else if (shop) throughShop(meta, *shop);
        else meta.UpdateLevelCheckpoint();
        if (testing::Test::HasFatalFailure()) return;
    }
}

TEST_F(WayOnTest, EveryToolAreaAndShopLeavesTheTractorFacingTheWayOn) {
    const std::vector<game::LevelInfo> levels = game::LevelCatalog::read(engine());
    ASSERT_FALSE(levels.empty());
    for (const game::LevelInfo& l : levels) {
        SCOPED_TRACE(testing::Message() << "mode " << l.mode << " level " << l.level << " \"" << l.title << "\"");
        for (const float turn : {0.0f, 180.0f}) {
            SCOPED_TRACE(testing::Message() << "arriving at a shop turned " << turn << " deg from the way in");
            TearDown();
            SetUp();
            startLevelIn(l.mode, l.level);
            Object* level = find(levelPath(l.mode, l.level));
            ASSERT_NE(level, nullptr);
            if (l.mode == 4) {
                // Time trials end on goals and have no tool area to play through yet.
                EXPECT_EQ(level->getComponentInChildren<game::ToolPickAndDrop>(true), nullptr)
                    << "a tool area in time trials: check its way on here too";
                break;
            }
            if (turn != 0.0f && !level->getComponentInChildren<game::ShopTrigger>(true)) break;
            arrivalTurn = turn;
            playLevel(l);
        }
    }
}

}  // namespace
