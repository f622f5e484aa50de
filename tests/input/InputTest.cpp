// Named actions and axes: key and pad injection, edges per frame, SDL events
// built by hand (keyboard, mouse, fingers, game controller), virtual axes.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

using namespace furrow;

namespace {

// Each test gets its own engine and Input, since GoogleTest builds a new fixture object per test,
// so keys held in one test are not held in the next. The screen belongs to Platform, not to the
// engine, so SetUp sets it again; the pointer tests below depend on its 1280 x 720.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::setScreen({1280, 720}); }
    // Pressed and released are worked out when a frame runs, so the tests inject first, call this,
    // then read. Axes can be read without it.
    void frame() { engine.frame(1.0 / 60); }
    Engine engine;
    // Must stay below engine: members are initialised in the order they are declared, and install
    // needs an engine that is already built.
    Input& in = Input::install(engine);
};

// The repeat flag marks the key-downs that come while a key stays down. Actions ignore them, text
// editing does not, so both kinds are needed.
SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event padButtonEvent(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

// The raw value runs from -32768 to 32767, and a stick's Y grows downwards in SDL, so a stick
// pushed up is negative.
SDL_Event padAxisEvent(SDL_GameControllerAxis a, Sint16 v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = v;
    return e;
}

// SDL gives a finger's place as fractions of the window from 0 to 1, with y growing downwards. The
// touch id stays zero, which is not SDL_MOUSE_TOUCHID, so these count as real fingers.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The fixture has installed Input already, so this second call has to hand back the same object; a
// new one would leave the fixture's reference pointing at the wrong input.
TEST_F(InputTest, InstallIsIdempotentAndFoundAsService) {
    EXPECT_EQ(&Input::install(engine), &in);
    EXPECT_EQ(Input::of(engine), &in);
    EXPECT_EQ(engine.system<Input>(), &in);
}

// An edge lasts exactly one frame: the second frame still reads held but no longer pressed, and
// the frame after the release reads released once.
TEST_F(InputTest, KeyHeldAcrossFramesGivesOnePressAndOneRelease) {
    ASSERT_TRUE(in.keyDown("Space"));
    frame();
    EXPECT_TRUE(in.pressed("Action"));
    EXPECT_TRUE(in.held("Action"));
    EXPECT_FALSE(in.released("Action"));
    frame();
    EXPECT_FALSE(in.pressed("Action"));
    EXPECT_TRUE(in.held("Action"));
    in.keyUp("Space");
    frame();
    EXPECT_FALSE(in.held("Action"));
    EXPECT_TRUE(in.released("Action"));
    frame();
    EXPECT_FALSE(in.released("Action"));
}

// Down and up both arrive before the frame, so the key is already up when the frame looks. Both
// edges must still be reported, or a quick tap would be lost at a low frame rate.
TEST_F(InputTest, TapBetweenFramesReadsPressedAndReleasedForOneFrame) {
    in.keyTap("Escape");
    frame();
    EXPECT_TRUE(in.pressed("Back"));
    EXPECT_TRUE(in.released("Back"));
    EXPECT_FALSE(in.held("Back"));
    frame();
    EXPECT_FALSE(in.pressed("Back"));
    EXPECT_FALSE(in.released("Back"));
}

// Edges belong to the action, not to the key. Space and E both feed Action, so it is released when
// the last of them goes up.
TEST_F(InputTest, SecondKeyOfAHeldActionIsNoNewPress) {
    in.keyDown("Space");
    frame();
    in.keyDown("E");
    frame();
    EXPECT_FALSE(in.pressed("Action"));
    in.keyUp("Space");
    frame();
    EXPECT_TRUE(in.held("Action")) << "E still holds it";
    EXPECT_FALSE(in.released("Action"));
}

TEST_F(InputTest, DefaultKeyBindings) {
    struct Case {
        const char* key;
        const char* action;
    };
    for (const Case& c : {Case{"Space", "Action"}, Case{"Enter", "Submit"}, Case{"Escape", "Back"},
                          Case{"PhoneBack", "Back"}, Case{"P", "Pause"}, Case{"F11", "Fullscreen"}}) {
        SCOPED_TRACE(c.key);
        in.keyTap(c.key);
        frame();
        EXPECT_TRUE(in.pressed(c.action));
        // An empty frame lets the tap's edges run out, so the press of Back by Escape is over
        // before PhoneBack is tried.
        frame();
    }
}

TEST_F(InputTest, KeyAxesFromWasdAndArrows) {
    struct Case {
        std::vector<const char*> keys;
        const char* axis;
        float value;
    };
    // One key may feed several axes: W drives both Throttle and Walk. Opposite keys cancel, A + D
    // being -1 + 1 = 0, while D + Right adds up to 2 and is cut to 1.
    const std::vector<Case> cases = {
        {{"W"}, "Throttle", 1}, {{"Up"}, "Throttle", 1},   {{"S"}, "Brake", 1},      {{"A"}, "Steer", -1},
        {{"D"}, "Steer", 1},    {{"Right"}, "Turn", 1},    {{"Down"}, "Walk", -1},   {{"W"}, "Walk", 1},
        {{"A", "D"}, "Steer", 0}, {{"D", "Right"}, "Steer", 1},  // sums clamp to 1
        // The keys never move the walking stick: that is the camera's frame, the keys the farmer's own.
        {{"D"}, "MoveX", 0},    {{"W"}, "MoveY", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.axis) + " " + c.keys.front());
        for (auto* k : c.keys) in.keyDown(k);
        EXPECT_FLOAT_EQ(in.axis(c.axis), c.value);
        for (auto* k : c.keys) in.keyUp(k);
        // Back to zero after every case, so no key is left down to add to the next sum.
        EXPECT_FLOAT_EQ(in.axis(c.axis), 0.0f);
    }
}

