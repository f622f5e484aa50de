// The small pieces the screens share: the frame-rate counter, the scroll
// arrows, the back key while typing, and the store camera's drag.
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/CameraRotator.h"
#include "game/frontend/FPSCounter.h"
#include "game/frontend/ScrollRectScript.h"
#include "tests/frontend/FrontEndFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

TEST_F(FrontEndTest, TheFrameCounterIsOffUntilSwitchedOnAndReadsTrueFromTheFirstFrames) {
    open("MainMenu");
    game::FPSCounter* fps = game::FPSCounter::instance.get();
    ASSERT_NE(fps, nullptr);
    EXPECT_FALSE(active("/FPS/Layer")) << "off by default";
    run("click /MenuUI/Main/Safe/SettingsButton\ntoggle /MenuUI/Panels/SettingsPanel/Safe/Window/FpsRow/Toggle on");
    EXPECT_TRUE(active("/FPS/Layer"));
    engine().runFrames(5, 1.0 / 30.0);
    // Five frames of 1/30 s last 1/6 s, and 5 divided by that is 30. Dividing a full window of 50
    // frames by the same time would read 300.
    EXPECT_EQ(fps->framesPerSecond(), 30) << "five frames in, not 50 / (5 x 1/30)";
    engine().runFrames(60, 1.0 / 30.0);
    EXPECT_EQ(text("/FPS/Layer/Safe/Pill/Value"), "30");
    open("Selection");
    // Compares the pointer taken in the main menu, so a counter that was built again by the scene
    // load would fail even if it looked the same.
    EXPECT_EQ(game::FPSCounter::instance.get(), fps) << "one counter for the whole run";
    EXPECT_TRUE(active("/FPS/Layer"));
    open("MainMenu");
    run("click /MenuUI/Main/Safe/SettingsButton");
    // This menu was loaded after the counter had been switched on, so its toggle has to take its
    // state from the running counter and not from a default.
    EXPECT_TRUE(get<ui::Toggle>("/MenuUI/Panels/SettingsPanel/Safe/Window/FpsRow/Toggle")->isOn) << "the switch shows it";
    run("toggle /MenuUI/Panels/SettingsPanel/Safe/Window/FpsRow/Toggle off");
    EXPECT_FALSE(active("/FPS/Layer"));
}

