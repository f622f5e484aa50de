#pragma once
// Player input by name. Game code never reads a raw device: it asks for an
// action ("Action", "Back", "Pause"...) that was pressed, is held or was
// released this frame, or for an axis ("Throttle", "Steer", "MoveX"...) in
// -1..1. Keyboard, mouse, touch and game controllers are bound to those names;
// on-screen controls (the UI joystick, pedals and steering buttons) write the
// same axes, so a tractor drives the same from a pad, a keyboard or a phone.
//
//   Input& in = Input::install(engine);            // once, before the UI system
//   if (in.pressed("Back")) closePanel();          // in onUpdate
//   float steer = in.axis("Steer");
//
// The app hands every SDL event to handleSdlEvent() between frames. Tests and
// the scenario driver inject the same things by name instead:
//   in.keyTap("Space"); in.setAxis("Throttle", 1); in.pointerDown(1, {640, 360});
//
// Pressed/released are worked out at the start of each frame from everything
// that arrived since the last one, so a key tapped down and up between two
// frames still reads pressed (and released) for exactly one frame.
//
// Pointer positions are screen pixels with the origin at the bottom-left and
// y up, like the UI and the platform's safe area. Pointer 0 is the mouse;
// touches get ids from 1 as fingers go down (the lowest free id).
//
// Default bindings (addDefaultBindings, installed by the constructor):
//   axes:    Throttle W/Up/right trigger, Brake S/Down/left trigger,
//            Steer A-D/Left-Right/left stick X, Turn A-D/Left-Right,
//            Walk S-W/Down-Up, MoveX/MoveY left stick (and the on-screen
//            stick), CameraX/CameraY right stick
//   actions: Action Space/E/pad A, Submit Enter/pad A, Back Escape/phone back/pad B,
//            Pause P/pad Start, Reset Backspace/pad Y, Fullscreen F11
// Scene data does not bind input; the UI controls name the axes they drive.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"

union SDL_Event;

namespace furrow {

class Input final : public EngineSystem {
public:
    static constexpr int kMousePointer = 0;

    struct PointerEvent {
        enum Type { Down, Move, Up, Cancel };
        Type type;
        int id;
        glm::vec2 position;
    };
    // Text editing for the focused input field, in arrival order.
    struct TextEvent {
        enum Type { Insert, Backspace, Submit, Cancel };
        Type type;
        std::string text;  // Insert only (UTF-8)
    };

    Input();
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Adds the input system to the engine (as a system and as a service) or
    // returns the one already there.
    static Input& install(Engine& engine);
    static Input* of(const Engine& engine) { return engine.service<Input>(); }

    // ---- reading (game code) ----
    bool pressed(std::string_view action) const;   // went down this frame
    bool held(std::string_view action) const;      // is down now (as of this frame's start)
    bool released(std::string_view action) const;  // came up this frame
    float axis(std::string_view name) const;       // -1..1, sum of every source, clamped
    bool hasAction(std::string_view action) const;
    bool hasAxis(std::string_view name) const;

    // The primary pointer (the mouse, or the first finger down): went down
    // this frame, is down, came up this frame, where it is.
    bool pointerPressed() const { return primary_.pressed; }
    bool pointerHeld() const { return primary_.held; }
    bool pointerReleased() const { return primary_.released; }
    glm::vec2 pointerPosition() const { return primary_.position; }
    // Id of the primary pointer while it is down, -1 otherwise (ask the UI
    // system whether it went down on the UI).
    int primaryPointerId() const { return primaryId_; }
    // Every pointer that is down now: id and position.
    std::vector<std::pair<int, glm::vec2>> pointersDown() const;
    // Mouse movement since the last frame, pixels (y up).
    glm::vec2 mouseDelta() const { return mouseDelta_; }

    // ---- bindings ----
    void clearBindings();
    void addDefaultBindings();
    // Key names: "A".."Z", "0".."9", "Space", "Enter", "Escape", "Tab", "Backspace",
    // "Left", "Right", "Up", "Down", "LeftShift", "RightShift", "LeftCtrl",
    // "RightCtrl", "F1".."F12", "PhoneBack", "Delete", "Home", "End". False for an unknown name.
    bool bindKey(std::string_view action, std::string_view key);
    // Mouse buttons 1 (left), 2 (middle), 3 (right).
    void bindMouseButton(std::string_view action, int button);
    // Pad buttons: "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick",
    // "RightStick", "LeftShoulder", "RightShoulder", "DPadUp", "DPadDown",
    // "DPadLeft", "DPadRight". False for an unknown name.
    bool bindPadButton(std::string_view action, std::string_view button);
    // A key pair as an axis: negative key gives -1, positive +1, both 0.
    bool bindKeyAxis(std::string_view axis, std::string_view negativeKey, std::string_view positiveKey);
    // A pad axis: "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger",
    // "RightTrigger"; values inside the dead zone read 0. Stick Y reads +1
    // pushed up (scale -1 flips it).
    bool bindPadAxis(std::string_view axis, std::string_view padAxis, float scale = 1.0f, float deadZone = 0.15f);
    // A pad axis pushed past `threshold` (in its scaled direction) counts as an action held.
    bool bindPadAxisAsAction(std::string_view action, std::string_view padAxis, float threshold = 0.5f,
                             float scale = 1.0f);