// Injecting or binding an unknown name returns false, while reading one gives false or zero, so a
// caller that only reads needs no check of its own.
TEST_F(InputTest, UnknownNamesAreRefusedOrReadZero) {
    EXPECT_FALSE(in.keyDown("NoSuchKey"));
    EXPECT_FALSE(in.padButton("Z", true));
    EXPECT_FALSE(in.bindKey("Horn", "Nope"));
    EXPECT_FALSE(in.pressed("NoSuchAction"));
    EXPECT_FLOAT_EQ(in.axis("NoSuchAxis"), 0.0f);
    EXPECT_TRUE(in.isKeyName("space")) << "key names ignore case";
}

TEST_F(InputTest, SdlKeyboardEventsDriveActionsAndIgnoreRepeats) {
    in.handleSdlEvent(keyEvent(SDLK_SPACE, true));
    frame();
    EXPECT_TRUE(in.pressed("Action"));
    // Were a repeat counted as a new press, holding the key would fire the action again and again.
    in.handleSdlEvent(keyEvent(SDLK_SPACE, true, /*repeat=*/true));
    frame();
    EXPECT_FALSE(in.pressed("Action"));
    EXPECT_TRUE(in.held("Action"));
    in.handleSdlEvent(keyEvent(SDLK_SPACE, false));
    frame();
    EXPECT_TRUE(in.released("Action"));

    in.handleSdlEvent(keyEvent(SDLK_AC_BACK, true));
    // Down and up come with no frame between them, and the press is still seen, as with keyTap.
    in.handleSdlEvent(keyEvent(SDLK_AC_BACK, false));
    frame();
    EXPECT_TRUE(in.pressed("Back")) << "the phone's back button";
}

