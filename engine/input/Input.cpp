/*
 * Turns SDL events and injected calls into named actions, axes, pointer events and text editing
 * events. Both sources write to the same device state, so bindings cannot tell them apart. Once
 * per frame, frameStart folds that state into pressed, held and released for each action and
 * clears the press marks, so input must arrive before it to count in that frame. Axes are summed
 * from the live state whenever they are read. Pointer and text events also wait in queues until
 * they are taken or go stale.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/platform/Platform.h"

namespace furrow {

namespace {

// When a queue is full the new event is dropped and the older ones stay, while key and pointer
// state still updates.
constexpr size_t kMaxQueued = 512;  // events kept for a UI that never takes them

struct KeyName {
    const char* name;
    SDL_Keycode code;
};

const std::vector<KeyName>& keyTable() {
    // Built on the first call and then kept, so lookups by name do not rebuild it.
    static const std::vector<KeyName> table = [] {
        std::vector<KeyName> t = {
            {"Space", SDLK_SPACE},        {"Enter", SDLK_RETURN},         {"KeypadEnter", SDLK_KP_ENTER},
            {"Escape", SDLK_ESCAPE},      {"Tab", SDLK_TAB},              {"Backspace", SDLK_BACKSPACE},
            {"Left", SDLK_LEFT},          {"Right", SDLK_RIGHT},          {"Up", SDLK_UP},
            {"Down", SDLK_DOWN},          {"LeftShift", SDLK_LSHIFT},     {"RightShift", SDLK_RSHIFT},
            {"LeftCtrl", SDLK_LCTRL},     {"RightCtrl", SDLK_RCTRL},      {"LeftAlt", SDLK_LALT},
            {"RightAlt", SDLK_RALT},      {"PhoneBack", SDLK_AC_BACK},    {"Delete", SDLK_DELETE},
            {"Home", SDLK_HOME},          {"End", SDLK_END},              {"PageUp", SDLK_PAGEUP},
            {"PageDown", SDLK_PAGEDOWN},
        };
        static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        // SDL's letter codes run on from SDLK_a in order, so i = 2 pairs "C" with SDLK_c. The
        // digits below work the same way.
        for (int i = 0; i < 26; ++i) t.push_back({letters[i], SDLK_a + i});
        static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int i = 0; i < 10; ++i) t.push_back({digits[i], SDLK_0 + i});
        static const char* fkeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
        // The codes for F1 to F12 are consecutive too. The run stops there, so further function
        // keys could not simply be added to this loop.
        for (int i = 0; i < 12; ++i) t.push_back({fkeys[i], SDLK_F1 + i});
        return t;
    }();
    return table;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The sizes are equal by now, so one index serves both strings. The cast matters because
    // tolower is undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::optional<int> keyCode(std::string_view name) {
    // A linear search that ignores case, so "space" finds "Space". An unknown or empty name gives
    // nullopt, which the callers turn into false.
    for (const auto& k : keyTable())
        if (sameName(k.name, name)) return static_cast<int>(k.code);
    return std::nullopt;
}

const std::vector<std::pair<const char*, int>>& padButtonTable() {
    static const std::vector<std::pair<const char*, int>> t = {
        {"A", SDL_CONTROLLER_BUTTON_A},
        {"B", SDL_CONTROLLER_BUTTON_B},
        {"X", SDL_CONTROLLER_BUTTON_X},
        {"Y", SDL_CONTROLLER_BUTTON_Y},
        {"Back", SDL_CONTROLLER_BUTTON_BACK},
        {"Guide", SDL_CONTROLLER_BUTTON_GUIDE},
        {"Start", SDL_CONTROLLER_BUTTON_START},
        {"LeftStick", SDL_CONTROLLER_BUTTON_LEFTSTICK},
        {"RightStick", SDL_CONTROLLER_BUTTON_RIGHTSTICK},
        {"LeftShoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
        {"RightShoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
        {"DPadUp", SDL_CONTROLLER_BUTTON_DPAD_UP},
        {"DPadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"DPadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {"DPadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    };
    return t;
}

std::optional<int> padButtonCode(std::string_view name) {
    for (const auto& [n, c] : padButtonTable())
        if (sameName(n, name)) return c;
    return std::nullopt;
}

std::optional<int> padAxisCode(std::string_view name) {
    static const std::pair<const char*, int> t[] = {
        {"LeftX", SDL_CONTROLLER_AXIS_LEFTX},
        {"LeftY", SDL_CONTROLLER_AXIS_LEFTY},
        {"RightX", SDL_CONTROLLER_AXIS_RIGHTX},
        {"RightY", SDL_CONTROLLER_AXIS_RIGHTY},
        {"LeftTrigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT},
        {"RightTrigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
    };
    for (const auto& [n, c] : t)
        if (sameName(n, name)) return c;
    return std::nullopt;
}

bool isStickY(int axis) { return axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY; }

}  // namespace

// Binding only fills tables of codes and needs no SDL subsystem, so an Input can be made before
// SDL is started.
Input::Input() { addDefaultBindings(); }

Input::~Input() {
    // Pads must be closed while the controller subsystem is still running, so this comes before
    // the quit below.
    for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    // SDL counts its subsystem starts, so quit only if startControllers made one to balance.
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Input::startControllers() {
    if (controllersStarted_) return true;
    // On failure the flag stays false, so a later call tries again.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    controllersStarted_ = true;
    // Pads already plugged in are announced as added devices on the next poll.
    return true;
}

Input& Input::install(Engine& engine) {
    // Makes a second install harmless: the caller gets the Input already registered, with its
    // bindings and state.
    if (Input* existing = engine.service<Input>()) return *existing;
    auto input = std::make_shared<Input>();
    // The same object is registered as system and as service, so the state updated each frame is
    // the state that callers read.
    engine.addSystem<Input>(input);
    return engine.setService<Input>(input);
}

// ---- reading ----

bool Input::pressed(std::string_view action) const {
    // Looks up with find and not [], so asking for an unknown action reads false and does not
    // create it.
    auto it = actions_.find(action);
    return it != actions_.end() && it->second.pressed;
}
bool Input::held(std::string_view action) const {
    auto it = actions_.find(action);
    return it != actions_.end() && it->second.held;
}
bool Input::released(std::string_view action) const {
    auto it = actions_.find(action);
    return it != actions_.end() && it->second.released;
}
bool Input::hasAction(std::string_view action) const { return actions_.count(action) != 0; }
// A virtual axis counts from the first setAxis call for its name, even if that call passed zero.
bool Input::hasAxis(std::string_view name) const { return axes_.count(name) != 0 || virtualAxes_.count(name) != 0; }

float Input::padAxisValue(int axis) const {
    auto it = padAxes_.find(axis);
    return it == padAxes_.end() ? 0.0f : it->second;
}

// Adds up every binding of the axis and every virtual source, and clamps only the total. Holding W
// and Up together gives 2, read as 1, while A and D together cancel to 0. An unknown name reads 0.
float Input::axis(std::string_view name) const {
    float sum = 0.0f;
    if (auto it = axes_.find(name); it != axes_.end()) {
        for (const AxisBinding& b : it->second) {
            if (b.kind == SourceKind::Key) {
                auto down = [&](int code) {
                    auto k = keys_.find(code);
                    return k != keys_.end() && k->second.down;
                };
                sum += (down(b.positive) ? 1.0f : 0.0f) - (down(b.negative) ? 1.0f : 0.0f);
            } else if (b.kind == SourceKind::PadAxis) {
                float v = padAxisValue(b.padAxis);
                // With a dead zone of 0.2, a reading of 0.1 is skipped, and 0.6 becomes (0.6 -
                // 0.2) / 0.8 = 0.5 before scaling.
                if (std::fabs(v) <= b.deadZone) continue;
                // Rescale so the value starts from 0 at the edge of the dead zone.
                v = std::copysign((std::fabs(v) - b.deadZone) / (1.0f - b.deadZone), v);
                sum += v * b.scale;
            }
        }
    }
    if (auto it = virtualAxes_.find(name); it != virtualAxes_.end())
        for (const auto& [source, v] : it->second) sum += v;
    return std::clamp(sum, -1.0f, 1.0f);
}

std::vector<std::pair<int, glm::vec2>> Input::pointersDown() const {
    return {pointers_.begin(), pointers_.end()};
}

// ---- bindings ----

void Input::clearBindings() {
    // The pressed and held state goes with the actions, but device state stays. An action bound
    // again while its key is still down therefore reports a new press at the next frameStart.
    actions_.clear();
    axes_.clear();
}

void Input::addDefaultBindings() {
    // With the negative side empty, the keys can only push this axis from 0 to 1. Brake is a
    // separate axis and not the other half of this one.
    bindKeyAxis("Throttle", "", "W");
    bindKeyAxis("Throttle", "", "Up");
    bindPadAxis("Throttle", "RightTrigger");
    bindKeyAxis("Brake", "", "S");
    bindKeyAxis("Brake", "", "Down");
    bindPadAxis("Brake", "LeftTrigger");
    for (const char* a : {"Steer", "Turn"}) {
        bindKeyAxis(a, "A", "D");
        bindKeyAxis(a, "Left", "Right");
    }
    // LeftX also feeds MoveX below. Each axis reads the stick on its own, so neither uses up the
    // other's input.
    bindPadAxis("Steer", "LeftX");
    bindKeyAxis("Walk", "S", "W");
    bindKeyAxis("Walk", "Down", "Up");
    // The walking stick is a stick only: the keys turn and walk the farmer
    // in his own frame (Turn, Walk), the stick points in the camera's.
    bindPadAxis("MoveX", "LeftX");
    bindPadAxis("MoveY", "LeftY");
    bindPadAxis("CameraX", "RightX");
    bindPadAxis("CameraY", "RightY");

    bindKey("Action", "Space");
    bindKey("Action", "E");
    bindPadButton("Action", "A");
    bindKey("Submit", "Enter");
    bindKey("Submit", "KeypadEnter");
    // Pad button A is bound to Action as well, so one press fires both in the same frame.
    bindPadButton("Submit", "A");
    bindKey("Back", "Escape");
    bindKey("Back", "PhoneBack");
    bindPadButton("Back", "B");
    bindKey("Pause", "P");
    bindPadButton("Pause", "Start");
    bindKey("Reset", "Backspace");
    bindPadButton("Reset", "Y");
    bindKey("Fullscreen", "F11");
}

bool Input::bindKey(std::string_view action, std::string_view key) {
    auto code = keyCode(key);
    if (!code) return false;
    // Reached only with a known key, so a misspelt name leaves no empty action behind for
    // hasAction to find. The other name-based binders check first in the same way.
    actions_[std::string(action)].bindings.push_back({SourceKind::Key, *code});
    return true;
}

void Input::bindMouseButton(std::string_view action, int button) {
    // Takes SDL's button numbers, as handleSdlEvent stores them, with SDL_BUTTON_LEFT for the left
    // one. Nothing is looked up, so this cannot fail.
    actions_[std::string(action)].bindings.push_back({SourceKind::MouseButton, button});
}

bool Input::bindPadButton(std::string_view action, std::string_view button) {
    auto code = padButtonCode(button);
    if (!code) return false;
    actions_[std::string(action)].bindings.push_back({SourceKind::PadButton, *code});
    return true;
}

bool Input::bindKeyAxis(std::string_view axis, std::string_view negativeKey, std::string_view positiveKey) {
    // An empty name means this side is unbound and gets -1, a code no key in the table has, so it
    // reads as up. A name that is given but unknown fails the whole binding.
    auto neg = negativeKey.empty() ? std::optional<int>(-1) : keyCode(negativeKey);
    auto pos = positiveKey.empty() ? std::optional<int>(-1) : keyCode(positiveKey);
    if (!neg || !pos) return false;
    AxisBinding b{SourceKind::Key};
    b.negative = *neg;
    b.positive = *pos;
    axes_[std::string(axis)].push_back(b);
    return true;
}

bool Input::bindPadAxis(std::string_view axis, std::string_view padAxis, float scale, float deadZone) {
    auto code = padAxisCode(padAxis);
    if (!code) return false;
    AxisBinding b{SourceKind::PadAxis};
    b.padAxis = *code;
    b.scale = scale;
    // The cap keeps the divisor 1 - deadZone in axis() at 0.05 or more.
    b.deadZone = std::clamp(deadZone, 0.0f, 0.95f);
    axes_[std::string(axis)].push_back(b);
    return true;
}

bool Input::bindPadAxisAsAction(std::string_view action, std::string_view padAxis, float threshold, float scale) {
    auto code = padAxisCode(padAxis);
    if (!code) return false;
    // The axis acts as a button that is down while value * scale exceeds the threshold. A scale of
    // -1 picks the negative direction: with threshold 0.5, a reading of -0.8 becomes 0.8 and
    // counts as down. No dead zone applies here.
    ActionBinding b{SourceKind::PadAxis, *code};
    b.threshold = threshold;
    b.scale = scale;
    actions_[std::string(action)].bindings.push_back(b);
    return true;
}

// ---- device state ----

void Input::setControl(Control& c, bool down) {
    // Only a real change leaves a mark, so a repeated down for a held key is not a second press.
    // The marks last until frameStart clears them, even if the control has changed back by then.
    if (c.down == down) return;
    c.down = down;
    (down ? c.pressEvent : c.releaseEvent) = true;
}

void Input::setKey(int code, bool down) { setControl(keys_[code], down); }

void Input::padAxisChanged(int axis, float value) {
    padAxes_[axis] = std::clamp(value, -1.0f, 1.0f);
}

bool Input::controlDown(const ActionBinding& b) const {
    auto down = [](const std::map<int, Control>& m, int code) {
        auto it = m.find(code);
        return it != m.end() && it->second.down;
    };
    switch (b.kind) {
        case SourceKind::Key: return down(keys_, b.code);
        case SourceKind::MouseButton: return down(mouseButtons_, b.code);
        case SourceKind::PadButton: return down(padButtons_, b.code);
        // An axis that has not reported yet reads as 0.
        case SourceKind::PadAxis: return padAxisValue(b.code) * b.scale > b.threshold;
    }
    return false;
}

// Finds presses since the last frameStart even if the control is up again, which controlDown alone
// would miss.
bool Input::controlPressEvent(const ActionBinding& b) const {
    auto event = [](const std::map<int, Control>& m, int code) {
        auto it = m.find(code);
        return it != m.end() && it->second.pressEvent;
    };
    switch (b.kind) {
        case SourceKind::Key: return event(keys_, b.code);
        case SourceKind::MouseButton: return event(mouseButtons_, b.code);
        case SourceKind::PadButton: return event(padButtons_, b.code);
        case SourceKind::PadAxis: return false;  // an axis has no taps shorter than a frame
    }
    return false;
}

void Input::frameStart() {
    for (auto& [name, a] : actions_) {
        bool nowHeld = false, pressEvent = false;
        for (const ActionBinding& b : a.bindings) {
            nowHeld = nowHeld || controlDown(b);
            pressEvent = pressEvent || controlPressEvent(b);
        }
        const bool wasHeld = a.held;
        // A tap that starts and ends between two frames has nowHeld false and pressEvent true, so
        // pressed and released are both true for one frame and held stays false. While one binding
        // holds the action, pressing another gives no new press.
        a.pressed = !wasHeld && (nowHeld || pressEvent);
        a.released = !nowHeld && (wasHeld || a.pressed);
        a.held = nowHeld;
    }
    // Cleared only after all actions have been read, because one control can serve several of
    // them.
    for (auto* m : {&keys_, &mouseButtons_, &padButtons_})
        for (auto& [code, c] : *m) c.pressEvent = c.releaseEvent = false;

    // The primary pointer.
    const bool nowHeld = primaryId_ >= 0;
    const bool wasHeld = primary_.held;
    // Follows the same rule as the actions, with primaryPressEvent_ catching a touch that came and
    // went within the frame.
    primary_.pressed = !wasHeld && (nowHeld || primaryPressEvent_);
    primary_.released = !nowHeld && (wasHeld || primary_.pressed);
    primary_.held = nowHeld;
    primaryPressEvent_ = false;

    // Events left over from before the last frame start had their chance.
    pointerEvents_.erase(pointerEvents_.begin(), pointerEvents_.begin() + std::min(stalePointerEvents_, pointerEvents_.size()));
    textEvents_.erase(textEvents_.begin(), textEvents_.begin() + std::min(staleTextEvents_, textEvents_.size()));
    // What is queued now survives this frame and is erased at the next frameStart unless taken
    // first. That gives a reader one full frame to collect each event.
    stalePointerEvents_ = pointerEvents_.size();
    staleTextEvents_ = textEvents_.size();

    // Movement collects between frames and is published in one piece, so mouseDelta_ stays the
    // same throughout the frame.
    mouseDelta_ = mouseDeltaPending_;
    mouseDeltaPending_ = glm::vec2(0.0f);
}

// ---- injection ----

bool Input::isKeyName(std::string_view key) const { return keyCode(key).has_value(); }

// Does for an injected key what handleSdlEvent does for a real one, including the editing events.
// It produces no characters, so typing a letter into a field needs typeText.
bool Input::keyDown(std::string_view key) {
    auto code = keyCode(key);
    if (!code) return false;
    setKey(*code, true);
    if (*code == SDLK_BACKSPACE) textBackspace();
    if (*code == SDLK_RETURN || *code == SDLK_KP_ENTER) textSubmit();
    if (*code == SDLK_ESCAPE || *code == SDLK_AC_BACK) {
        if (textEvents_.size() < kMaxQueued) textEvents_.push_back({TextEvent::Cancel, {}});
    }
    return true;
}

bool Input::keyUp(std::string_view key) {
    auto code = keyCode(key);
    if (!code) return false;
    setKey(*code, false);
    return true;
}

// Both halves land before the next frameStart, which reports the tap as pressed and released in
// one frame. An unknown key stops at keyDown and returns false.
bool Input::keyTap(std::string_view key) { return keyDown(key) && keyUp(key); }

bool Input::padButton(std::string_view button, bool down) {
    auto code = padButtonCode(button);
    if (!code) return false;
    setControl(padButtons_[*code], down);
    return true;
}

bool Input::padAxis(std::string_view padAxisName, float value) {
    auto code = padAxisCode(padAxisName);
    if (!code) return false;
    // The value is stored with the sign the bindings see. The flip for vertical sticks happens
    // only on the SDL path, so here positive already means up.
    padAxisChanged(*code, value);
    return true;
}

void Input::mouseButton(int button, bool down) { setControl(mouseButtons_[button], down); }

void Input::setAxis(std::string_view axisName, float value, std::string_view source) {
    // Each source has its own slot, so they add up and do not overwrite each other: 0.5 from one
    // and -0.2 from another read as 0.3.
    auto& sources = virtualAxes_[std::string(axisName)];
    // Zero removes only this source's share and leaves the others pushing.
    if (value == 0.0f) {
        if (auto it = sources.find(source); it != sources.end()) sources.erase(it);
        return;
    }
    sources[std::string(source)] = std::clamp(value, -1.0f, 1.0f);
}

// releaseAll leaves these values alone, so a source's push lasts until it sets zero or this is
// called.
void Input::clearVirtualAxes() { virtualAxes_.clear(); }

void Input::pointerDown(int id, glm::vec2 position) {
    pointers_[id] = position;
    // The first pointer down becomes primary and stays so until it lifts. A second finger does not
    // take over, and one still down when the primary lifts is not promoted; the next pointerDown
    // is.
    if (primaryId_ < 0) {
        primaryId_ = id;
        primaryPressEvent_ = true;
    }
    if (id == primaryId_) primary_.position = position;
    if (pointerEvents_.size() < kMaxQueued) pointerEvents_.push_back({PointerEvent::Down, id, position});
}

void Input::pointerMove(int id, glm::vec2 position) {
    if (id == kMousePointer) mousePosition_ = position;
    auto it = pointers_.find(id);
    // A pointer that is not down queues no Move event. Only the hovering mouse passes its position
    // on, and only while no other pointer is primary.
    if (it == pointers_.end()) {
        if (id == kMousePointer && primaryId_ < 0) primary_.position = position;  // hovering mouse
        return;
    }
    it->second = position;
    if (id == primaryId_) primary_.position = position;
    if (pointerEvents_.size() < kMaxQueued) pointerEvents_.push_back({PointerEvent::Move, id, position});
}

void Input::pointerUp(int id, glm::vec2 position) {
    auto it = pointers_.find(id);
    // An up without a known down is ignored, as happens after releaseAll, which has already queued
    // a Cancel for that pointer.
    if (it == pointers_.end()) return;
    pointers_.erase(it);
    if (id == primaryId_) {
        // Stored before the id is dropped, so a reader that sees released also finds where the
        // pointer lifted.
        primary_.position = position;
        primaryId_ = -1;
    }
    if (pointerEvents_.size() < kMaxQueued) pointerEvents_.push_back({PointerEvent::Up, id, position});
}

void Input::typeText(std::string_view utf8) {
    if (!utf8.empty() && textEvents_.size() < kMaxQueued) textEvents_.push_back({TextEvent::Insert, std::string(utf8)});
}
void Input::textBackspace() {
    if (textEvents_.size() < kMaxQueued) textEvents_.push_back({TextEvent::Backspace, {}});
}
void Input::textSubmit() {
    if (textEvents_.size() < kMaxQueued) textEvents_.push_back({TextEvent::Submit, {}});
}

std::vector<Input::PointerEvent> Input::takePointerEvents() {
    // The count must go back to zero with the queue. Left at 3 with two new events queued, it
    // would make the next frameStart erase both before their frame was up.
    stalePointerEvents_ = 0;
    return std::exchange(pointerEvents_, {});
}
std::vector<Input::TextEvent> Input::takeTextEvents() {
    staleTextEvents_ = 0;
    return std::exchange(textEvents_, {});
}

void Input::setTextInputActive(bool on) {
    if (textInput_ == on) return;
    textInput_ = on;
    // Without a video subsystem the flag is still kept, but SDL is not called.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (on) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
}

void Input::releaseAll() {
    // Goes through setControl and keeps the entries, so the next frameStart sees them up and
    // reports released for actions that were held.
    for (auto* m : {&keys_, &mouseButtons_, &padButtons_})
        for (auto& [code, c] : *m) setControl(c, false);
    padAxes_.clear();
    // Queues Cancel and not Up, so a reader can tell an interrupted touch from a finished one.
    for (const auto& [id, pos] : pointers_)
        if (pointerEvents_.size() < kMaxQueued) pointerEvents_.push_back({PointerEvent::Cancel, id, pos});
    pointers_.clear();
    // A finger still on the screen is now unknown, so its later motion and lift are dropped until
    // it touches down again.
    fingers_.clear();
    primaryId_ = -1;
}

// ---- SDL ----

void Input::setWindowMetrics(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // A window reported with no size would divide by zero, so the last good scale is kept. An
    // 800x600 window with a 1600x1200 drawable gives a scale of 2 on both axes.
    if (windowSize.x > 0 && windowSize.y > 0)
        windowScale_ = glm::vec2(drawableSize) / glm::vec2(windowSize);
}

glm::vec2 Input::mousePixels(int x, int y) const {
    const float height = static_cast<float>(Platform::screenSize().y);
    // SDL counts y downwards from the top, while positions here count upwards from the bottom.
    // With scale 2 and a screen height of 1200, window y 100 becomes 1200 - 200 = 1000.
    return {static_cast<float>(x) * windowScale_.x, height - static_cast<float>(y) * windowScale_.y};
}

int Input::fingerPointer(std::int64_t fingerId, bool allocate) {
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) return it->second;
    // Only a touch down may claim an id. Motion or lift of an unknown finger gets -1, which the
    // caller drops.
    if (!allocate) return -1;
    auto taken = [&](int id) {
        for (const auto& [f, p] : fingers_)
            if (p == id) return true;
        return false;
    };
    // Takes the lowest free id from 1 up, so ids stay small and are reused: with 1 and 3 in use,
    // the next finger gets 2.
    int id = 1;
    while (taken(id)) ++id;
    fingers_[fingerId] = id;
    return id;
}

void Input::handleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int code = e.key.keysym.sym;
            const bool down = e.type == SDL_KEYDOWN;
            // Repeats are left out so that a key held through releaseAll stays up until it is
            // really pressed again.
            if (down && e.key.repeat == 0) setKey(code, true);
            if (!down) setKey(code, false);
            if (down) {  // editing keys repeat while held
                if (code == SDLK_BACKSPACE) textBackspace();
                else if (code == SDLK_RETURN || code == SDLK_KP_ENTER) textSubmit();
                else if ((code == SDLK_ESCAPE || code == SDLK_AC_BACK) && textEvents_.size() < kMaxQueued)
                    textEvents_.push_back({TextEvent::Cancel, {}});
            }
            break;
        }
        case SDL_TEXTINPUT: typeText(e.text.text); break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events too
            // Scaled to drawable pixels, with y negated so that moving the mouse up is positive,
            // as in mousePixels.
            mouseDeltaPending_ += glm::vec2(e.motion.xrel * windowScale_.x, -e.motion.yrel * windowScale_.y);
            pointerMove(kMousePointer, mousePixels(e.motion.x, e.motion.y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            mouseButton(e.button.button, down);
            // Every button reaches the bindings above, but only the left one acts as a pointer.
            if (e.button.button == SDL_BUTTON_LEFT) {
                const glm::vec2 p = mousePixels(e.button.x, e.button.y);
                if (down) pointerDown(kMousePointer, p);
                else pointerUp(kMousePointer, p);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // a mouse posing as a finger
            const glm::vec2 screen(Platform::screenSize());
            // SDL gives finger positions as fractions of the window with y downwards. On a
            // 1000x800 screen, (0.25, 0.25) becomes (250, 600).
            const glm::vec2 p(e.tfinger.x * screen.x, (1.0f - e.tfinger.y) * screen.y);
            const int id = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (e.type == SDL_FINGERDOWN) pointerDown(id, p);
            else if (e.type == SDL_FINGERMOTION) pointerMove(id, p);
            else {
                pointerUp(id, p);
                // Frees the id for the next finger, once pointerUp has finished with it.
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // The key-up events may go to another window once focus is lost, which would leave
            // keys stuck down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
            break;
        case SDL_APP_WILLENTERBACKGROUND: releaseAll(); break;
        case SDL_CONTROLLERDEVICEADDED:
            // SDL sends button and axis events only for pads that have been opened. Here which is
            // a device index, while in the removal event below it is an instance id.
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
                auto* c = static_cast<SDL_GameController*>(*it);
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which) {
                    SDL_GameControllerClose(c);
                    // The erase invalidates the iterator, so the loop must end at once. That break
                    // leaves only the loop, and the resets after it still run.
                    controllers_.erase(it);
                    break;
                }
            }
            // A pad pulled out mid-turn must not leave the tractor steering.
            padAxes_.clear();
            // All pads share one set of button and axis state, so removing one also releases what
            // is held on the others.
            for (auto& [code, c] : padButtons_) setControl(c, false);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            setControl(padButtons_[e.cbutton.button], e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // The lowest raw value, -32768, gives slightly less than -1, which padAxisChanged
            // clamps. Triggers report only from 0 upwards, so they end up between 0 and 1.
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            if (isStickY(e.caxis.axis)) v = -v;  // SDL's sticks read positive downwards
            padAxisChanged(e.caxis.axis, v);
            break;
        }
        default: break;
    }
}

}  // namespace furrow
