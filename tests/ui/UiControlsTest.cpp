// Pointer routing to controls: bound operations and their arguments, refused
// and covered controls, click rules, sliders, toggles, scroll views, input
// fields, the on-screen stick and pedals with several fingers.
#include <SDL.h>

#include "tests/ui/UiFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

using UiControlsTest = UiTest;
using Calls = std::vector<std::string>;

// Where a control at position {0, 0} under the canvas root is centred. Offsets add to it directly:
// a button at {-200, 0} is tapped at x 440. y grows upwards.
const glm::vec2 kCentre{640, 360};

TEST_F(UiControlsTest, ClickRunsTheBoundOperationWithItsArgument) {
    struct Case {
        const char* op;
        ui::CallArg arg;
        const char* value;
        const char* expected;
    };
    // The last row pins rounding: "2.6" must arrive as 3, where plain truncation would give 2. The
    // first two rows show that an operation without a parameter runs with both Auto and None.
    const Case cases[] = {
        {"Hit", ui::CallArg::Auto, "", "Hit()"},      {"Hit", ui::CallArg::None, "", "Hit()"},
        {"Count", ui::CallArg::Int, "2", "Count(2)"}, {"Ratio", ui::CallArg::Float, "0.5", "Ratio(0.5)"},
        {"Flag", ui::CallArg::Bool, "true", "Flag(true)"}, {"Name", ui::CallArg::String, "Joe", "Name(Joe)"},
        {"Count", ui::CallArg::Float, "2.6", "Count(3)"},  // converted to the operation's kind
    };
    Object& root = canvas().object();
    ui::Button& b = button(root, "Play", {0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // One recorder and one button serve all the rows, so the log is emptied and the binding
        // list replaced, not extended. Otherwise a row would also see the calls of the rows before
        // it.
        recorder().calls.clear();
        b.onClick = {callTo(c.op, c.arg, c.value)};
        tap(kCentre);
        EXPECT_EQ(recorder().calls, Calls{c.expected});
    }
}

TEST_F(UiControlsTest, CallsRunInOrderAndFindTheComponentWithoutItsName) {
    Object& root = canvas().object();
    ui::Button& b = button(root, "Play", {0, 0});
    ui::UiCall anyComponent = callTo("Count", ui::CallArg::Int, "7");
    // With the name cleared, the call has to reach Count through its target object and operation
    // alone.
    anyComponent.component.clear();
    int listened = 0;
    b.onClick = {callTo("Hit"), anyComponent};
    // A code listener fires alongside the bound calls, once per click. The test does not fix which
    // of the two goes first.
    b.clickListeners.push_back([&] { ++listened; });
    tap(kCentre);
    EXPECT_EQ(recorder().calls, (Calls{"Hit()", "Count(7)"}));
    EXPECT_EQ(listened, 1);
}

TEST_F(UiControlsTest, ABindingToAMissingTargetIsSkipped) {
    Object& root = canvas().object();
    ui::Button& b = button(root, "Play", {0, 0});
    // The reference is taken while the object is alive, and the object is destroyed afterwards, so
    // the binding holds a target that has gone rather than one that was never set.
    Object& gone = engine.createObject("Gone");
    ui::UiCall dead = callTo("Hit");
    dead.target = Ref<Object>(gone);
    // The live call sits between two that cannot run. Count(1) in the log shows that a failed
    // binding does not stop the ones after it, and that an unknown operation adds nothing.
    b.onClick = {dead, callTo("Count", ui::CallArg::Int, "1"), callTo("NoSuchOp")};
    engine.destroy(gone);
    // A frame passes before the tap, so the click meets the scene after the destruction has been
    // dealt with.
    engine.frame(1.0 / 60);
    tap(kCentre);
    EXPECT_EQ(recorder().calls, Calls{"Count(1)"});
}

TEST_F(UiControlsTest, RefusedButtonsReceiveNothing) {
    struct Case {
        const char* how;
        std::function<void(ui::Button&)> refuse;
    };
    // Three rows change the button itself and two change its parent, so state inherited from above
    // must refuse the pointer just as the button's own state does.
    const Case cases[] = {
        {"object inactive", [](ui::Button& b) { b.object().setActive(false); }},
        {"parent inactive", [](ui::Button& b) { b.object().parent()->setActive(false); }},
        {"not interactable", [](ui::Button& b) { b.interactable = false; }},
        {"component disabled", [](ui::Button& b) { b.setEnabled(false); }},
        {"locked group", [](ui::Button& b) { b.object().parent()->addComponent<ui::CanvasGroup>()->interactable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ui::Canvas& cv = canvas();
        // The button gets a panel of its own because the parent rows modify b.object().parent(),
        // which would otherwise be the canvas.
        Object& panel = box(cv.object(), "Panel", {0, 0}, {600, 400}, false);
        ui::Button& b = button(panel, "Play", {0, 0});
        b.onClick = {callTo("Hit")};
        c.refuse(b);
        tap(kCentre);
        EXPECT_TRUE(recorder().calls.empty());
        // The whole canvas goes after each row, so a refused button or locked panel cannot affect
        // the next one. The log needs no clearing, since a passing row leaves it empty.
        engine.destroy(cv.object());
        engine.frame(1.0 / 60);
    }
}

TEST_F(UiControlsTest, ANonInteractableButtonStillHidesTheOneUnderIt) {
    Object& root = canvas().object();
    ui::Button& under = button(root, "Under", {0, 0});
    ui::Button& over = button(root, "Over", {0, 0});
    under.onClick = {callTo("Count", ui::CallArg::Int, "1")};
    over.onClick = {callTo("Count", ui::CallArg::Int, "2")};
    // This flag decides whether the button reacts, not whether it is hit. The tap still stops at
    // Over and is used up there instead of falling through to Under.
    over.interactable = false;
    tap(kCentre);
    EXPECT_TRUE(recorder().calls.empty());
    over.object().setActive(false);
    tap(kCentre);
    EXPECT_EQ(recorder().calls, Calls{"Count(1)"}) << "an inactive one is not there at all";
}

TEST_F(UiControlsTest, TheTopMostElementGetsTheTap) {
    ui::Canvas& back = canvas("Back");
    ui::Canvas& front = canvas("Front");
    // Canvases are compared by sortOrder before siblings are compared within one canvas, so C at 5
    // beats both A and B at 1, whatever the creation order.
    back.sortOrder = 5;   // created first but drawn last
    front.sortOrder = 1;
    // The three centres are at x 640, 690 and 540, close enough for the taps below to hit
    // different combinations of overlapping buttons.
    ui::Button& a = button(front.object(), "A", {0, 0});
    ui::Button& b = button(front.object(), "B", {50, 0});  // later sibling: on top of A
    ui::Button& c = button(back.object(), "C", {-100, 0});
    a.onClick = {callTo("Name", ui::CallArg::String, "A")};
    b.onClick = {callTo("Name", ui::CallArg::String, "B")};
    c.onClick = {callTo("Name", ui::CallArg::String, "C")};
    tap({600, 360});  // A, B and C overlap here
    tap({560, 360});  // only A and C
    tap({720, 360});  // A and B: B is the later sibling
    EXPECT_EQ(recorder().calls, (Calls{"Name(C)", "Name(C)", "Name(B)"}));
    // Back now sorts below Front (0 against 1), so the same point that gave C gives B. The new
    // order counts from the next tap, with nothing rebuilt.
    back.sortOrder = 0;
    tap({600, 360});
    EXPECT_EQ(recorder().calls.back(), "Name(B)");
}

TEST_F(UiControlsTest, APanelBlocksButtonsBelowUnlessItLetsPointersThrough) {
    Object& root = canvas().object();
    ui::Button& b = button(root, "Play", {0, 0});
    b.onClick = {callTo("Hit")};
    // Anchors {0, 0} to {1, 1} with zero size stretch the shade over its whole parent. Being added
    // after the button, it lies on top of it.
    Object& shade = node(root, "Shade", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    tap(kCentre);
    EXPECT_TRUE(recorder().calls.empty());
    shade.addComponent<ui::CanvasGroup>()->blocksPointers = false;
    tap(kCentre);
    EXPECT_EQ(recorder().calls, Calls{"Hit()"});
    // Blocking is switched back on first, so that the next tap tests the image's raycastTarget
    // alone. A count of 2 then means exactly one more Hit().
    shade.getComponent<ui::CanvasGroup>()->blocksPointers = true;
    shade.getComponent<ui::Image>()->raycastTarget = false;
    tap(kCentre);
    EXPECT_EQ(recorder().calls.size(), 2u);
}

TEST_F(UiControlsTest, ALabelTapClicksItsButton) {
    Object& root = canvas().object();
    ui::Button& b = button(root, "Play", {0, 0});
    b.onClick = {callTo("Hit")};
    Object& label = node(b.object(), "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    // As a raycast target the label is the topmost thing under the finger, and it has no click
    // handler. The click must climb from the label to the button that is its parent.
    label.addComponent<ui::Text>()->raycastTarget = true;
    tap(kCentre);
    EXPECT_EQ(recorder().calls, Calls{"Hit()"});
}

TEST_F(UiControlsTest, AClickIsDownAndUpOnTheSameElement) {
    Object& root = canvas().object();
    ui::Button& a = button(root, "A", {-200, 0});
    ui::Button& b = button(root, "B", {200, 0});
    a.onClick = {callTo("Name", ui::CallArg::String, "A")};
    b.onClick = {callTo("Name", ui::CallArg::String, "B")};
    a.onPress = {callTo("Name", ui::CallArg::String, "pressA")};
    a.onRelease = {callTo("Name", ui::CallArg::String, "releaseA")};
    // A is centred at x 440 and B at x 840. The press is processed on its own here so that
    // isPressed() can be checked before the finger moves.
    input.pointerDown(1, {440, 360});
    ui.processInput();
    EXPECT_TRUE(a.isPressed());
    input.pointerMove(1, {840, 360});
    input.pointerUp(1, {840, 360});
    ui.processInput();
    // A gets its release although the finger was lifted over B, so a press is still paired with a
    // release when no click follows.
    EXPECT_EQ(recorder().calls, (Calls{"Name(pressA)", "Name(releaseA)"})) << "neither clicks";
    EXPECT_FALSE(a.isPressed());

    recorder().calls.clear();
    // This time the whole gesture is queued and handled in one processInput(), which has to keep
    // the events in order.
    input.pointerDown(1, {440, 360});
    input.pointerMove(1, {840, 360});
    input.pointerMove(1, {445, 365});
    input.pointerUp(1, {445, 365});
    ui.processInput();
    // Coming back does not send onPress a second time, and the single release is sent before the
    // click.
    EXPECT_EQ(recorder().calls, (Calls{"Name(pressA)", "Name(releaseA)", "Name(A)"})) << "back on A before letting go";
}

TEST_F(UiControlsTest, AHoldButtonIsReleasedEvenWhenTheFingerSlidOffOrScrolled) {
    Object& root = canvas().object();
    Object& view = box(root, "List", {0, 0}, {600, 200});
    // The scroll view above the button can take over the finger once it has moved far enough
    // sideways, which is what could cost the button its release.
    view.addComponent<ui::ScrollView>();
    ui::Button& arrow = button(view, "Right", {0, 0}, {100, 100});
    arrow.onPress = {callTo("Flag", ui::CallArg::Bool, "true")};
    arrow.onRelease = {callTo("Flag", ui::CallArg::Bool, "false")};
    input.pointerDown(1, {640, 360});
    input.pointerMove(1, {645, 360});  // within the drag threshold, still pressed
    input.pointerMove(1, {690, 360});  // now a scroll
    input.pointerUp(1, {690, 360});
    ui.processInput();
    // The release must come exactly once even though the scroll took the finger. A handler that
    // starts moving something on true would otherwise never hear false.
    EXPECT_EQ(recorder().calls, (Calls{"Flag(true)", "Flag(false)"}));

    recorder().calls.clear();
    input.pointerDown(1, {640, 360});
    // The button covers y 310..410, so 300 is outside it but still inside the list (260..460). The
    // button stops looking pressed, yet it is still owed a release.
    input.pointerMove(1, {640, 300});  // off the button, not sideways: no scroll
    ui.processInput();
    EXPECT_FALSE(arrow.isPressed());
    input.releaseAll();  // the window lost the focus with the finger still down
    ui.processInput();
    EXPECT_EQ(recorder().calls, (Calls{"Flag(true)", "Flag(false)"}));
}

TEST_F(UiControlsTest, PressedAndDisabledLooksTintTheTargetGraphic) {
    Object& root = canvas().object();
    ui::Button& b = button(root, "Play", {0, 0});
    auto* img = b.getComponent<ui::Image>();
    // Tints are read after layout() throughout this test: processInput() changes the state of the
    // button, and the layout pass brings the graphic in line with it.
    ui.layout();
    EXPECT_EQ(img->tint, b.normalColour);
    input.pointerDown(1, kCentre);
    ui.processInput();
    ui.layout();
    EXPECT_EQ(img->tint, b.pressedColour);
    // The finger stays down here. The pressed look depends on the finger being over the button,
    // not just on it being held.
    input.pointerMove(1, {10, 10});
    ui.processInput();
    ui.layout();
    EXPECT_EQ(img->tint, b.normalColour) << "dragged off";
    input.pointerUp(1, {10, 10});
    b.interactable = false;
    ui.processInput();
    ui.layout();
    EXPECT_EQ(img->tint, b.disabledColour);
}

TEST_F(UiControlsTest, SliderDragAndSetSendTheValue) {
    Object& root = canvas().object();
    Object& o = box(root, "Volume", {0, 0}, {400, 40});  // x 440..840
    auto* s = o.addComponent<ui::Slider>();
    Object& fill = node(o, "Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    s->fillRect = Ref<ui::RectTransform>(fill.getComponent<ui::RectTransform>());
    s->onValueChanged = {callTo("Ratio")};
    // The press alone already moves the slider: (540 - 440) / 400 = 0.25. The move to 640 gives
    // 0.5, and its change in y has no effect. Lifting the finger sends nothing further.
    input.pointerDown(1, {540, 360});
    input.pointerMove(1, {640, 370});
    input.pointerMove(1, {2000, 360});  // beyond the end: clamped
    input.pointerUp(1, {2000, 360});
    ui.processInput();
    EXPECT_EQ(recorder().calls, (Calls{"Ratio(0.25)", "Ratio(0.5)", "Ratio(1)"}));
    EXPECT_FLOAT_EQ(s->value, 1.0f);

    recorder().calls.clear();
    s->SetValue(0.75f);
    s->SetValue(0.75f);  // unchanged: sends nothing
    ui.layout();
    EXPECT_EQ(recorder().calls, Calls{"Ratio(0.75)"});
    // The fill starts at the slider's left edge and takes value times width: 0.75 * 400 = 300.
    expectRect(fill.getComponent<ui::RectTransform>()->screenRect(), 440, 340, 300, 40);

    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    recorder().calls.clear();
    // A third of the way along a 0..10 range is 3.3, which wholeNumbers turns into 3. Press and
    // release at one spot send a single event.
    tap({440 + 400 * 0.33f, 360});
    EXPECT_EQ(recorder().calls, Calls{"Ratio(3)"});
}

TEST_F(UiControlsTest, ToggleFlipsAndSendsItsState) {
    Object& root = canvas().object();
    Object& o = box(root, "Music", {0, 0}, {80, 80});
    auto* t = o.addComponent<ui::Toggle>();
    Object& check = box(o, "Check", {0, 0}, {60, 60});
    t->checkmark = Ref<Object>(check);
    // Flag is given no value and so receives the toggle's new state, while Count carries a fixed 9
    // that is sent whichever way the toggle flips.
    t->onValueChanged = {callTo("Flag"), callTo("Count", ui::CallArg::Int, "9")};
    // Sets the starting state without an event but still updates the checkmark. The log checked
    // further down begins with the first tap, so a call from here would show up in it.
    t->setIsOnWithoutNotify(false);
    EXPECT_FALSE(check.activeSelf());
    tap(kCentre);
    EXPECT_TRUE(t->isOn);
    EXPECT_TRUE(check.activeSelf());
    tap(kCentre);
    EXPECT_FALSE(t->isOn);
    EXPECT_EQ(recorder().calls, (Calls{"Flag(true)", "Count(9)", "Flag(false)", "Count(9)"}));
    t->SetIsOn(false);
    EXPECT_EQ(recorder().calls.size(), 4u) << "no change, no event";
}

TEST_F(UiControlsTest, ToggleGroupKeepsOneOn) {
    Object& root = canvas().object();
    Object& groupObj = engine.createObject("Quality", &root);
    auto* group = groupObj.addComponent<ui::ToggleGroup>();
    std::vector<ui::Toggle*> t;
    for (int i = 0; i < 3; ++i) {
        Object& o = box(groupObj, "Q" + std::to_string(i), {-200.0f + 200.0f * i, 0}, {100, 100});
        t.push_back(o.addComponent<ui::Toggle>());
        t.back()->group = Ref<ui::ToggleGroup>(group);
        // Each toggle logs its index and then its new state, so the log shows both who changed and
        // in which direction.
        t.back()->onValueChanged = {callTo("Count", ui::CallArg::Int, std::to_string(i)), callTo("Flag")};
    }
    // Q0 starts on silently. The toggles are centred at x 440, 640 and 840, so the taps below land
    // on Q2.
    t[0]->setIsOnWithoutNotify(true);
    tap({840, 360});
    EXPECT_FALSE(t[0]->isOn);
    EXPECT_TRUE(t[2]->isOn);
    // Turning the old one off before the new one on means a listener never sees two toggles of the
    // group on at once.
    EXPECT_EQ(recorder().calls, (Calls{"Count(0)", "Flag(false)", "Count(2)", "Flag(true)"})) << "the old one goes off first";
    tap({840, 360});
    EXPECT_TRUE(t[2]->isOn) << "the last one on stays on";
    // With this set, tapping the toggle that is on turns it off and may leave the group with none
    // on.
    group->allowSwitchOff = true;
    tap({840, 360});
    EXPECT_FALSE(t[2]->isOn);
}

// Plain pointers that own nothing, usable only while the list's objects exist. items[i] is the
// i-th button from the left.
struct ScrollSetup {
    ui::ScrollView* view;
    ui::RectTransform* content;
    std::vector<ui::Button*> items;
};

// Builds the list shared by the scroll tests, using the creation helpers its caller passes in.
// boxOf takes position and size; nodeOf takes two anchors before them, and swapping those vectors
// would still compile.
ScrollSetup makeList(UiTest& t, Object& root, std::function<Object&(Object&, std::string, glm::vec2, glm::vec2)> boxOf,
                     std::function<Object&(Object&, std::string, glm::vec2, glm::vec2, glm::vec2, glm::vec2)> nodeOf) {
    (void)t;
    // A 400-unit wide view (440..840) over 1000 units of content: 600 to travel.
    Object& view = boxOf(root, "List", {0, 0}, {400, 100});
    auto* sv = view.addComponent<ui::ScrollView>();
    // Anchored to the left edge and stretched in height: the width stays 1000 while the height
    // follows the view.
    Object& content = nodeOf(view, "Content", {0, 0}, {0, 1}, {0, 0}, {1000, 0});
    // With the pivot on the left edge, position 0 puts the content's left side on the view's left
    // side, so scrolling is a plain shift to the left.
    content.getComponent<ui::RectTransform>()->pivot = {0, 0.5f};
    sv->content = Ref<ui::RectTransform>(content.getComponent<ui::RectTransform>());
    ScrollSetup s{sv, content.getComponent<ui::RectTransform>(), {}};
    for (int i = 0; i < 5; ++i) {
        // Item i is centred at 100 + 200 * i, so five items fill the 1000 units. Unscrolled, Item3
        // is at screen x 440 + 700 = 1140.
        Object& item = nodeOf(content, "Item" + std::to_string(i), {0, 0.5f}, {0, 0.5f}, {100.0f + 200.0f * i, 0}, {180, 80});
        s.items.push_back(item.addComponent<ui::Button>());
    }
    return s;
}

TEST_F(UiControlsTest, ScrollViewPlacesContentByNormalizedPositionAndDrags) {
    Object& root = canvas().object();
    auto s = makeList(
        *this, root, [&](Object& p, std::string n, glm::vec2 pos, glm::vec2 size) -> Object& { return box(p, n, pos, size); },
        [&](Object& p, std::string n, glm::vec2 a0, glm::vec2 a1, glm::vec2 pos, glm::vec2 size) -> Object& {
            return node(p, n, a0, a1, pos, size);
        });
    struct Case {
        float position;
        float contentLeft;
    };
    // The left edge is 440 - 600 * position: 0.5 gives 140. A position of 2 is treated as 1 and
    // gives -160, not -760.
    for (const Case& c : {Case{0.0f, 440.0f}, Case{1.0f, 440.0f - 600.0f}, Case{0.5f, 140.0f}, Case{2.0f, -160.0f}}) {
        s.view->SetHorizontalPosition(c.position);
        ui.layout();
        EXPECT_NEAR(s.content->screenRect().x, c.contentLeft, 0.01f) << c.position;
    }
    EXPECT_FLOAT_EQ(s.view->normalizedPosition.x, 1.0f) << "clamped";

    // Dragging 150 px to the left from the start scrolls a quarter of the way.
    s.items[0]->onClick = {callTo("Hit")};
    s.view->SetHorizontalPosition(0.0f);
    input.pointerDown(1, {540, 360});  // on Item0 (440..620)
    // The 150 px count from the point of the press: 150 / 600 = 0.25. The stretch used to
    // recognise the drag is not lost; counting only from 500 would give 110 / 600, about 0.18.
    input.pointerMove(1, {500, 360});
    input.pointerMove(1, {390, 360});
    input.pointerUp(1, {390, 360});
    ui.processInput();
    EXPECT_NEAR(s.view->normalizedPosition.x, 0.25f, 1e-4);
    EXPECT_TRUE(recorder().calls.empty()) << "a drag that starts on a button scrolls instead of clicking";
    EXPECT_FALSE(s.items[0]->isPressed());
}

TEST_F(UiControlsTest, ItemsScrolledOutOfViewCannotBeTapped) {
    Object& root = canvas().object();
    auto s = makeList(
        *this, root, [&](Object& p, std::string n, glm::vec2 pos, glm::vec2 size) -> Object& { return box(p, n, pos, size); },
        [&](Object& p, std::string n, glm::vec2 a0, glm::vec2 a1, glm::vec2 pos, glm::vec2 size) -> Object& {
            return node(p, n, a0, a1, pos, size);
        });
    s.items[3]->onClick = {callTo("Count", ui::CallArg::Int, "3")};
    // screenRect() is read right after this, so the layout has to be up to date first. The same
    // goes for the second layout() after scrolling.
    ui.layout();
    const glm::vec2 at = s.items[3]->screenRect().centre();  // x 1140: outside the 440..840 view
    tap(at);
    EXPECT_TRUE(recorder().calls.empty());
    // Scrolling to the end shifts the content by 600, which brings Item3 from x 1140 to 540,
    // inside the view.
    s.view->SetHorizontalPosition(1.0f);
    ui.layout();
    tap(s.items[3]->screenRect().centre());
    EXPECT_EQ(recorder().calls, Calls{"Count(3)"});
}

TEST_F(UiControlsTest, InputFieldTakesTypingUntilEnter) {
    Object& root = canvas().object();
    Object& o = box(root, "Name", {0, 0}, {400, 60});
    auto* f = o.addComponent<ui::InputField>();
    Object& label = node(o, "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    f->textComponent = Ref<ui::Text>(label.addComponent<ui::Text>());
    Object& hint = node(o, "Hint", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    f->placeholder = Ref<Object>(hint);
    f->characterLimit = 6;
    // Bound without a value, so the call receives the field's final text.
    f->onEndEdit = {callTo("Name")};

    // Text typed without a focused field is dropped, not kept for the field that gets the focus
    // next.
    input.typeText("ignored");  // nothing focused yet
    ui.processInput();
    EXPECT_EQ(f->text, "");
    tap(kCentre);
    EXPECT_TRUE(f->isFocused());
    EXPECT_TRUE(input.textInputActive());
    input.typeText("Jos");
    // A letter that takes two bytes in UTF-8. The backspace after it must remove the whole letter;
    // taking one byte would leave half a character in front of "ephine".
    input.typeText("é");
    input.textBackspace();
    input.typeText("ephine");
    ui.processInput();
    // "Jos" has room for three more letters under the limit of 6, so "ephine" is cut to "eph"
    // rather than refused as a whole.
    EXPECT_EQ(f->text, "Joseph") << "cut to six letters";
    EXPECT_EQ(label.getComponent<ui::Text>()->text, "Joseph");
    EXPECT_FALSE(hint.activeSelf());
    input.keyTap("Enter");
    ui.processInput();
    EXPECT_FALSE(f->isFocused());
    EXPECT_FALSE(input.textInputActive());
    EXPECT_EQ(recorder().calls, Calls{"Name(Joseph)"});

    // A tap elsewhere also ends the edit.
    tap(kCentre);
    // Focusing the field again keeps its text, so one backspace turns "Joseph" into "Josep".
    input.textBackspace();
    ui.processInput();
    // Nothing lies at this point, so losing the focus is enough to end the edit and send the text,
    // without Enter.
    tap({10, 10});
    EXPECT_EQ(recorder().calls, (Calls{"Name(Joseph)", "Name(Josep)"}));
}

TEST_F(UiControlsTest, StickAndPedalWorkWithTwoFingersAtOnce) {
    Object& root = canvas().object();
    Object& stickObj = node(root, "Stick", {0, 0}, {0, 0}, {200, 200}, {200, 200});  // centre (200,200), radius 100
    auto* stick = stickObj.addComponent<ui::Joystick>();
    Object& knob = box(stickObj, "Knob", {0, 0}, {60, 60});
    stick->handle = Ref<ui::RectTransform>(knob.getComponent<ui::RectTransform>());
    Object& pedalObj = node(root, "Gas", {1, 0}, {1, 0}, {-150, 150}, {120, 160});
    // The pedal's value is left at its default, which drives the axis to 1 while it is held.
    auto* pedal = pedalObj.addComponent<ui::AxisButton>();
    pedal->axis = "Throttle";

    // The offset from the centre is divided by the radius: (250 - 200) / 100 = 0.5. Each finger
    // keeps the control it went down on.
    input.pointerDown(1, {250, 200});
    input.pointerDown(2, {1130, 150});
    ui.processInput();
    EXPECT_FLOAT_EQ(input.axis("MoveX"), 0.5f);
    EXPECT_FLOAT_EQ(input.axis("MoveY"), 0.0f);
    EXPECT_FLOAT_EQ(input.axis("Throttle"), 1.0f);
    // The offset of 300 is three radii, so it is cut to length 1 in the same direction. The knob
    // stops at 100 units, the edge of the stick.
    input.pointerMove(1, {200, 500});  // far above: length clamped to 1
    ui.processInput();
    EXPECT_FLOAT_EQ(input.axis("MoveX"), 0.0f);
    EXPECT_FLOAT_EQ(input.axis("MoveY"), 1.0f);
    EXPECT_EQ(knob.getComponent<ui::RectTransform>()->anchoredPosition, glm::vec2(0, 100));
    input.pointerUp(2, {1130, 150});
    ui.processInput();
    EXPECT_FLOAT_EQ(input.axis("Throttle"), 0.0f);
    EXPECT_FLOAT_EQ(input.axis("MoveY"), 1.0f) << "the other finger still holds the stick";
    // Letting go brings both the axis and the knob back to the centre.
    input.pointerUp(1, {200, 500});
    ui.processInput();
    EXPECT_FLOAT_EQ(input.axis("MoveY"), 0.0f);
    EXPECT_EQ(knob.getComponent<ui::RectTransform>()->anchoredPosition, glm::vec2(0, 0));
}

TEST_F(UiControlsTest, HidingAHeldPedalLetsGoOfItsAxis) {
    Object& root = canvas().object();
    Object& left = box(root, "Left", {-300, 0}, {120, 120});
    auto* steer = left.addComponent<ui::AxisButton>();
    steer->axis = "Steer";
    // The value the axis takes while the button is held, here negative to steer to one side.
    steer->value = -1.0f;
    input.pointerDown(1, {340, 360});
    ui.processInput();
    EXPECT_FLOAT_EQ(input.axis("Steer"), -1.0f);
    // The axis must be back at 0 as soon as the object is hidden, with no processInput() in
    // between. Otherwise it would stay held for as long as the pedal is hidden.
    left.setActive(false);
    EXPECT_FLOAT_EQ(input.axis("Steer"), 0.0f);
    // The finger is lifted after its control has gone; this late event must not disturb the axis
    // again.
    input.pointerUp(1, {340, 360});
    ui.processInput();
    EXPECT_FLOAT_EQ(input.axis("Steer"), 0.0f);
}

TEST_F(UiControlsTest, LosingTheFocusLetsGoOfEverythingWithoutClicking) {
    Object& root = canvas().object();
    ui::Button& b = button(root, "Play", {0, 0});
    b.onClick = {callTo("Hit")};
    b.onRelease = {callTo("Name", ui::CallArg::String, "released")};
    Object& gas = box(root, "Gas", {400, 0}, {100, 100});
    // No axis is set, so the default one, Throttle, is used.
    gas.addComponent<ui::AxisButton>();
    input.pointerDown(1, {640, 360});
    input.pointerDown(2, {1040, 360});
    input.keyDown("W");
    ui.processInput();
    EXPECT_FLOAT_EQ(input.axis("Throttle"), 1.0f);
    // The loss of focus enters as an SDL event, so the path from the window system to the controls
    // is covered too. The braces zero the fields that are not set here.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.handleSdlEvent(lost);
    ui.processInput();
    EXPECT_FLOAT_EQ(input.axis("Throttle"), 0.0f);
    EXPECT_FALSE(b.isPressed());
    // The finger was still over the button, which would normally make a click. A forced release
    // sends onRelease and leaves onClick out.
    EXPECT_EQ(recorder().calls, Calls{"Name(released)"});
    EXPECT_TRUE(input.pointersDown().empty());
}

TEST_F(UiControlsTest, PointerOnUiTellsUiTouchesFromWorldTouches) {
    Object& root = canvas().object();
    button(root, "Play", {0, 0});
    input.pointerDown(1, kCentre);
    // The second finger touches an empty spot, so both answers come from the same pass and are
    // kept per pointer id.
    input.pointerDown(2, {10, 10});
    ui.processInput();
    EXPECT_TRUE(ui.pointerOnUi(1));
    EXPECT_FALSE(ui.pointerOnUi(2));
}

TEST_F(UiControlsTest, EventsArriveThroughTheFrame) {
    Object& root = canvas().object();
    ui::Button& b = button(root, "Play", {0, 0});
    b.onClick = {callTo("Hit")};
    input.pointerDown(1, kCentre);
    input.pointerUp(1, kCentre);
    // Pointer calls only queue events. Nothing reaches the button until the frame runs, and the
    // test never calls processInput(), so the engine has to do that itself.
    EXPECT_TRUE(recorder().calls.empty());
    engine.frame(1.0 / 60);
    EXPECT_EQ(recorder().calls, Calls{"Hit()"});
}

}  // namespace