TEST_F(InputTest, GamepadButtonsAndAxesMapToActionsAndAxes) {
    in.handleSdlEvent(padButtonEvent(SDL_CONTROLLER_BUTTON_A, true));
    in.handleSdlEvent(padButtonEvent(SDL_CONTROLLER_BUTTON_START, true));
    frame();
    EXPECT_TRUE(in.pressed("Action"));
    EXPECT_TRUE(in.pressed("Pause"));
    // One button goes up and another down in the same frame; each action gets its own edge.
    in.handleSdlEvent(padButtonEvent(SDL_CONTROLLER_BUTTON_A, false));
    in.handleSdlEvent(padButtonEvent(SDL_CONTROLLER_BUTTON_B, true));
    frame();
    EXPECT_TRUE(in.released("Action"));
    EXPECT_TRUE(in.pressed("Back"));

    struct Case {
        SDL_GameControllerAxis axis;
        Sint16 raw;
        const char* name;
        float expected;
    };
    // The left stick's X feeds both Steer and MoveX. The Y axes change sign, so raw -32767 on the
    // left stick reads as MoveY +1 and raw 32767 on the right one as CameraY -1.
    const std::vector<Case> cases = {
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, "Steer", 1.0f},
        {SDL_CONTROLLER_AXIS_LEFTX, -32767, "MoveX", -1.0f},
        {SDL_CONTROLLER_AXIS_LEFTX, 3000, "Steer", 0.0f},            // inside the dead zone
        {SDL_CONTROLLER_AXIS_LEFTY, -32767, "MoveY", 1.0f},          // stick pushed up
        {SDL_CONTROLLER_AXIS_RIGHTY, 32767, "CameraY", -1.0f},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, "CameraX", 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "Throttle", 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, "Brake", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        in.handleSdlEvent(padAxisEvent(c.axis, c.raw));
        EXPECT_NEAR(in.axis(c.name), c.expected, 1e-4);
        // The stick is centred again after each case, because an axis keeps its last value until
        // another event changes it.
        in.handleSdlEvent(padAxisEvent(c.axis, 0));
        EXPECT_FLOAT_EQ(in.axis(c.name), 0.0f);
    }
    // Half way past the dead zone reads half.
    in.handleSdlEvent(padAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(32767 * 0.575f)));
    // This fits a dead zone of 0.15 with the rest stretched to the full range: (0.575 - 0.15) /
    // 0.85 = 0.5. The raw 3000 above is about 0.09, inside that zone, and reads zero.
    EXPECT_NEAR(in.axis("Steer"), 0.5f, 1e-3);
}

TEST_F(InputTest, ControllerSupportStartsHeadless) {
    EXPECT_TRUE(in.startControllers());
    EXPECT_TRUE(in.startControllers()) << "once is enough";
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 0;  // no such pad here: nothing opens, nothing breaks
    in.handleSdlEvent(added);
    // No controller has been opened, yet the button counts: the event alone is enough to drive the
    // action.
    in.handleSdlEvent(padButtonEvent(SDL_CONTROLLER_BUTTON_A, true));
    frame();
    EXPECT_TRUE(in.pressed("Action"));
}

// The last argument is the threshold: 0.4 stays below 0.5 and holds nothing, 0.9 passes it and
// gives a press edge like a button's.
TEST_F(InputTest, PadAxisCanActAsAButton) {
    ASSERT_TRUE(in.bindPadAxisAsAction("Horn", "LeftTrigger", 0.5f));
    in.padAxis("LeftTrigger", 0.4f);
    frame();
    EXPECT_FALSE(in.held("Horn"));
    in.padAxis("LeftTrigger", 0.9f);
    frame();
    EXPECT_TRUE(in.pressed("Horn"));
}

