// What the UI draws through the renderer: one pass per canvas in order,
// images plain, filled and rounded, text scaled with the screen, clipping by
// scroll views, canvas-group fading, pictures resolved by name.
#include "tests/ui/UiFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

using UiDrawTest = UiTest;
using Kind = FrameRecord::QuadKind;

// Layout units equal pixels here: a 120-unit box centred on the 1280 by 720 screen starts at 640 -
// 60 = 580 and 360 - 60 = 300. The quad carries the component's fill settings translated into the
// renderer's own enums, where Radial becomes Radial360.
TEST_F(UiDrawTest, RadialFillIsRecordedWithItsAmountAndOrigin) {
    Object& root = canvas().object();
    Object& ring = box(root, "Timer", {0, 0}, {120, 120});
    auto* img = ring.getComponent<ui::Image>();
    img->fillMethod = ui::FillMode::Radial;
    img->fillOrigin = ui::FillFrom::Top;
    img->fillAmount = 0.25f;
    img->fillClockwise = false;
    const FrameRecord& f = drawFrame();
    ASSERT_EQ(f.quads.size(), 1u);
    const auto& q = f.quads[0];
    EXPECT_EQ(q.kind, Kind::FilledImage);
    ASSERT_TRUE(q.fill.has_value());
    EXPECT_EQ(q.fill->method, FillMethod::Radial360);
    EXPECT_EQ(q.fill->origin, FillOrigin::Top);
    EXPECT_FLOAT_EQ(q.fill->amount, 0.25f);
    EXPECT_FALSE(q.fill->clockwise);
    expectRect(q.rect, 580, 300, 120, 120);

    // The setter clamps, so 1.7 reaches the renderer as 1.0. The method is changed on the same
    // component before the second draw, which shows that fill settings are read afresh for each
    // frame.
    img->SetFillAmount(1.7f);
    img->fillMethod = ui::FillMode::Horizontal;
    const FrameRecord& g = drawFrame();
    EXPECT_EQ(g.quads[0].fill->method, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(g.quads[0].fill->amount, 1.0f);
}

// The wide screen makes the choice of axis matter. Matching height gives 1080 / 720 = 1.5, while
// matching width would give 2340 / 1280, about 1.83, and every size below would differ.
TEST_F(UiDrawTest, ImagesTextsAndPanelsScaleWithTheScreen) {
    screen({2340, 1080});
    ui::Canvas& c = canvas();
    c.matchWidthOrHeight = 1.0f;  // 1.5 px per unit
    Object& panelObj = box(c.object(), "Panel", {0, 0}, {400, 200});
    auto* panel = panelObj.getComponent<ui::Image>();
    panel->panel = true;
    panel->colour = colourFromHex(0x2e7d32);
    // Anchors from 0,0 to 1,1 with zero offsets stretch the label over its parent, so its text box
    // must equal the panel's rectangle.
    Object& labelObj = node(panelObj, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    auto* label = labelObj.addComponent<ui::Text>();
    label->text = "Level 3";
    label->fontSize = 36;
    label->hAlign = HAlign::Centre;
    label->vAlign = VAlign::Middle;
    label->outlineWidth = 2;
    label->wrap = true;
    const FrameRecord& f = drawFrame();
    ASSERT_EQ(f.uiPasses.size(), 1u);
    EXPECT_FALSE(f.uiPasses[0].has_value()) << "an overlay covers the whole frame";
    ASSERT_EQ(f.quads.size(), 1u);
    EXPECT_EQ(f.quads[0].kind, Kind::Panel);
    EXPECT_EQ(f.quads[0].colour, colourFromHex(0x2e7d32));
    // The centre of the screen is 1170, 540. The 400 by 200 panel becomes 600 by 300 pixels, so
    // half of each is taken off to reach the corner at 870, 390.
    expectRect(f.quads[0].rect, 1170 - 300, 540 - 150, 600, 300);
    const auto* t = f.findText("Level 3");
    ASSERT_NE(t, nullptr);
    // Font size and outline are given in canvas units and scale like rectangles do: 36 * 1.5 = 54
    // and 2 * 1.5 = 3.
    EXPECT_FLOAT_EQ(t->style.size, 54.0f);
    EXPECT_FLOAT_EQ(t->style.outlineWidth, 3.0f);
    EXPECT_EQ(t->style.hAlign, HAlign::Centre);
    EXPECT_EQ(t->style.vAlign, VAlign::Middle);
    EXPECT_TRUE(t->style.wrap);
    expectRect(t->box, 870, 390, 600, 300);
}

// A turned wheel draws itself, its segments and their labels turned by the
// wheel's turn (plus their own) about each one's centre; what is not turned
// draws upright.
TEST_F(UiDrawTest, TurnedObjectsDrawTurnedAboutTheirCentres) {
    Object& root = canvas().object();
    Object& wheel = box(root, "Wheel", {0, 0}, {300, 300});
    // Sits 100 units from the wheel's centre along y. The quarter turn carries that offset onto
    // the x axis, so the centre lands at 640 - 100 = 540 and level with the wheel at 360.
    Object& segment = box(wheel, "Segment", {0, 100}, {60, 40});
    Object& label = node(segment, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    label.addComponent<ui::Text>()->text = "5";
    // A child of the turned segment with a turn of its own, so the angles add up along the parent
    // chain: 90 + 0 + 15 = 105.
    Object& tilted = box(segment, "Tilted", {0, 0}, {10, 10});
    tilted.transform().setLocalEulerAngles({0, 0, 15});
    // A sibling of the wheel rather than a child, so the wheel's turn must not reach it.
    box(root, "Pointer", {0, 200}, {20, 20});
    wheel.transform().setLocalEulerAngles({0, 0, 90});
    const FrameRecord& f = drawFrame();
    // The quads come in tree order: wheel, segment, tilted box, pointer. The label is recorded as
    // text, so it takes no place among these indices.
    ASSERT_EQ(f.quads.size(), 4u);
    ASSERT_TRUE(f.quads[0].turn.has_value());
    EXPECT_NEAR(f.quads[0].turn->degrees, 90, 1e-3);
    EXPECT_NEAR(f.quads[0].turn->centre.x, 640, 1e-3);
    ASSERT_TRUE(f.quads[1].turn.has_value()) << "the segment";
    EXPECT_NEAR(f.quads[1].turn->degrees, 90, 1e-3);
    EXPECT_NEAR(f.quads[1].turn->centre.x, 540, 1e-3) << "about its own centre, carried round to the left";
    EXPECT_NEAR(f.quads[1].turn->centre.y, 360, 1e-3);
    const auto* t = f.findText("5");
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->turn.has_value()) << "the label turns with its segment";
    EXPECT_NEAR(t->turn->degrees, 90, 1e-3);
    ASSERT_TRUE(f.quads[2].turn.has_value());
    EXPECT_NEAR(f.quads[2].turn->degrees, 105, 1e-3) << "its own turn on top of the wheel's";
    EXPECT_FALSE(f.quads[3].turn.has_value()) << "the pointer is not turned";
}

// A thin bar turned upright takes taps where it is drawn, not where its
// upright rectangle would lie.
TEST_F(UiDrawTest, ATurnedButtonTakesTapsWhereItIsDrawn) {
    Object& root = canvas().object();
    ui::Button& bar = button(root, "Bar", {0, 0}, {200, 20});
    bar.onClick.push_back(callTo("Hit"));
    bar.object().transform().setLocalEulerAngles({0, 0, 90});
    // Turned, the bar covers x 630 to 650 and y 260 to 460, so this point is inside. Unturned it
    // would cover only y 350 to 370 and the tap would miss.
    tap({640, 440});
    EXPECT_EQ(recorder().calls.size(), 1u) << "up the turned bar";
    // The reverse case: x 720 lies within the unturned span of 540 to 740 but 70 pixels outside
    // the turned bar. The call count is cumulative, so staying at 1 means this tap added nothing.
    tap({720, 360});
    EXPECT_EQ(recorder().calls.size(), 1u) << "beside it, where it lay before the turn";
}

// The colours serve as name tags for the quads. The expected order A, A1, B is depth first: a
// child draws before its parent's next sibling, not after all the parents.
TEST_F(UiDrawTest, ParentsDrawBeforeChildrenAndInactiveObjectsNotAtAll) {
    Object& root = canvas().object();
    Object& a = box(root, "A", {0, 0}, {100, 100});
    a.getComponent<ui::Image>()->colour = colourFromHex(0x110000);
    Object& a1 = box(a, "A1", {0, 0}, {50, 50});
    a1.getComponent<ui::Image>()->colour = colourFromHex(0x220000);
    Object& b = box(root, "B", {0, 0}, {100, 100});
    b.getComponent<ui::Image>()->colour = colourFromHex(0x330000);
    Object& hidden = box(root, "Hidden", {0, 0}, {100, 100});
    // Two ways of not drawing are covered: a whole object made inactive here, and below an active
    // object whose image component alone is disabled. Neither leaves a quad.
    hidden.setActive(false);
    box(b, "Off", {0, 0}, {10, 10}).getComponent<ui::Image>()->setEnabled(false);
    const FrameRecord& f = drawFrame();
    ASSERT_EQ(f.quads.size(), 3u);
    EXPECT_EQ(f.quads[0].colour, colourFromHex(0x110000));
    EXPECT_EQ(f.quads[1].colour, colourFromHex(0x220000));
    EXPECT_EQ(f.quads[2].colour, colourFromHex(0x330000));
}

TEST_F(UiDrawTest, CanvasesDrawCameraLayersFirstThenOverlaysBySortOrder) {
    Object& cam = engine.createObject("UiCamera");
    // Stands in for a render system by giving the pixel rectangle of one camera object. It keeps
    // returning that rectangle after the camera is switched off, so the later fall back to an
    // overlay has to come from the UI's own check of the object.
    ui.setCameraViewport([&](Object& o) -> std::optional<Rect> {
        if (&o == &cam) return Rect{100, 50, 640, 360};
        return std::nullopt;
    });
    ui::Canvas& top = canvas("Top");
    top.sortOrder = 3;
    ui::Canvas& low = canvas("Low");
    low.sortOrder = -1;
    ui::Canvas& world = canvas("World");
    world.renderMode = ui::RenderMode::Camera;
    world.camera = Ref<Object>(cam);
    // The highest sort order of the three, yet this canvas is expected in pass 0, because camera
    // canvases go before overlays whatever their order. Creation order does not decide either: Top
    // is made first and draws last.
    world.sortOrder = 10;
    for (auto* c : {&top, &low, &world}) {
        Object& o = box(c->object(), c->object().name() + "Box", {0, 0}, {100, 100});
        o.addComponent<ui::Text>()->text = c->object().name();
    }
    const FrameRecord& f = drawFrame();
    ASSERT_EQ(f.uiPasses.size(), 3u);
    ASSERT_TRUE(f.uiPasses[0].has_value());
    EXPECT_EQ(*f.uiPasses[0], (Rect{100, 50, 640, 360}));
    EXPECT_FALSE(f.uiPasses[1].has_value());
    EXPECT_FALSE(f.uiPasses[2].has_value());
    EXPECT_EQ(f.findText("World")->uiPass, 0);
    EXPECT_EQ(f.findText("Low")->uiPass, 1);
    EXPECT_EQ(f.findText("Top")->uiPass, 2);
    // Inside its camera's viewport (half the reference size: half scale), in
    // the pass's own coordinates.
    expectRect(f.findText("World")->box, 295, 155, 50, 50);
    EXPECT_NEAR(world.scaleFactor(), 0.5f, 1e-6);

    // Over the screen again once its camera is switched off.
    cam.setActive(false);
    const FrameRecord& g = drawFrame();
    EXPECT_FALSE(g.uiPasses[0].has_value());
    EXPECT_EQ(g.findText("Low")->uiPass, 0);
    EXPECT_EQ(g.findText("Top")->uiPass, 1);
    EXPECT_EQ(g.findText("World")->uiPass, 2) << "drawn as an overlay, by its sort order (10)";
}

TEST_F(UiDrawTest, ScrollViewClipsItsContent) {
    Object& root = canvas().object();
    Object& view = box(root, "List", {0, 0}, {400, 100});
    view.addComponent<ui::ScrollView>();
    // Centred 300 units right of the view, this item spans x 890 to 990, wholly past the view's
    // right edge at 840. It is still recorded as a quad carrying the clip rectangle, so the count
    // below includes it.
    box(view, "Item", {300, 0}, {100, 100});
    // A sibling drawn after the view, which shows that the clip ends with the view's subtree.
    box(root, "After", {0, 0}, {10, 10});
    const FrameRecord& f = drawFrame();
    ASSERT_EQ(f.quads.size(), 3u);
    EXPECT_FALSE(f.quads[0].clip.has_value()) << "the view's own image is not clipped";
    ASSERT_TRUE(f.quads[1].clip.has_value());
    EXPECT_EQ(*f.quads[1].clip, (Rect{440, 310, 400, 100}));
    EXPECT_FALSE(f.quads[2].clip.has_value());
}

TEST_F(UiDrawTest, CanvasGroupAlphaFadesItsSubtree) {
    Object& root = canvas().object();
    Object& panel = box(root, "Panel", {0, 0}, {200, 200});
    panel.getComponent<ui::Image>()->colour = {1, 1, 1, 0.5f};
    box(panel, "Child", {0, 0}, {20, 20});
    auto* group = panel.addComponent<ui::CanvasGroup>();
    group->alpha = 0.5f;
    const FrameRecord& f = drawFrame();
    ASSERT_EQ(f.quads.size(), 2u);
    // The group also fades the object it sits on: the panel's own alpha of 0.5 times the group's
    // 0.5 gives 0.25, while the opaque child gets 1 * 0.5.
    EXPECT_FLOAT_EQ(f.quads[0].colour.a, 0.25f);
    EXPECT_FLOAT_EQ(f.quads[1].colour.a, 0.5f);
    group->alpha = 0.0f;
    EXPECT_TRUE(drawFrame().quads.empty()) << "a faded-out group draws nothing";
}

TEST_F(UiDrawTest, PicturesAreResolvedByName) {
    const TextureId coin = renderer.createTexture(furrow::Image(4, 4, colours::white), TextureOptions{});
    ui.setTextureResolver([&](std::string_view name) -> std::optional<TextureId> {
        if (name == "coin") return coin;
        return std::nullopt;
    });
    Object& root = canvas().object();
    box(root, "Coin", {0, 0}, {64, 64}).getComponent<ui::Image>()->picture.name = "coin";
    // A name the resolver does not know still draws a quad, just without a texture, and the
    // renderer rejects nothing.
    box(root, "Unknown", {0, 0}, {64, 64}).getComponent<ui::Image>()->picture.name = "nothing";
    const FrameRecord& f = drawFrame();
    ASSERT_EQ(f.quads.size(), 2u);
    ASSERT_TRUE(f.quads[0].texture.has_value());
    EXPECT_EQ(*f.quads[0].texture, coin);
    EXPECT_FALSE(f.quads[1].texture.has_value());
    EXPECT_EQ(renderer.rejectedDraws(), 0);
}

TEST_F(UiDrawTest, PressedButtonDrawsTinted) {
    Object& root = canvas().object();
    ui::Button& b = button(root, "Play", {0, 0});
    b.getComponent<ui::Image>()->colour = {1.0f, 0.5f, 1.0f, 1.0f};
    input.pointerDown(1, {640, 360});
    // The pointer goes down on the button's centre and is never released. The event has to be
    // processed before the draw for the button to count as pressed.
    ui.processInput();
    const FrameRecord& f = drawFrame();
    ASSERT_EQ(f.quads.size(), 1u);
    // The pressed tint multiplies the image's own colour instead of replacing it: 1.0 * 0.78 =
    // 0.78 and 0.5 * 0.78 = 0.39.
    EXPECT_NEAR(f.quads[0].colour.r, 0.78f, 1e-5);
    EXPECT_NEAR(f.quads[0].colour.g, 0.39f, 1e-5);
}

}  // namespace

#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"

namespace {

using UiRenderHookTest = furrow::test::UiTest;

// Runs the UI through a real render system and whole engine frames, with no resolver set by hand:
// connectTo has to supply both the picture lookup and the camera viewports.
TEST_F(UiRenderHookTest, ConnectedUiDrawsAfterTheCamerasWithLibraryPicturesAndCameraViewports) {
    auto null = std::make_shared<NullRenderer>(glm::ivec2(1280, 720));
    auto render = std::make_shared<RenderSystem>(engine, null);
    engine.addSystem(render);
    ui.connectTo(*render);

    Object& camObj = engine.createObject("StoreCamera");
    auto* cam = camObj.addComponent<Camera>();
    cam->viewport = {0.5f, 0.0f, 0.5f, 1.0f};  // the right half of the screen
    ui::Canvas& store = canvas("Store");
    store.renderMode = ui::RenderMode::Camera;
    store.camera = Ref<Object>(camObj);
    // The viewport is 640 by 720, so matching height gives a scale of 1, where matching width
    // would halve it.
    store.matchWidthOrHeight = 1.0f;  // full height: one pixel per unit
    box(store.object(), "Badge", {0, 0}, {100, 100}).getComponent<ui::Image>()->picture.name = "checker";
    ui::Canvas& hud = canvas("Hud");
    box(hud.object(), "Coins", {0, 0}, {100, 100}).addComponent<ui::Text>()->text = "500";

    engine.frame(1.0 / 60);
    const FrameRecord& f = null->lastFrame();
    ASSERT_EQ(f.cameras.size(), 1u);
    ASSERT_EQ(f.uiPasses.size(), 2u);
    ASSERT_TRUE(f.uiPasses[0].has_value());
    // The camera's viewport is in fractions of the frame, and the pass gets it in pixels: 0.5 *
    // 1280 = 640 for both the left edge and the width.
    EXPECT_EQ(*f.uiPasses[0], (Rect{640, 0, 640, 720}));
    ASSERT_EQ(f.quads.size(), 2u);
    EXPECT_TRUE(f.quads[0].texture.has_value()) << "the library's checker picture";
    EXPECT_EQ(f.quads[0].uiPass, 0);
    expectRect(f.quads[0].rect, 270, 310, 100, 100);  // centred in the pass's own coordinates
    ASSERT_NE(f.findText("500"), nullptr);
    EXPECT_EQ(f.findText("500")->uiPass, 1);
    EXPECT_EQ(null->rejectedDraws(), 0);

    // A resized window: the next frame lays out for the new size.
    null->setFrameSize({1920, 1080});
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);
    EXPECT_EQ(Platform::screenSize(), glm::ivec2(1920, 1080));
    // Both axes grow by the same factor, 1920 / 1280 = 1080 / 720 = 1.5, so the result does not
    // depend on which axis the canvas matches.
    EXPECT_NEAR(hud.scaleFactor(), 1.5f, 1e-5);
}

}  // namespace
