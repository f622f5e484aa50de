// The scripted taps: they go through the pointer path, and say plainly why a
// tap was refused. Also a screen built from scene data, tapped end to end.
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiDriver.h"
#include "tests/platform/TempDir.h"
#include "tests/ui/UiFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

using UiDriverTest = UiTest;
using Calls = std::vector<std::string>;

// Each refusal is tried on the same scene: break one thing, expect its message and no call, put it
// back, then expect the tap to work again. A nullopt result means the tap went through.
TEST_F(UiDriverTest, ClickRunsTheButtonOrSaysWhyNot) {
    Object& root = canvas().object();
    Object& panel = box(root, "Panel", {0, 0}, {800, 600}, false);
    ui::Button& play = button(panel, "Play", {0, 0});
    play.onClick = {callTo("Hit")};
    // Lies 200 units above the centre, clear of the button's 80-unit height, so it does not cover
    // Play. It has an Image but no Button.
    Object& label = box(root, "Title", {0, 200}, {200, 50});

    EXPECT_EQ(ui::uiClick(play.object()), std::nullopt);
    EXPECT_EQ(recorder().calls, Calls{"Hit()"});

    struct Case {
        const char* how;
        std::function<void()> set, reset;
        std::string error;
    };
    // Shared by the lambdas through reference capture: set stores the new object here and reset
    // destroys it. It must therefore outlive the table.
    Object* cover = nullptr;
    // A later sibling of Panel lies over Play, even when it is a button that cannot be used
    // itself. The off-screen case moves Play's centre to 640 + 2000 = 2640 px on a 1280 px screen.
    // Resets that destroy something run a frame before the next tap.
    const std::vector<Case> cases = {
        {"inactive", [&] { panel.setActive(false); }, [&] { panel.setActive(true); }, "/Canvas/Panel/Play is inactive"},
        {"not interactable", [&] { play.interactable = false; }, [&] { play.interactable = true; },
         "/Canvas/Panel/Play is not interactable"},
        {"locked group", [&] { panel.addComponent<ui::CanvasGroup>()->interactable = false; },
         [&] { engine.destroy(*panel.getComponent<ui::CanvasGroup>()); engine.frame(1.0 / 60); },
         "/Canvas/Panel/Play is not interactable"},
        {"covered", [&] { cover = &box(root, "Popup", {0, 0}, {400, 300}); },
         [&] { engine.destroy(*cover); engine.frame(1.0 / 60); }, "/Canvas/Panel/Play is covered by /Canvas/Popup"},
        {"covered by a locked button",
         [&] { cover = &button(root, "Shop", {0, 0}).object(); cover->getComponent<ui::Button>()->interactable = false; },
         [&] { engine.destroy(*cover); engine.frame(1.0 / 60); }, "/Canvas/Panel/Play is covered by /Canvas/Shop"},
        {"off screen", [&] { play.getComponent<ui::RectTransform>()->anchoredPosition = {2000, 0}; },
         [&] { play.getComponent<ui::RectTransform>()->anchoredPosition = {0, 0}; }, "/Canvas/Panel/Play is off screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Drops the previous round's "Hit()", so the empty check after the refused tap is
        // meaningful and the last comparison demands exactly one new call.
        recorder().calls.clear();
        c.set();
        EXPECT_EQ(ui::uiClick(play.object()), c.error);
        EXPECT_TRUE(recorder().calls.empty());
        c.reset();
        // Shows that the refusal came from this case alone, and that the next case starts from a
        // working button.
        EXPECT_EQ(ui::uiClick(play.object()), std::nullopt);
        EXPECT_EQ(recorder().calls, Calls{"Hit()"});
    }
    EXPECT_EQ(ui::uiClick(label), "/Canvas/Title has no Button");
}

// Uses a plain engine without the fixture, since the fixture installs the UI system. The object
// has no Button either, so the missing system is what gets reported first.
TEST(UiDriverBareTest, ClickHelpersNeedTheUiSystem) {
    Engine bare;
    Object& o = bare.createObject("Lonely");
    EXPECT_EQ(ui::uiClick(o), "/Lonely: the UI system is not running");
}

TEST_F(UiDriverTest, ToggleTapsOnlyWhenTheStateDiffers) {
    Object& root = canvas().object();
    Object& o = box(root, "Music", {0, 0}, {80, 80});
    auto* t = o.addComponent<ui::Toggle>();
    t->onValueChanged = {callTo("Flag")};
    // The toggle starts off, so asking for off is a success without a tap and without a callback.
    // Of the two requests for on, the first flips it and the second finds nothing to do, leaving
    // one "Flag(true)" in total.
    EXPECT_EQ(ui::uiToggle(o, false), std::nullopt);
    EXPECT_TRUE(recorder().calls.empty());
    EXPECT_EQ(ui::uiToggle(o, true), std::nullopt);
    EXPECT_EQ(ui::uiToggle(o, true), std::nullopt);
    EXPECT_TRUE(t->isOn);
    EXPECT_EQ(recorder().calls, Calls{"Flag(true)"});
}

TEST_F(UiDriverTest, SlideEndsOnTheExactValue) {
    Object& root = canvas().object();
    Object& o = box(root, "Volume", {0, 0}, {400, 40});
    auto* s = o.addComponent<ui::Slider>();
    s->minValue = 0;
    s->maxValue = 3;
    s->onValueChanged = {callTo("Ratio")};
    // Spread over the box's 400 px, 0.7 of 3 falls at about 93.3 px, not on a whole pixel. The
    // value must still come out as 0.7 and not as the nearest pixel's value.
    EXPECT_EQ(ui::uiSlide(o, 0.7f), std::nullopt);
    EXPECT_FLOAT_EQ(s->value, 0.7f);
    ASSERT_FALSE(recorder().calls.empty());
    // Looks at the last call alone, which leaves room for other values being reported during the
    // slide.
    EXPECT_EQ(recorder().calls.back(), "Ratio(0.7)");
    // The tap lands where the value lies: a cover over the start does not matter...
    box(root, "Cover", {-150, 0}, {100, 100});
    // The slider spans 440 to 840 px and the cover 440 to 540. The value 2.5 lies near 773 px, in
    // the clear, while 0.5 lies near 507 px, underneath it.
    EXPECT_EQ(ui::uiSlide(o, 2.5f), std::nullopt);
    // ...over the value's spot it does.
    EXPECT_EQ(ui::uiSlide(o, 0.5f), "/Canvas/Volume is covered by /Canvas/Cover");
    // The refused slide leaves the earlier value in place.
    EXPECT_FLOAT_EQ(s->value, 2.5f);
}

TEST_F(UiDriverTest, TypeReplacesTheTextAndEndsTheEdit) {
    Object& root = canvas().object();
    Object& o = box(root, "Name", {0, 0}, {400, 60});
    auto* f = o.addComponent<ui::InputField>();
    f->text = "Old";
    f->onValueChanged = {callTo("Name")};
    // Passes a fixed integer, whereas the binding above uses the automatic argument and receives
    // the field's new text.
    f->onEndEdit = {callTo("Count", ui::CallArg::Int, "1")};
    EXPECT_EQ(ui::uiType(o, "Joe Farmer"), std::nullopt);
    EXPECT_EQ(f->text, "Joe Farmer");
    EXPECT_FALSE(f->isFocused());
    // The whole list is compared: one change call carrying the complete text, with no call per
    // character or for a cleared field, followed by the end of the edit.
    EXPECT_EQ(recorder().calls, (Calls{"Name(Joe Farmer)", "Count(1)"}));
}

TEST_F(UiDriverTest, HoldPressesAPedalUntilLetGo) {
    Object& root = canvas().object();
    Object& gas = box(root, "Gas", {400, -200}, {120, 160});
    gas.addComponent<ui::AxisButton>()->axis = "Throttle";
    EXPECT_EQ(ui::uiHold(gas, true), std::nullopt);
    // The hold has to outlast the call that started it, so several frames pass before the axis is
    // read.
    engine.runFrames(3);
    EXPECT_FLOAT_EQ(input.axis("Throttle"), 1.0f);
    EXPECT_EQ(ui::uiHold(gas, false), std::nullopt);
    // No frame runs after letting go, so the release must reach the axis within uiHold itself.
    EXPECT_FLOAT_EQ(input.axis("Throttle"), 0.0f);
}

TEST_F(UiDriverTest, AScreenFromSceneDataIsTappedEndToEnd) {
    TempDir dir;
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the loader opens it.
    std::ofstream(dir / "menu.json") << R"({ "objects": [
      { "name": "Sink", "components": [ { "type": "Recorder" } ] },
      { "name": "Menu", "components": [ { "type": "Canvas", "matchWidthOrHeight": 1, "sortOrder": 1 } ],
        "children": [
          { "name": "Safe", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              { "type": "SafeArea" } ],
            "children": [
              { "name": "Mode2", "components": [
                  { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                    "anchoredPosition": [-20, 20], "sizeDelta": [240, 90] },
                  { "type": "Image", "panel": true, "colour": "#ffb300", "cornerRadius": 18 },
                  { "type": "Button", "onClick": [
                      { "target": "/Sink", "component": "Recorder", "op": "Count", "arg": "Int", "value": "2" },
                      { "target": "/Sink", "op": "Hit" } ] } ],
                "children": [ { "name": "Label", "components": [
                  { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                  { "type": "Text", "text": "Mode 2", "fontSize": 30, "hAlign": "Centre", "vAlign": "Middle" } ] } ] },
              { "name": "Volume", "components": [
                  { "type": "RectTransform", "sizeDelta": [300, 30] },
                  { "type": "Image" },
                  { "type": "Slider", "value": 0.5, "onValueChanged": [ { "target": "/Sink", "op": "Ratio" } ] } ] }
            ] } ] } ] })";
    screen({2340, 1080}, glm::vec4(90, 0, 2160, 1080));
    SceneLoader loader(engine, dir.path().string());
    auto scene = engine.makeScene("Menu", 1);
    auto err = loader.loadScene("menu.json", *scene);
    ASSERT_FALSE(err) << *err;
    // Ownership of the scene moves to the engine here, so objects are looked up through
    // engine.find from now on.
    engine.switchScene(std::move(scene));
    engine.frame(1.0 / 60);

    Object* mode = engine.find("/Menu/Safe/Mode2");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(ui::uiClick(*mode), std::nullopt);
    auto* sink = engine.find("/Sink")->getComponent<Recorder>();
    // Both bindings run, in the order listed in the data. The second names no component, yet its
    // op is still found on the Recorder.
    EXPECT_EQ(sink->calls, (Calls{"Count(2)", "Hit()"}));
    // Inside the safe area's right edge (2250 px), 20 units (30 px) in.
    expectRect(mode->getComponent<ui::RectTransform>()->screenRect(), 2250 - 30 - 360, 30, 360, 135, 0.05f);

    EXPECT_EQ(ui::uiSlide(*engine.find("/Menu/Safe/Volume"), 0.25f), std::nullopt);
    EXPECT_EQ(sink->calls.back(), "Ratio(0.25)");

    // The scene goes through the fixture's renderer, which screen() sized together with Platform.
    // Matching by height gives 1080 / 720 = 1.5, hence a font size of 30 x 1.5 = 45.
    const FrameRecord& f = drawFrame();
    ASSERT_NE(f.findText("Mode 2"), nullptr);
    EXPECT_FLOAT_EQ(f.findText("Mode 2")->style.size, 45.0f);
}

}  // namespace