TEST_F(InputTest, PulledOutPadLeavesNothingHeld) {
    in.handleSdlEvent(padAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    in.handleSdlEvent(padButtonEvent(SDL_CONTROLLER_BUTTON_A, true));
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // No pad with this id was ever opened, and the stick and button are let go all the same.
    // Without that, a pad pulled out in mid-turn would steer on for ever, as no centring event
    // follows.
    removed.cdevice.which = 7;
    in.handleSdlEvent(removed);
    frame();
    EXPECT_FLOAT_EQ(in.axis("Steer"), 0.0f);
    EXPECT_FALSE(in.held("Action"));
}

// Each named source keeps one value per axis, and setting it again replaces that value instead of
// adding to it. The axis is the sum of its sources and the keys, cut to the range.
TEST_F(InputTest, VirtualAxisSourcesAddUpAndClear) {
    in.setAxis("Steer", -1.0f, "left");
    EXPECT_FLOAT_EQ(in.axis("Steer"), -1.0f);
    in.setAxis("Steer", 1.0f, "right");
    EXPECT_FLOAT_EQ(in.axis("Steer"), 0.0f) << "both steering buttons held";
    in.setAxis("Steer", 0.0f, "left");
    EXPECT_FLOAT_EQ(in.axis("Steer"), 1.0f);
    // With no source named, 0.25 from here and 1 from W make 1.25, which reads as 1.
    in.setAxis("Throttle", 0.25f);
    in.keyDown("W");
    EXPECT_FLOAT_EQ(in.axis("Throttle"), 1.0f) << "clamped";
    // This drops the "right" source and the 0.25, but W is a real key and has to be lifted by
    // itself.
    in.clearVirtualAxes();
    in.keyUp("W");
    EXPECT_FLOAT_EQ(in.axis("Throttle"), 0.0f);
    EXPECT_FLOAT_EQ(in.axis("Steer"), 0.0f);
}

TEST_F(InputTest, MouseEventsBecomePointerZeroWithYUp) {
    std::vector<Input::PointerEvent> events;
    // Events are collected after every frame, since those left in the queue are dropped later.
    auto take = [&] {
        for (const auto& e : in.takePointerEvents()) events.push_back(e);
    };
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 20;
    in.handleSdlEvent(down);
    frame();
    take();
    EXPECT_TRUE(in.pointerPressed());
    // SDL counts y from the top and Input from the bottom: 720 - 20 = 700. The movement flips too,
    // so yrel -10 becomes +10 below.
    EXPECT_EQ(in.pointerPosition(), glm::vec2(100, 700));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 110;
    move.motion.y = 10;
    move.motion.xrel = 10;
    move.motion.yrel = -10;
    in.handleSdlEvent(move);
    frame();
    take();
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.mouseDelta(), glm::vec2(10, 10));
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    in.handleSdlEvent(up);
    frame();
    take();
    EXPECT_TRUE(in.pointerReleased());
    // The delta covers one frame's movement, so it falls back to zero when the mouse rests.
    EXPECT_EQ(in.mouseDelta(), glm::vec2(0, 0));

    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, Input::PointerEvent::Down);
    EXPECT_EQ(events[0].id, Input::kMousePointer);
    EXPECT_EQ(events[1].type, Input::PointerEvent::Move);
    EXPECT_EQ(events[1].position, glm::vec2(110, 710));
    EXPECT_EQ(events[2].type, Input::PointerEvent::Up);
    // Taking empties the queue, so a second reader in the same frame would get nothing.
    EXPECT_TRUE(in.takePointerEvents().empty());
}

TEST_F(InputTest, EventsNobodyTakesAreDroppedAfterAFrame) {
    in.pointerDown(3, {1, 1});
    in.typeText("a");
    frame();  // nobody takes them during this frame...
    in.pointerUp(3, {1, 1});
    EXPECT_EQ(in.takePointerEvents().size(), 2u) << "...but they are still there right after it";
    in.pointerDown(4, {1, 1});
    frame();
    frame();
    EXPECT_TRUE(in.takePointerEvents().empty());
    EXPECT_TRUE(in.takeTextEvents().empty());
    // Only the queued event was dropped. Pointer 4 is still down, because the held state is kept
    // apart from the queue.
    EXPECT_EQ(in.primaryPointerId(), 4);
}

