// Each level of the first mode played start to finish by the autopilot
// through the scripts the demo uses: the same buttons, controls and triggers
// a player goes through.
#include "engine/platform/Platform.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

struct DemoCase {
    const char* script;
    int level;
    int coins;  // the level's reward plus the coins picked up on the way
    int unlocked;  // the mode's progress key afterwards (a fresh store has only level 0 open)
};

void PrintTo(const DemoCase& c, std::ostream* os) { *os << c.script; }

class DemoTest : public GameplayTest, public ::testing::WithParamInterface<DemoCase> {};

TEST_P(DemoTest, PlaysTheLevelToTheCompleteScreen) {
    const DemoCase& c = GetParam();
    auto result = runtime->scenario().runFile((Platform::assetFolder() / "demo" / c.script).string());
    ASSERT_TRUE(result.ok) << result.error << "\n" << out.str();
    EXPECT_TRUE(active("/UI/Screens/CompleteScreen"));
    EXPECT_FALSE(gm().GameOver());
    EXPECT_EQ(game::keys::TotalCoinsEarned.get(), c.coins);
    EXPECT_EQ(game::keys::TotalLevelsUnlockedMode(1).get(), c.unlocked);
    EXPECT_NE(out.str().find("Level complete"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Mode1, DemoTest,
                         ::testing::Values(DemoCase{"level0.txt", 0, 100, 1}, DemoCase{"level1.txt", 1, 195, 0},
                                           DemoCase{"level2.txt", 2, 200, 0}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
