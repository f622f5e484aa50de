// Layout of anchored rectangles on different landscape screens: canvas
// scaling by width/height, anchors and pivots, the safe area, local scale.
#include <cmath>

#include "tests/ui/UiFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

using UiLayoutTest = UiTest;

TEST_F(UiLayoutTest, CanvasScaleFollowsWidthHeightMatch) {
    struct Case {
        glm::ivec2 screen;
        float match;
        bool scaleWithScreen;
        float scale;
    };
    const Case cases[] = {
        {{1280, 720}, 0.5f, true, 1.0f},
        {{2340, 1080}, 0.0f, true, 2340.0f / 1280.0f},
        {{2340, 1080}, 1.0f, true, 1.5f},
        {{2340, 1080}, 0.5f, true, std::sqrt(2340.0f / 1280.0f * 1.5f)},
        {{2560, 1440}, 0.3f, true, 2.0f},
        {{2340, 1080}, 1.0f, false, 1.0f},
    };
    // One canvas serves every case, so each layout has to work the scale out again from the
    // current screen and fields instead of keeping the last one.
    ui::Canvas& c = canvas();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.screen.x << "x" << k.screen.y << " match " << k.match);
        screen(k.screen);
        c.matchWidthOrHeight = k.match;
        c.scaleWithScreen = k.scaleWithScreen;
        ui.layout();
        EXPECT_NEAR(c.scaleFactor(), k.scale, 1e-4);
        // The canvas size is in its own units, and units times scale must give back the whole
        // screen: at scale 1.5 a 2340 x 1080 screen is 1560 x 720 units.
        EXPECT_NEAR(c.size().x * c.scaleFactor(), k.screen.x, 1e-2);
        EXPECT_NEAR(c.size().y * c.scaleFactor(), k.screen.y, 1e-2);
    }
}

