// Every level of the first three modes played start to finish by the
// autopilot through its scenario script (assets/demo/mode<M>_level<N>.txt):
// the same buttons, controls and triggers a player goes through, so each
// level is proven completable. The demo of the first level is one more case.
#include <filesystem>
#include <set>

#include <fmt/format.h>

#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

struct DemoCase {
    int mode;
    int level;
    int coins;  // the level's reward plus the coins picked up on the way
    const char* script = nullptr;  // default: demo/mode<M>_level<N>.txt
};

std::string scriptOf(const DemoCase& c) {
    return c.script ? std::string(c.script) : fmt::format("mode{}_level{}.txt", c.mode, c.level);
}

void PrintTo(const DemoCase& c, std::ostream* os) { *os << scriptOf(c); }

class DemoTest : public GameplayTest, public ::testing::WithParamInterface<DemoCase> {};

TEST_P(DemoTest, PlaysTheLevelToTheCompleteScreen) {
    const DemoCase& c = GetParam();
    auto result = runtime->scenario().runFile((Platform::assetFolder() / "demo" / scriptOf(c)).string());
    ASSERT_TRUE(result.ok) << result.error << "\n" << out.str();
    EXPECT_TRUE(active("/UI/Screens/CompleteScreen"));
    EXPECT_FALSE(gm().GameOver());
    EXPECT_EQ(game::keys::TotalCoinsEarned.get(), c.coins);
    // A fresh store has only the mode's first level open: finishing it opens the next.
    EXPECT_EQ(game::keys::TotalLevelsUnlockedMode(c.mode).get(), c.level == 0 ? 1 : 0);
    EXPECT_NE(out.str().find("Level complete"), std::string::npos);
}

std::string caseName(const ::testing::TestParamInfo<DemoCase>& info) {
    return fmt::format("Mode{}Level{}{}", info.param.mode, info.param.level, info.param.script ? "Demo" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, DemoTest,
    ::testing::Values(DemoCase{1, 0, 100, "level0.txt"}, DemoCase{1, 0, 100}, DemoCase{1, 1, 195}, DemoCase{1, 2, 200},
                      DemoCase{1, 3, 280}, DemoCase{1, 4, 330}, DemoCase{1, 5, 350}, DemoCase{1, 6, 445},
                      DemoCase{1, 7, 450}, DemoCase{2, 0, 100}, DemoCase{2, 1, 150}, DemoCase{2, 2, 200},
                      DemoCase{2, 3, 250}, DemoCase{2, 4, 330}, DemoCase{2, 5, 350}, DemoCase{2, 6, 400},
                      DemoCase{2, 7, 450}, DemoCase{3, 0, 100}, DemoCase{3, 1, 150}, DemoCase{3, 2, 230},
                      DemoCase{3, 3, 250}, DemoCase{3, 4, 300}, DemoCase{3, 5, 350}, DemoCase{3, 6, 400},
                      DemoCase{3, 7, 450}),
    caseName);

// The demo as `furrow --demo` plays it without a display, drawn for real:
// every screenshot it writes shows the game (a lit scene with its screen on
// it), none a covered or empty frame.
TEST(DemoShots, EveryScreenshotOfTheHeadlessDemoShowsTheGame) {
    TempDir dir;
    const std::filesystem::path shots = dir / "shots";
    std::filesystem::create_directories(shots);
    LogCapture logs;
    std::ostringstream out;
    RuntimeOptions options;
    options.dataDir = (dir / "data").string();
    options.display = Display::Offscreen;
    options.shotsDir = shots.string();
    game::Game_Controller::unloadForTests();
    {
        Runtime runtime(options, out);
        ASSERT_TRUE(runtime.start());
        if (!runtime.screenshot((dir / "probe.png").string())) GTEST_SKIP() << "no GL context here";
        auto result = runtime.scenario().runFile((Platform::assetFolder() / "demo" / "level0.txt").string());
        ASSERT_TRUE(result.ok) << result.error << "\n" << out.str();
    }
    game::Game_Controller::unloadForTests();
    int pictures = 0;
    for (const auto& file : std::filesystem::directory_iterator(shots)) {
        SCOPED_TRACE(file.path().filename().string());
        const Image shot = Image::load(file.path().string());
        ASSERT_FALSE(shot.empty());
        ++pictures;
        std::set<uint32_t> colours;
        int dark = 0, seen = 0;
        for (int y = 0; y < shot.height(); y += 4)
            for (int x = 0; x < shot.width(); x += 4) {
                const glm::u8vec4 p = shot.at(x, y);
                colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
                if (p[0] + p[1] + p[2] < 60) ++dark;
                ++seen;
            }
        EXPECT_GT(colours.size(), 400u) << "a lit, textured scene, not a flat fill";
        EXPECT_LT(dark, seen / 4) << "not covered by the fader";
    }
    EXPECT_GE(pictures, 3) << "the demo's screenshots were written";
}

}  // namespace
