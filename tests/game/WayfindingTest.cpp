// Finding the way by looking: the direction pointer hovering in the view
// (its bearing, distance, colour and place on the screen), the minimap's
// marker and its heading-up turn.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/platform/Platform.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/Primitives.h"
#include "kits/minimap/MinimapRoute.h"
#include "kits/minimap/MinimapView.h"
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
    ASSERT_TRUE(pointer().heading().has_value());
    EXPECT_NEAR(std::remainder(*pointer().heading() - yawOf(to - from), 360.0f), 0.0f, 1.0f) << "points at it";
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

// The marker is a dart long enough to read its heading: at least 36 px on a
// 1280 x 720 screen at the minimap's scale.
TEST_F(WayfindingTest, TheMinimapMarkerIsAnArrowAtLeast36PixelsLong) {
    startLevel(1);
    closeInstruction();
    run("frames 2");
    auto* camera = get<Camera>("/Cameras/MinimapCamera");
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->orthographic);
    const std::shared_ptr<const MeshData> mesh = ModelLibrary::global().get("minimap_arrow");
    ASSERT_NE(mesh, nullptr);
    const Bounds b = mesh->bounds();
    const float pixelsPerMetre = camera->pixelViewport({1280, 720}).height / (2.0f * camera->orthographicSize);
    EXPECT_GE(b.size().z * pixelsPerMetre, 36.0f) << "long";
    // A point forward on the middle line, the back corners out to the sides,
    // and a deep notch: the middle of the back cut in a third of the length.
    // Wide enough for the notch to show: slim darts read backwards at a glance.
    float tipX = 0.0f, cornerX = 0.0f, middleBack = b.max.z;
    for (const Vertex& v : mesh->vertices) {
        if (v.position.z >= b.max.z - 1e-3f) tipX = std::max(tipX, std::fabs(v.position.x));
        if (v.position.z <= b.min.z + 1e-3f) cornerX = std::max(cornerX, std::fabs(v.position.x));
        if (std::fabs(v.position.x) < 0.3f) middleBack = std::min(middleBack, v.position.z);
    }
    EXPECT_LT(tipX, 0.3f) << "the point";
    EXPECT_GT(cornerX, b.size().x * 0.4f) << "the back corners";
    EXPECT_GT(middleBack - b.min.z, b.size().z * 0.25f) << "a deep notch";
    EXPECT_GT(b.size().x, b.size().z * 0.6f) << "wide enough for the notch to show";
    EXPECT_LT(b.size().x, b.size().z) << "longer than wide: the point leads";
}

// A see-through beam fans out from the marker the way the player faces, so
// which corner of the arrowhead leads is never in doubt, whatever way the map
// is turned.
TEST_F(WayfindingTest, TheMinimapMarkerCastsABeamTheWayThePlayerFaces) {
    startLevel(1);
    closeInstruction();
    tractor().transform().setRotation(glm::angleAxis(glm::radians(120.0f), glm::vec3(0, 1, 0)));
    advance(0.6);
    Object* marker = players().miniMapPlayerIndicator.get();  // rides on whoever the player is
    ASSERT_NE(marker, nullptr);
    Object* beam = marker->findChild("Beam");
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(beam->activeInHierarchy());
    auto* mr = beam->getComponent<MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    EXPECT_TRUE(mr->material.transparent);
    EXPECT_LT(mr->material.colour.a, 0.8f) << "the map shows through";
    EXPECT_EQ(mr->layer, marker->getComponent<MeshRenderer>()->layer) << "drawn by the minimap camera";
    const std::optional<MeshData> mesh = primitives::shape(mr->shape, mr->size, mr->segments);
    ASSERT_TRUE(mesh.has_value());
    const glm::vec3 centre = marker->transform().position();
    const glm::vec3 f = tractor().transform().forward();
    const glm::vec2 ahead = glm::normalize(glm::vec2(f.x, f.z));
    float nearest = 1e9f, reach = 0.0f, behind = 0.0f;
    for (const Vertex& v : mesh->vertices) {
        const glm::vec3 w = glm::vec3(beam->transform().localToWorld() * glm::vec4(v.position, 1.0f));
        const glm::vec2 d(w.x - centre.x, w.z - centre.z);
        nearest = std::min(nearest, glm::length(d));
        reach = std::max(reach, glm::dot(d, ahead));
        behind = std::min(behind, glm::dot(d, ahead));
    }
    EXPECT_LT(nearest, 1.5f) << "the beam starts at the player";
    EXPECT_GT(reach, 25.0f) << "and reaches out ahead";
    EXPECT_GT(behind, -1.5f) << "never behind";
}

// North up until the map is tapped; then the map turns with the player (the
// way ahead at the top), the N badge goes round the frame to where north is,
// and the choice holds for the next level.
TEST_F(WayfindingTest, ATapOnTheMinimapTurnsItWithThePlayerAndTheChoiceIsKept) {
    startLevel(1);
    closeInstruction();
    auto* view = get<MinimapView>("/Cameras/MinimapCamera");
    ASSERT_NE(view, nullptr);
    Object& camera = *find("/Cameras/MinimapCamera");
    auto screenUp = [&] { return camera.transform().rotation() * glm::vec3(0, 1, 0); };
    auto badge = [&] { return find("/UI/HUD/MinimapFrame/NorthBadge")->getComponent<ui::RectTransform>()->anchoredPosition; };
    // Face east.
    tractor().transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    advance(0.6);
    EXPECT_FALSE(view->headingUp);
    EXPECT_NEAR(glm::dot(screenUp(), glm::vec3(0, 0, 1)), 1.0f, 1e-3f) << "north at the top";
    EXPECT_NEAR(badge().x, 0.0f, 0.5f);
    EXPECT_GT(badge().y, 80.0f) << "the N on the frame's top edge";

    run("click /UI/HUD/MinimapFrame");
    run("frames 2");
    EXPECT_TRUE(view->headingUp);
    EXPECT_EQ(game::keys::MinimapHeadingUp.get(), 1);
    const glm::vec3 ahead = tractor().transform().forward();
    EXPECT_NEAR(glm::dot(screenUp(), glm::normalize(glm::vec3(ahead.x, 0, ahead.z))), 1.0f, 1e-2f) << "the way ahead at the top";
    EXPECT_LT(badge().x, -100.0f) << "facing east, north is on the left";
    EXPECT_NEAR(badge().y, 0.0f, 5.0f);

    run("play 1 2 0");
    run("until 2 expect active /Levels/Mode1/Level2 true");
    EXPECT_TRUE(get<MinimapView>("/Cameras/MinimapCamera")->headingUp) << "kept for the next level";
    run("click /UI/Screens/InstructionPanel/Window/OkButton\nclick /UI/HUD/MinimapFrame\nframes 1");
    EXPECT_FALSE(get<MinimapView>("/Cameras/MinimapCamera")->headingUp);
    EXPECT_EQ(game::keys::MinimapHeadingUp.get(), 0);
}

// The script that takes docs/screens' way-finding pictures still plays
// (headless it notes the pictures and skips them).
TEST_F(WayfindingTest, ThePicturesScriptStillPlays) {
    auto result = runtime->scenario().runFile((Platform::assetFolder() / "demo" / "wayfinding.txt").string());
    ASSERT_TRUE(result.ok) << result.error << "\n" << out.str();
    EXPECT_FALSE(get<MinimapView>("/Cameras/MinimapCamera")->headingUp) << "north up again at its end";
    EXPECT_TRUE(active("/UI/HUD/MusicPlayer/Tray"));
}

}  // namespace