    // ---- raw events (the app's event loop) ----
    // Starts SDL's game-controller support (pads plugged in later arrive as
    // events); false when SDL refuses. Without it pad events still count
    // when they arrive, but no pad is opened.
    bool startControllers();
    void handleSdlEvent(const SDL_Event& e);
    // handleSdlEvent as a callable, for the window's event pump.
    std::function<void(const SDL_Event&)> handler() {
        return [this](const SDL_Event& e) { handleSdlEvent(e); };
    }
    // Mouse coordinates arrive in window units; the UI works in drawable
    // pixels. The window sets both sizes (they differ on high-density displays).
    void setWindowMetrics(glm::ivec2 windowSize, glm::ivec2 drawableSize);

    // Lets go of every key, button and pointer (the window lost the focus, the
    // app went to the background): held actions read released next frame and
    // pointers end without a click.
    void releaseAll();

    // ---- injection (tests, the scenario driver) ----
    bool keyDown(std::string_view key);
    bool keyUp(std::string_view key);
    bool keyTap(std::string_view key);
    bool isKeyName(std::string_view key) const;
    bool padButton(std::string_view button, bool down);
    bool padAxis(std::string_view padAxis, float value);  // value -1..1 (triggers 0..1)
    void mouseButton(int button, bool down);
    // A virtual axis source, kept until changed: `source` tells apart several
    // writers of one axis (two steering buttons); setting 0 clears it.
    void setAxis(std::string_view axis, float value, std::string_view source = "script");
    void clearVirtualAxes();
    void pointerDown(int id, glm::vec2 position);
    void pointerMove(int id, glm::vec2 position);
    void pointerUp(int id, glm::vec2 position);
    void typeText(std::string_view utf8);
    void textBackspace();
    void textSubmit();

    // ---- for the UI system ----
    // Pointer and text events since the last take, in arrival order. Events
    // nobody takes within a frame are dropped at the next frame start.
    std::vector<PointerEvent> takePointerEvents();
    std::vector<TextEvent> takeTextEvents();
    // Asks the platform for its on-screen keyboard (phones) while a field is edited.
    void setTextInputActive(bool on);
    bool textInputActive() const { return textInput_; }

    // EngineSystem: works out this frame's pressed/released from what arrived.
    void frameStart() override;

private:
    enum class SourceKind { Key, MouseButton, PadButton, PadAxis };
    struct Control {
        bool down = false;
        bool pressEvent = false;    // went down since the last frame start
        bool releaseEvent = false;  // came up since the last frame start
    };
    struct ActionBinding {
        SourceKind kind;
        int code;                // key code, mouse button, pad button or pad axis
        float threshold = 0.5f;  // pad axes only
        float scale = 1.0f;
    };
    struct AxisBinding {
        SourceKind kind;
        int negative = -1, positive = -1;  // keys
        int padAxis = -1;
        float scale = 1.0f;
        float deadZone = 0.15f;
    };
    struct ActionState {
        std::vector<ActionBinding> bindings;
        bool held = false, pressed = false, released = false;
    };
    struct PointerState {
        bool held = false, pressed = false, released = false;
        glm::vec2 position{0.0f};
    };

    bool controlDown(const ActionBinding& b) const;
    bool controlPressEvent(const ActionBinding& b) const;
    float padAxisValue(int axis) const;
    void setKey(int code, bool down);
    void setControl(Control& c, bool down);
    void padAxisChanged(int axis, float value);
    int fingerPointer(std::int64_t fingerId, bool allocate);
    glm::vec2 mousePixels(int x, int y) const;

    std::map<std::string, ActionState, std::less<>> actions_;
    std::map<std::string, std::vector<AxisBinding>, std::less<>> axes_;
    std::map<std::string, std::map<std::string, float, std::less<>>, std::less<>> virtualAxes_;
    std::map<int, Control> keys_;
    std::map<int, Control> mouseButtons_;
    std::map<int, Control> padButtons_;
    std::map<int, float> padAxes_;
    std::map<int, glm::vec2> pointers_;       // down now, by id
    std::map<std::int64_t, int> fingers_;     // SDL finger id -> pointer id
    std::vector<PointerEvent> pointerEvents_;
    std::vector<TextEvent> textEvents_;
    size_t stalePointerEvents_ = 0, staleTextEvents_ = 0;  // untaken at the last frame start
    std::vector<void*> controllers_;          // SDL_GameController*
    PointerState primary_;
    int primaryId_ = -1;
    bool primaryPressEvent_ = false;
    glm::vec2 mouseDelta_{0.0f}, mouseDeltaPending_{0.0f};
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 windowScale_{1.0f};
    bool textInput_ = false;
    bool controllersStarted_ = false;
};

}  // namespace furrow