// Ids start at 1, as the mouse has pointer zero. Places are scaled and flipped: (0.25, 0.5)
// becomes 0.25 x 1280 = 320 and (1 - 0.5) x 720 = 360.
TEST_F(InputTest, FingersGetSmallIdsAndScreenPixels) {
    in.handleSdlEvent(fingerEvent(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
    in.handleSdlEvent(fingerEvent(SDL_FINGERDOWN, 42, 0.75f, 1.0f));
    in.handleSdlEvent(fingerEvent(SDL_FINGERMOTION, 42, 1.0f, 0.0f));
    in.handleSdlEvent(fingerEvent(SDL_FINGERUP, 9001, 0.25f, 0.5f));
    in.handleSdlEvent(fingerEvent(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    auto ev = in.takePointerEvents();
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].id, 1);
    EXPECT_EQ(ev[0].position, glm::vec2(320, 360));
    EXPECT_EQ(ev[1].id, 2);
    EXPECT_EQ(ev[1].position, glm::vec2(960, 0));
    EXPECT_EQ(ev[2].position, glm::vec2(1280, 720));
    EXPECT_EQ(ev[3].type, Input::PointerEvent::Up);
    EXPECT_EQ(ev[4].id, 1) << "a freed id is reused";
    // Fingers 42 and 77 are still down; 9001 was lifted, and 77 took over its id 1.
    EXPECT_EQ(in.pointersDown().size(), 2u);
}

// SDL can report one press both as a touch and as a mouse click. The marker ids tell the echo from
// the real event; without the check one tap would put two pointers down.
TEST_F(InputTest, EchoesBetweenMouseAndTouchAreNotCountedTwice) {
    SDL_Event fakeFinger = fingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    fakeFinger.tfinger.touchId = SDL_MOUSE_TOUCHID;  // a mouse click reported as a touch
    in.handleSdlEvent(fakeFinger);
    SDL_Event fakeMouse{};
    fakeMouse.type = SDL_MOUSEBUTTONDOWN;
    fakeMouse.button.button = SDL_BUTTON_LEFT;
    fakeMouse.button.which = SDL_TOUCH_MOUSEID;  // a touch reported as a mouse click
    in.handleSdlEvent(fakeMouse);
    EXPECT_TRUE(in.takePointerEvents().empty());
    EXPECT_TRUE(in.pointersDown().empty());
}

// The single-pointer calls follow the first finger, so a second one neither moves the position nor
// ends the hold.
TEST_F(InputTest, PrimaryPointerIsTheFirstFingerDown) {
    in.pointerDown(1, {10, 10});
    in.pointerDown(2, {500, 500});
    frame();
    EXPECT_TRUE(in.pointerPressed());
    EXPECT_EQ(in.pointerPosition(), glm::vec2(10, 10));
    in.pointerUp(2, {500, 500});
    frame();
    EXPECT_TRUE(in.pointerHeld()) << "lifting the second finger keeps the first";
    in.pointerUp(1, {12, 10});
    frame();
    EXPECT_TRUE(in.pointerReleased());
}

TEST_F(InputTest, TextEventsFromTypingAndEditingKeys) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "Joe");
    in.handleSdlEvent(text);
    in.handleSdlEvent(keyEvent(SDLK_BACKSPACE, true));
    // Unlike an action, text editing takes repeats, so holding Backspace goes on deleting.
    in.handleSdlEvent(keyEvent(SDLK_BACKSPACE, true, /*repeat=*/true));
    in.handleSdlEvent(keyEvent(SDLK_RETURN, true));
    // Typing and editing keys share one queue, which keeps their order: "Joe", two deletions, then
    // Submit.
    auto ev = in.takeTextEvents();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].type, Input::TextEvent::Insert);
    EXPECT_EQ(ev[0].text, "Joe");
    EXPECT_EQ(ev[1].type, Input::TextEvent::Backspace);
    EXPECT_EQ(ev[2].type, Input::TextEvent::Backspace);
    EXPECT_EQ(ev[3].type, Input::TextEvent::Submit);
}

// After clearBindings the key is still accepted but leads to no action. In bindKeyAxis the second
// key, L, is the positive end.
TEST_F(InputTest, CustomBindingsReplaceDefaults) {
    in.clearBindings();
    in.keyTap("Space");
    frame();
    EXPECT_FALSE(in.pressed("Action"));
    in.bindMouseButton("Fire", SDL_BUTTON_RIGHT);
    in.bindKeyAxis("Steer", "J", "L");
    in.mouseButton(SDL_BUTTON_RIGHT, true);
    in.keyDown("L");
    frame();
    EXPECT_TRUE(in.pressed("Fire"));
    EXPECT_FLOAT_EQ(in.axis("Steer"), 1.0f);
}

}  // namespace
