// The line "PROGRESS IS NOT SAVED" at the foot of the screen and the
// subtitles of the cut scenes (the first level's fly-over, the passengers'
// pick-up and drop-off) keep apart on every screen shape: a player reads
// both, neither written over the other.
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/render/Rect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

class CaptionLayoutTest : public GameplayTest {
protected:
    void TearDown() override {
        GameplayTest::TearDown();
        Platform::setScreen({1280, 720});
    }
    Rect rectOf(const std::string& path) {
        auto* rt = get<ui::RectTransform>(path);
        EXPECT_NE(rt, nullptr) << path;
        return rt ? rt->screenRect() : Rect{};
    }
};

TEST_F(CaptionLayoutTest, TheProgressNoticeNeverCoversACutSceneSubtitle) {
    startLevel(0, /*firstRun=*/true);
    ASSERT_TRUE(active("/OpeningCutScene"));
    find("/ProgressNotice/Layer")->setActive(true);
    // The passengers' cut scenes, shown over the level as their tasks show them.
    auto* loader = engine().service<SceneLoader>();
    for (const char* prefab : {"tasks/pickup_cutscene", "tasks/dropoff_cutscene"}) {
        Object* scene = loader->instantiate(prefab, nullptr);
        ASSERT_NE(scene, nullptr) << prefab;
        scene->setName(std::string(prefab).substr(6));
        scene->setActive(true);
    }
    run("frames 1");
    const std::vector<std::string> captions = {"/OpeningCutScene/Letterbox/Caption", "/pickup_cutscene/Letterbox/Caption",
                                               "/dropoff_cutscene/Letterbox/Caption"};
    for (const glm::ivec2 size : {glm::ivec2{1280, 720}, glm::ivec2{1920, 1080}, glm::ivec2{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Platform::setScreen(size);
        ui::UiSystem::of(engine())->layout();
        const Rect notice = rectOf("/ProgressNotice/Layer/Safe/Strip");
        ASSERT_FALSE(notice.empty());
        for (const std::string& caption : captions) {
            const Rect line = rectOf(caption);
            EXPECT_FALSE(line.empty()) << caption;
            EXPECT_TRUE(intersect(notice, line).empty()) << caption << " (" << line.y << " to " << line.top()
                                                         << ") runs under the notice (" << notice.y << " to "
                                                         << notice.top() << ")";
        }
    }
}

}  // namespace
