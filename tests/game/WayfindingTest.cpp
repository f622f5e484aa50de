// Finding the way by looking: the direction pointer hovering in the view
// (its bearing, distance, colour and place on the screen), the minimap's
// marker and its heading-up turn.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/platform/Platform.h"
#include "engine/render/RenderComponents.h"
#include "kits/minimap/MinimapRoute.h"
#include "kits/minimap/RoutePointer.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

// Degrees from +Z towards +X on the ground.
float yawOf(glm::vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); }

class WayfindingTest : public GameplayTest {
protected:
    RoutePointer& pointer() { return *get<RoutePointer>("/RoutePointer"); }
    Object& arrow() { return *find("/RoutePointer/Arrow"); }
    const std::vector<glm::vec3>& route() { return engine().findComponent<MinimapRoute>()->route(); }
};

TEST(RoutePointerText, ShowsTheDistanceInMetresRoundedAsItGrows) {
    struct Case {
        float metres;
        const char* text;
    } cases[] = {{0.0f, "0 m"}, {3.4f, "3 m"}, {19.4f, "19 m"}, {19.6f, "20 m"}, {47.0f, "45 m"},
                 {98.0f, "100 m"}, {123.0f, "120 m"}, {-2.0f, "0 m"}};
    for (const Case& c : cases) EXPECT_EQ(RoutePointer::metres(c.metres), c.text) << c.metres;
}

// At the wheel on the first road: the arrow hovers at the middle of its HUD
// spot, points at the route's next waypoint, leans back to be read from above
// and says how far it is.
TEST_F(WayfindingTest, ThePointerPointsAtTheNextWaypointWithItsDistance) {
    startLevel(1);
    closeInstruction();
    run("frames 3");
    ASSERT_TRUE(arrow().activeInHierarchy());
    ASSERT_TRUE(pointer().waypoint().has_value());
    const std::vector<glm::vec3>& path = route();
    ASSERT_GE(path.size(), 2u);
    const glm::vec3 from = path.front(), to = *pointer().waypoint();
    EXPECT_GT(flatDistance(from, to), pointer().passRadius) << "a waypoint still ahead";
    const glm::vec3 forward = arrow().transform().rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(std::remainder(yawOf(forward) - yawOf(to - from), 360.0f), 0.0f, 1.0f) << "points at it";
    EXPECT_EQ(text("/UI/HUD/PointerSpot/Distance"), RoutePointer::metres(flatDistance(from, to)));

    Camera* camera = Camera::topmost(engine(), 1);
    ASSERT_NE(camera, nullptr);
    const glm::vec2 screen = Platform::screenSize();
    const glm::vec3 onScreen = camera->worldToScreenPoint(arrow().transform().position(), glm::ivec2(screen));
    const Rect spot = find("/UI/HUD/PointerSpot")->getComponent<ui::RectTransform>()->screenRect();
    EXPECT_NEAR(onScreen.x, spot.centre().x, 2.0f);
    EXPECT_NEAR(onScreen.y, spot.centre().y, 2.0f);
    EXPECT_GT(onScreen.z, 0.0f) << "in front of the camera";
    const glm::vec3 up = arrow().transform().rotation() * glm::vec3(0, 1, 0);
    const glm::vec3 toCamera = glm::normalize(camera->transform().position() - arrow().transform().position());
    EXPECT_NEAR(glm::degrees(std::asin(glm::dot(up, toCamera))), pointer().elevation, 1.0f) << "seen from above";
}

// Where the arrow's tip is on the screen, seen from its tail: what a player
// reads as "straight on", "bear left" or "turn round".
glm::vec2 screenDirection(Engine& engine, const Object& arrow) {
    Camera* camera = Camera::topmost(engine, 1);
    const glm::ivec2 screen(Platform::screenSize());
    const Transform& t = arrow.transform();
    const glm::vec3 tip = camera->worldToScreenPoint(t.position() + t.rotation() * glm::vec3(0, 0, 0.4f), screen);
    const glm::vec3 tail = camera->worldToScreenPoint(t.position() - t.rotation() * glm::vec3(0, 0, 0.4f), screen);
    return glm::normalize(glm::vec2(tip) - glm::vec2(tail));
}

// The arrow swings round at its own pace when the way turns, reads on the
// screen the way the player has to go, shows the last leg in its own colour
// and hides with the HUD.
TEST_F(WayfindingTest, ThePointerSwingsRoundAndShowsTheLastLegAndHidesWithTheHud) {
    startLevel(1);
    closeInstruction();
    run("frames 3");
    Object& far = engine().createObject("FarAway");
    auto headTo = [&](glm::vec3 offset) {
        far.transform().setPosition(tractor().transform().position() + offset);
        gm().routeTo(&far);
    };
    const glm::vec3 ahead = tractor().transform().forward(), right = tractor().transform().right();
    headTo(ahead * 40.0f);
    advanceReal(1.0);
    EXPECT_GT(screenDirection(engine(), arrow()).y, 0.9f) << "straight on: the arrow points up the screen";
    const float before = *pointer().heading();

    // A destination off to the right: the bearing jumps, the arrow swings.
    headTo(right * 40.0f);
    engine().frame(1.0 / 60.0);
    const float step = std::fabs(std::remainder(*pointer().heading() - before, 360.0f));
    EXPECT_GT(step, 1.0f);
    EXPECT_LE(step, pointer().turnSpeed / 60.0f + 0.5f) << "swings, does not jump";
    advanceReal(1.0);
    EXPECT_NEAR(std::remainder(*pointer().heading() - yawOf(*pointer().waypoint() - route().front()), 360.0f), 0.0f, 0.5f);
    EXPECT_GT(screenDirection(engine(), arrow()).x, 0.7f) << "to the right: the arrow points right";
    headTo(-right * 40.0f);
    advanceReal(1.0);
    EXPECT_LT(screenDirection(engine(), arrow()).x, -0.7f) << "to the left: the arrow points left";
    headTo(ahead * 15.0f);
    run("frames 2");
    EXPECT_TRUE(pointer().lastLegShown()) << "along this road: the destination is the next waypoint";
    EXPECT_EQ(arrow().getComponent<MeshRenderer>()->material.colour, pointer().lastLeg);

    game::setActive(Ref<Object>(find("/UI/HUD")), false);
    run("frames 1");
    EXPECT_FALSE(arrow().activeSelf()) << "hidden with the HUD (cut scenes, the loading panel)";
    EXPECT_FALSE(active("/UI/HUD/PointerSpot/Distance"));
    game::setActive(Ref<Object>(find("/UI/HUD")), true);
    headTo(glm::vec3(0.5f, 0, 0.5f));
    run("frames 1");
    EXPECT_FALSE(arrow().activeSelf()) << "at the destination there is nothing to point at";
}

}  // namespace