TEST_F(UiLayoutTest, AnchoredRectsAtReferenceResolution) {
    Object& root = canvas().object();
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect expected;
    };
    // Positions count from the bottom left with y upwards. For "top right" the anchor is (1280,
    // 720), the offset puts the pivot at (1260, 700), and taking off 220 x 64 gives (1040, 636).
    // Where the anchors are apart, size is added to the span between them: "right column" is 720 -
    // 100 = 620 tall, and its right edge at 1270 less 300 gives x = 970.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
        {"top right", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {220, 64}, {1040, 636, 220, 64}},
        {"bottom left", {0, 0}, {0, 0}, {0, 0}, {10, 30}, {50, 50}, {10, 30, 50, 50}},
        {"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1240, 680}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100}, {0, 0, 1280, 100}},
        {"right column", {1, 0}, {1, 1}, {1, 0.5f}, {-10, 0}, {300, -100}, {970, 50, 300, 620}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The nodes of earlier cases stay under the root. Nothing there arranges siblings, so each
        // one is placed against the canvas alone.
        Object& o = node(root, c.name, c.anchorMin, c.anchorMax, c.pos, c.size, true, c.pivot);
        ui.layout();
        const auto* rt = o.getComponent<ui::RectTransform>();
        expectRect(rt->rect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
        // On a 1280 x 720 screen the canvas scale is 1, so both rectangles are expected to hold
        // the same numbers.
        expectRect(rt->screenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(UiLayoutTest, WidePhoneWithNotchKeepsCornerItemsInsideTheSafeArea) {
    // 2340 x 1080 with 100 px lost on each side; matched by height: 1.5 px per unit.
    screen({2340, 1080}, glm::vec4(100, 0, 2140, 1080));
    ui::Canvas& c = canvas();
    c.matchWidthOrHeight = 1.0f;
    // These full-stretch anchors are only a start: SafeArea overwrites them during the layout, and
    // the items inside follow because they are anchored to this object and not to the canvas.
    Object& safe = node(c.object(), "Safe", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    safe.addComponent<ui::SafeArea>();
    Object& coins = node(safe, "Coins", {1, 1}, {1, 1}, {-20, -20}, {220, 64}, true, {1, 1});
    Object& back = node(safe, "Back", {0, 1}, {0, 1}, {20, -20}, {100, 100}, true, {0, 1});
    // A sibling of the safe object and not its child, so it still reaches under the notch to the
    // screen's edges.
    Object& full = node(c.object(), "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    ui.layout();

    EXPECT_NEAR(c.scaleFactor(), 1.5f, 1e-5);
    const auto* srt = safe.getComponent<ui::RectTransform>();
    EXPECT_NEAR(srt->anchorMin.x, 100.0f / 2340.0f, 1e-6);
    // The safe rectangle is x, y, width, height, so its right edge is 100 + 2140 = 2240 pixels.
    EXPECT_NEAR(srt->anchorMax.x, 2240.0f / 2340.0f, 1e-6);
    expectRect(srt->screenRect(), 100, 0, 2140, 1080, 0.05f);
    // Offsets and sizes are scaled by 1.5: 20 units become 30 pixels and 220 x 64 becomes 330 x
    // 96, measured back from the safe corner at (2240, 1080).
    expectRect(coins.getComponent<ui::RectTransform>()->screenRect(), 2240 - 30 - 330, 1080 - 30 - 96, 330, 96, 0.05f);
    expectRect(back.getComponent<ui::RectTransform>()->screenRect(), 130, 1080 - 30 - 150, 150, 150, 0.05f);
    expectRect(full.getComponent<ui::RectTransform>()->screenRect(), 0, 0, 2340, 1080, 0.05f);

    // The same scene on the reference screen puts the corner item at the corner.
    screen({1280, 720});
    // No safe area was given this time, so the anchors must open to the full screen again and the
    // scale must drop to 1 in the same layout.
    ui.layout();
    expectRect(coins.getComponent<ui::RectTransform>()->screenRect(), 1040, 636, 220, 64);
}

TEST_F(UiLayoutTest, SafeAreaAnchorsAreFractionsOfTheScreen) {
    struct Case {
        glm::ivec2 screen;
        glm::vec4 safe;
        glm::vec2 min, max;
    };
    // The last case covers the whole screen and has to stay last: it leaves the anchors at 0 and
    // 1, which the check after the loop relies on.
    const Case cases[] = {
        {{2400, 1080}, {100, 0, 2200, 1080}, {100.0f / 2400, 0}, {2300.0f / 2400, 1}},
        {{2340, 1080}, {0, 40, 2340, 1000}, {0, 40.0f / 1080}, {1, 1040.0f / 1080}},
        {{1280, 720}, {0, 0, 1280, 720}, {0, 0}, {1, 1}},
    };
    ui::Canvas& c = canvas();
    Object& safe = node(c.object(), "Safe", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    auto* sa = safe.addComponent<ui::SafeArea>();
    sa->everyLayout = false;
    for (const Case& k : cases) {
        screen(k.screen, k.safe);
        // Fit writes the anchors at once, so they can be read without a layout in between.
        sa->Fit();
        const auto* rt = safe.getComponent<ui::RectTransform>();
        EXPECT_NEAR(rt->anchorMin.x, k.min.x, 1e-6);
        EXPECT_NEAR(rt->anchorMin.y, k.min.y, 1e-6);
        EXPECT_NEAR(rt->anchorMax.x, k.max.x, 1e-6);
        EXPECT_NEAR(rt->anchorMax.y, k.max.y, 1e-6);
    }
    // Fitted only when asked: a new safe area does not move it by itself.
    screen({2400, 1080}, glm::vec4(300, 0, 1800, 1080));
    ui.layout();
    // A refit during the layout would have made this 300 / 2400 = 0.125.
    EXPECT_NEAR(safe.getComponent<ui::RectTransform>()->anchorMin.x, 0.0f, 1e-6);
}

TEST_F(UiLayoutTest, LocalScaleActsAboutThePivotAndCarriesChildren) {
    Object& root = canvas().object();
    Object& popup = box(root, "Popup", {0, 0}, {100, 100});
    // The pivot is the centre, (640, 360), so the 100 unit box grows evenly to 200 and its lower
    // left corner moves from (590, 310) to (540, 260).
    popup.transform().setLocalScale({2, 2, 1});
    Object& corner = node(popup, "Corner", {0, 0}, {0, 0}, {0, 0}, {10, 10}, true, {0, 0});
    Object& fill = node(popup, "Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    ui.layout();
    expectRect(popup.getComponent<ui::RectTransform>()->screenRect(), 540, 260, 200, 200);
    // The child's own scale is 1. Its 10 units become 20 pixels through the popup, and its corner
    // stays on the popup's corner.
    expectRect(corner.getComponent<ui::RectTransform>()->screenRect(), 540, 260, 20, 20);
    expectRect(fill.getComponent<ui::RectTransform>()->screenRect(), 540, 260, 200, 200);
}

TEST_F(UiLayoutTest, ATurnedWheelCarriesItsSegmentsRoundItsPivot) {
    Object& root = canvas().object();
    Object& wheel = box(root, "Wheel", {0, 0}, {400, 400});
    // Clockwise from the top, as offsets from the wheel's centre at (640, 360).
    const glm::vec2 spots[] = {{0, 150}, {150, 0}, {0, -150}, {-150, 0}};
    std::vector<Object*> segments;
    for (int i = 0; i < 4; ++i) segments.push_back(&box(wheel, "S" + std::to_string(i), spots[i], {60, 40}));
    struct Case {
        float degrees;
        glm::vec2 firstCentre;  // where segment 0 (at the top) ends up
    };
    // Positive angles turn anticlockwise: at 90 degrees the offset (0, 150) becomes (-150, 0),
    // which puts segment 0 at (490, 360).
    for (const Case& c : {Case{0, {640, 510}}, Case{90, {490, 360}}, Case{180, {640, 210}}, Case{-90, {790, 360}}}) {
        SCOPED_TRACE(c.degrees);
        wheel.transform().setLocalEulerAngles({0, 0, c.degrees});
        ui.layout();
        const auto* rt = segments[0]->getComponent<ui::RectTransform>();
        EXPECT_NEAR(rt->screenRect().centre().x, c.firstCentre.x, 0.01f);
        EXPECT_NEAR(rt->screenRect().centre().y, c.firstCentre.y, 0.01f);
        EXPECT_NEAR(rt->screenRect().width, 60, 0.01f) << "the rectangle kept upright, same size";
        EXPECT_NEAR(rt->screenRect().height, 40, 0.01f);
        // The turn is reported apart from the rectangle, so code that needs the slanted shape has
        // to combine the two.
        EXPECT_NEAR(rt->screenTurn(), c.degrees, 0.01f);
        // The wheel turns about its own centre, so its rectangle stays where it was at every
        // angle.
        expectRect(wheel.getComponent<ui::RectTransform>()->screenRect(), 440, 160, 400, 400);
    }
    // Scale and turn together: the segments orbit at twice the distance.
    wheel.transform().setLocalScale({2, 2, 1});
    wheel.transform().setLocalEulerAngles({0, 0, 90});
    ui.layout();
    // Segment 1 starts at (150, 0); a quarter turn makes that (0, 150) and the scale doubles it to
    // (0, 300).
    EXPECT_NEAR(segments[1]->getComponent<ui::RectTransform>()->screenRect().centre().y, 360 + 300, 0.01f);
}

TEST_F(UiLayoutTest, ObjectsWithoutRectFillTheirParent) {
    Object& root = canvas().object();
    Object& panel = box(root, "Panel", {100, 0}, {300, 200});
    // Made directly and not through box(), which would add a RectTransform. The image must then
    // report the panel's rectangle, centred on (740, 360).
    Object& plain = engine.createObject("Plain", &panel);
    auto* img = plain.addComponent<ui::Image>();
    ui.layout();
    expectRect(img->screenRect(), 590, 260, 300, 200);
}

TEST_F(UiLayoutTest, LayoutGroupLinesUpChildrenAndSizesScrollContent) {
    Object& root = canvas().object();
    Object& view = box(root, "List", {0, 0}, {400, 100});  // 440..840 x 310..410
    auto* sv = view.addComponent<ui::ScrollView>();
    // Anchored to the view's left edge with the pivot on that edge, so the content grows to the
    // right as the group widens it.
    Object& content = node(view, "Content", {0, 0}, {0, 1}, {0, 0}, {0, 0}, false, {0, 0.5f});
    auto* group = content.addComponent<ui::LayoutGroup>();
    group->spacing = 20;
    group->padding = {20, 20, 0, 0};
    sv->content = Ref<ui::RectTransform>(content.getComponent<ui::RectTransform>());
    std::vector<Object*> items;
    for (int i = 0; i < 5; ++i) items.push_back(&box(content, "Item" + std::to_string(i), {0, 0}, {180, 80}));
    items[2]->setActive(false);  // hidden items take no room
    ui.layout();
    // 20 + 4 x 180 + 3 x 20 + 20 = 820 units wide.
    expectRect(content.getComponent<ui::RectTransform>()->screenRect(), 440, 310, 820, 100);
    for (int i : {0, 1, 3, 4}) {
        // Items after the hidden one move up a slot: item 3 takes slot 2 and starts at 440 + 20 +
        // 400 = 860, already beyond the view's right edge.
        const int slot = i < 2 ? i : i - 1;
        SCOPED_TRACE(i);
        expectRect(items[i]->getComponent<ui::RectTransform>()->screenRect(), 440 + 20 + 200.0f * slot, 320, 180, 80);
    }
    // Position 1 lines up the right edges: 820 units of content in a 400 wide view move 420 to the
    // left.
    sv->SetHorizontalPosition(1.0f);
    ui.layout();
    EXPECT_NEAR(content.getComponent<ui::RectTransform>()->screenRect().right(), 840, 0.01f) << "scrolled to the end";

    group->direction = ui::LayoutDirection::Vertical;
    group->padding = {0, 0, 10, 10};
    group->spacing = 5;
    auto* crt = content.getComponent<ui::RectTransform>();
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    sv->content = nullptr;  // laid out in place, no scrolling
    // Scrolling has moved the content, so its offset must be cleared or the column would start out
    // of place. The same goes for sizeDelta: with anchors across the full width, any width left in
    // it would be added to the view's 400.
    crt->anchoredPosition = {0, 0};
    crt->sizeDelta = {0, 0};
    ui.layout();
    // 10 + 4 x 80 + 3 x 5 + 10 = 355 tall, hanging from the view's top edge (410).
    expectRect(crt->screenRect(), 440, 410 - 355, 400, 355);
    // Children are centred across the column, 440 + (400 - 180) / 2 = 550, and run downwards in
    // child order.
    expectRect(items[0]->getComponent<ui::RectTransform>()->screenRect(), 550, 410 - 10 - 80, 180, 80);
    expectRect(items[1]->getComponent<ui::RectTransform>()->screenRect(), 550, 410 - 10 - 165, 180, 80);
}

}  // namespace