// The counter's digits and its "FPS" stay apart on the pill, from one digit
// to three and on a phone as on the desktop: the number's ink ends before
// the word's begins, and both lie inside the pill.
TEST_F(FrontEndTest, TheFrameCountersDigitsNeverTouchItsLabel) {
    game::FPSCounter::show(true);
    open("MainMenu");
    ASSERT_TRUE(active("/FPS/Layer"));
    auto* value = get<ui::Text>("/FPS/Layer/Safe/Pill/Value");
    auto* unit = get<ui::Text>("/FPS/Layer/Safe/Pill/Unit");
    auto* pill = get<ui::RectTransform>("/FPS/Layer/Safe/Pill");
    const ui::Canvas* canvas = get<ui::Canvas>("/FPS/Layer");
    NullRenderer renderer;
    const Font& font = renderer.font();
    // Where a text's letters are drawn in its box: its laid-out bounds, widened by the outline.
    auto ink = [&](const ui::Text& t, const std::string& shown) {
        TextStyle style;
        // Font size and outline are in canvas units while screenRect() is on the screen, so both
        // are multiplied by the canvas scale. The scale is read on each call because the loop
        // below changes the screen size.
        style.size = t.fontSize * canvas->scaleFactor();
        style.hAlign = t.hAlign;
        style.vAlign = t.vAlign;
        // Lays out the digits passed in, not the text's own, so that 999 can be measured without
        // running at that rate.
        Rect box = TextLayout(font, shown, t.screenRect(), style).bounds();
        const float outline = t.outlineWidth * canvas->scaleFactor();
        // The outline adds to both sides: bounds at x 10 with width 30 and an outline of 2 become
        // x 8 and width 34. Height stays as it is, as only horizontal edges are compared.
        return Rect{box.x - outline, box.y, box.width + 2.0f * outline, box.height};
    };
    for (glm::ivec2 size : {glm::ivec2{1280, 720}, glm::ivec2{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Platform::setScreen(size);
        // The rectangles read below must belong to the new screen size, so the layout runs again
        // before any of them is taken.
        ui::UiSystem::of(engine())->layout();
        const Rect label = ink(*unit, unit->text);
        const Rect board = pill->screenRect();
        for (const char* digits : {"0", "60", "144", "999"}) {
            SCOPED_TRACE(digits);
            const Rect number = ink(*value, digits);
            // Strictly less, so edges that merely meet fail too. With the number left of the word,
            // checking the number's left edge and the word's right edge is enough to keep both
            // within the pill's width.
            EXPECT_LT(number.x + number.width, label.x) << "the number runs into the word";
            EXPECT_GE(number.x, board.x);
        }
        EXPECT_LE(label.x + label.width, board.x + board.width);
    }
}

// Builds its own runtime because FrontEndTest::SetUp clears showAtStart before the game starts.
// The flag has to be set before start() here.
TEST(FrontEndFlags, TheFpsFlagShowsTheCounterFromTheStart) {
    TempDir dir;
    game::FPSCounter::showAtStart = true;
    {
        std::ostringstream out;
        RuntimeOptions options;
        options.dataDir = dir.path().string();
        Runtime runtime(options, out);
        ASSERT_TRUE(runtime.start());
        runtime.engine().runFrames(2);
        Object* layer = runtime.engine().find("/FPS/Layer");
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->activeInHierarchy());
    }
    // The flag is static and outlives the runtime; left on, it would carry over into a later test
    // that does not set it.
    game::FPSCounter::showAtStart = false;
}

// A list of twelve 170-unit buttons in a 600-unit view: the arrows scroll it
// on the real clock, towards the start when both are held, stop when let go,
// and show only when there is more to see.
class ScrollArrows : public FrontEndTest {
public:
    void SetUp() override {
        FrontEndTest::SetUp();
        Object& canvas = engine().createObject("List");
        canvas.addComponent<ui::Canvas>();
        Object& view = engine().createObject("View", &canvas);
        view.addComponent<ui::RectTransform>()->sizeDelta = {600, 200};
        scroll = view.addComponent<ui::ScrollView>();
        Object& content = engine().createObject("Content", &view);
        auto* rt = content.addComponent<ui::RectTransform>();
        // Anchored and pivoted at the middle of the left edge, so the list begins at the view's
        // left side and extends to the right.
        rt->anchorMin = rt->anchorMax = {0, 0.5f};
        rt->pivot = {0, 0.5f};
        // The width is left at 0 here. Twelve items and eleven gaps need 12 x 170 + 11 x 10 = 2150
        // units, which is 1550 more than the view shows.
        rt->sizeDelta = {0, 180};
        content.addComponent<ui::LayoutGroup>()->spacing = 10;
        scroll->content = Ref<ui::RectTransform>(rt);
        for (int i = 0; i < 12; ++i)
            engine().createObject("Item" + std::to_string(i), &content).addComponent<ui::RectTransform>()->sizeDelta = {170, 170};
        start = &engine().createObject("Start", &canvas);
        end = &engine().createObject("End", &canvas);
        arrows = view.addComponent<game::ScrollRectScript>();
        arrows->startArrow = Ref<Object>(start);
        arrows->endArrow = Ref<Object>(end);
        arrows->speed = 0.5f;
        // The tests read the arrows straight away and expect the start arrow to be hidden already,
        // so the script gets its first frames here.
        engine().runFrames(2);
    }
    // Runs from 0 at the start of the list to 1 at its end, whatever the list's width.
    float position() const { return scroll->normalizedPosition.x; }

    // Filled by SetUp; the engine owns the objects behind these pointers.
    ui::ScrollView* scroll = nullptr;
    game::ScrollRectScript* arrows = nullptr;
    Object* start = nullptr;
    Object* end = nullptr;
};

TEST_F(ScrollArrows, MoveTheListWhileHeldAndShowOnlyWhereThereIsMore) {
    EXPECT_FALSE(start->activeSelf()) << "at the start";
    EXPECT_TRUE(end->activeSelf());
    // The names read the other way round from what they do: RightUp and LeftUp begin the
    // scrolling, RightDown and LeftDown end it. At speed 0.5, one second covers half of the
    // normalized range.
    arrows->RightUp();
    advanceReal(1.0);
    EXPECT_NEAR(position(), 0.5f, 0.02f) << "half the range in a second";
    arrows->LeftUp();
    advanceReal(0.2);
    EXPECT_LT(position(), 0.5f) << "both held: towards the start";
    arrows->LeftDown();
    arrows->RightDown();
    const float stopped = position();
    advanceReal(0.5);
    EXPECT_FLOAT_EQ(position(), stopped) << "let go: it stops at once";
    EXPECT_TRUE(start->activeSelf());
    arrows->RightUp();
    // Three seconds at 0.5 per second would add 1.5, well past the end, so a position of 1 also
    // shows that scrolling is held within the range.
    advanceReal(3.0);
    EXPECT_NEAR(position(), 1.0f, 1e-5f);
    EXPECT_FALSE(end->activeSelf()) << "at the end";
    // RightDown has not been called since the last RightUp, yet reaching the end must leave this
    // false.
    EXPECT_FALSE(arrows->buttonUp);
}

TEST_F(ScrollArrows, AListThatFitsShowsNoArrowsAndSitsInTheMiddle) {
    Object* content = scroll->content->object().parent() ? &scroll->content->object() : nullptr;
    ASSERT_NE(content, nullptr);
    // Keeps items 0 to 2, which need 3 x 170 + 2 x 10 = 530 units and so fit in the 600 of the
    // view.
    for (int i = 3; i < 12; ++i) content->child(static_cast<size_t>(i))->setActive(false);
    for (int i = 0; i < 3; ++i) {  // frames as drawn: laid out, then run
        ui::UiSystem::of(engine())->layout();
        engine().runFrames(1);
    }
    EXPECT_FALSE(start->activeSelf());
    EXPECT_FALSE(end->activeSelf());
    EXPECT_FALSE(scroll->horizontal);
    // One more layout, so that the rectangles compared below include what the last frame changed.
    // A 530-unit list centred in 600 leaves 35 on each side.
    ui::UiSystem::of(engine())->layout();
    const Rect view = scroll->getComponent<ui::RectTransform>()->rect();
    const Rect list = scroll->content->rect();
    EXPECT_NEAR(list.centre().x, view.centre().x, 1.0f);
}

// Escape that puts the keyboard away does not also leave the screen.
TEST_F(FrontEndTest, TheBackKeyWhileTypingOnlyEndsTheTyping) {
    // Stored before the scene loads so that it opens on the name form, which the click needs.
    game::keys::consent.set(1);
    open("Profile");
    const std::string field = "/ProfileUI/ProfileForm/Safe/Window/NameRow/NameField";
    run("click " + field + "\nframes 1");
    ASSERT_TRUE(get<ui::InputField>(field)->isFocused());
    run("key Escape");
    EXPECT_FALSE(Platform::quitRequested());
    EXPECT_FALSE(get<ui::InputField>(field)->isFocused());
    run("key Escape");
    // The request is kept in Platform beyond this runtime; TearDown clears it for the next test.
    EXPECT_TRUE(Platform::quitRequested()) << "then back leaves from the first screen";
}

// A drag across the 3D view swings the store camera round the turntable; a
// drag that starts on a button does not.
TEST_F(FrontEndTest, DraggingTheStoreViewSwingsTheCameraRoundTheTurntable) {
    open("Store");
    Object* cam = find("/World/Camera");
    ASSERT_NE(cam, nullptr);
    auto* rotator = cam->getComponent<game::CameraRotator>();
    ASSERT_NE(rotator, nullptr);
    const glm::vec3 aim = find("/World/Aim")->transform().position();
    const glm::vec3 before = cam->transform().position();
    Input& in = *Input::of(engine());
    // The same pointer id ties down, move and up into one gesture, and a frame runs after each so
    // that the camera script can see every step.
    in.pointerDown(7, {640, 600});
    run("frames 1");
    in.pointerMove(7, {960, 600});  // a quarter of the width
    run("frames 1");
    in.pointerUp(7, {960, 600});
    run("frames 1");
    const glm::vec3 after = cam->transform().position();
    // Direction from the aim point to the camera on the ground plane, with height and distance
    // taken out, so that the dot product of two of them is the cosine of the swing.
    const auto flat = [&](glm::vec3 p) { return glm::normalize(glm::vec2(p.x - aim.x, p.z - aim.z)); };
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp. The angle has no sign: the test checks how far the camera swings, not which
    // way.
    const float degrees = glm::degrees(std::acos(glm::clamp(glm::dot(flat(before), flat(after)), -1.0f, 1.0f)));
    EXPECT_NEAR(degrees, rotator->degreesPerScreen / 4, 1.0f);
    EXPECT_NEAR(glm::distance(before, aim), glm::distance(after, aim), 0.01f) << "same distance";
    // The second drag starts at the button's centre and is released 300 units to its right.
    const Rect back = get<ui::Button>("/StoreUI/Main/Safe/BackButton")->screenRect();
    in.pointerDown(7, back.centre());
    run("frames 1");
    in.pointerMove(7, back.centre() + glm::vec2(300, 0));
    run("frames 1");
    in.pointerUp(7, back.centre() + glm::vec2(300, 0));
    run("frames 1");
    // Measured from where the first drag ended, so a swing that went on after the release would
    // fail here as well.
    EXPECT_NEAR(glm::distance(cam->transform().position(), after), 0.0f, 0.01f);
}

}  // namespace
