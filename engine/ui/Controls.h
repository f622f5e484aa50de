#pragma once
// Controls the player touches. Each sits on an object with a RectTransform
// (and usually an Image that shows it and catches the pointer) inside a Canvas.
//
// A pointer goes to the top-most graphic under it, then to the nearest
// control at or above that graphic's object. A control that is not
// interactable (or inside a non-interactable CanvasGroup) still hides what is
// under it but receives nothing; so does an inactive one, which is not even
// hit. A click is a pointer down and up on the same control.
//
//   Button       onClick (calls), onPress/onRelease (calls on pointer down/up,
//                for buttons that act while held)
//                {"type": "Button", "onClick": [{"target": "/Menu", "op": "PlayButton"}]}
//   Toggle       isOn, checkmark (object shown while on), onValueChanged (bool),
//                group (a ToggleGroup: turning one on turns the others of the
//                group off; unless allowSwitchOff, a tap cannot turn the last one off)
//   Slider       minValue, maxValue, value, wholeNumbers, vertical, fillRect and
//                handleRect (RectTransforms it moves), onValueChanged (float)
//   InputField   text, characterLimit, textComponent (Text showing it),
//                placeholder (object shown while empty), onValueChanged and
//                onEndEdit (string); a click starts editing, Enter or a tap
//                elsewhere ends it
//   ScrollView   content (RectTransform scrolled: a child of the view, or below
//                a child that fills it; a LayoutGroup on it sizes it), horizontal, vertical,
//                normalizedPosition (0..1 each way; x 0 = start, y 0 = bottom),
//                clip; dragging scrolls it, also when the drag starts on a
//                button inside it (the button then does not click)
//   Joystick     on-screen stick writing xAxis/yAxis (MoveX/MoveY) of the
//                Input system while dragged; handle follows the finger, range in
//                units (0: half the smaller side)
//   AxisButton   pedal or steering button: writes `value` to `axis` of the
//                Input system while held ("Throttle" 1, "Steer" -1...)
//
//   {"type": "Slider", "maxValue": 1, "value": 0.8, "fillRect": "Fill", "handleRect": "Handle",
//    "onValueChanged": [{"target": "/Sound", "component": "SoundManager", "op": "SetMusicVolume"}]}
//   {"type": "AxisButton", "axis": "Brake", "value": 1}
//   {"type": "Joystick", "handle": "Knob", "range": 80}
//   {"type": "ScrollView", "content": "Viewport/Content", "horizontal": true, "normalizedPosition": [0, 1]}
//
// Every Selectable (all but ScrollView) has `interactable`, `targetGraphic`
// (default: the graphic on its own object) and the tints normalColour,
// pressedColour and disabledColour multiplied into that graphic.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/Colour.h"
#include "engine/render/Rect.h"
#include "engine/ui/UiCall.h"

namespace furrow::ui {

class Graphic;
class Text;
class RectTransform;
class UiSystem;

struct PointerData {
    int pointerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, y up
    glm::vec2 pressPosition{0.0f};  // where it went down
    bool over = false;              // over this control (on up: the click happens)
};

// Anything that receives pointers.
class Control : public Component {
public:
    virtual bool acceptsPointer() const { return isActiveAndEnabled(); }
    // Keeps a drag to itself even inside a scroll view (sliders, sticks).
    virtual bool keepsDrag() const { return false; }
    virtual void pointerDown(const PointerData&) {}
    virtual void pointerDrag(const PointerData&) {}
    virtual void pointerUp(const PointerData&) {}
    // The pointer was taken away (a scroll view took the drag, the control
    // was hidden): act as released without a click.
    virtual void pointerCancel() {}

    // The object's rectangle in screen pixels at the last layout.
    const Rect& screenRect() const { return screenRect_; }
    float unitScale() const { return scale_; }  // pixels per canvas unit

    static void reflect(Reflector<Control>&) {}

protected:
    UiSystem* uiSystem() const;

private:
    friend class UiSystem;
    Rect screenRect_;
    float scale_ = 1.0f;
    bool groupInteractable_ = true;  // of the enclosing canvas groups

protected:
    bool groupInteractable() const { return groupInteractable_; }
};

class Selectable : public Control {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Colour normalColour{1.0f, 1.0f, 1.0f, 1.0f};
    Colour pressedColour{0.78f, 0.78f, 0.78f, 1.0f};
    Colour disabledColour{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<UiCall> onPress;
    std::vector<UiCall> onRelease;

    // Interactable itself, enabled on an active object and in no
    // non-interactable group.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }
    void SetInteractable(bool on) { interactable = on; }

    bool acceptsPointer() const override { return isInteractable(); }
    void pointerDown(const PointerData& p) override;
    void pointerDrag(const PointerData& p) override;
    void pointerUp(const PointerData& p) override;
    void pointerCancel() override;
    void onDisable() override;

    // The graphic the tints go to.
    Graphic* tintTarget() const;
    Colour currentTint() const;

    static void reflect(Reflector<Selectable>& r);

protected:
    std::string who() const;  // for log lines: "/Menu/Play Button"
    bool pressed_ = false;  // the pressed look: held with the pointer over it
    bool held_ = false;     // between pointer down and up (or cancel)
};

class Button : public Selectable {
public:
    std::vector<UiCall> onClick;
    std::vector<std::function<void()>> clickListeners;  // code only

    // Runs the click as if tapped (no checks; scripts use uiClick).
    void click();
    void pointerUp(const PointerData& p) override;

    static void reflect(Reflector<Button>& r);
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    static void reflect(Reflector<ToggleGroup>& r);
};

class Toggle : public Selectable {
public:
    bool isOn = false;
    Ref<Object> checkmark;
    Ref<ToggleGroup> group;
    std::vector<UiCall> onValueChanged;
    std::vector<std::function<void(bool)>> changeListeners;

    // Sets the state; sends onValueChanged when it changes.
    void SetIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void pointerUp(const PointerData& p) override;
    void onEnable() override;

    static void reflect(Reflector<Toggle>& r);

private:
    void showCheckmark();
};

class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    bool vertical = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<UiCall> onValueChanged;
    std::vector<std::function<void(float)>> changeListeners;

    // Sets the value (clamped, rounded when whole); sends onValueChanged when it changes.
    void SetValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    // The value a pointer at this screen position means.
    float valueAt(glm::vec2 screenPosition) const;
    // Where on the screen the value v sits (the middle of the cross axis).
    glm::vec2 positionOf(float v) const;

    bool keepsDrag() const override { return true; }
    void pointerDown(const PointerData& p) override;
    void pointerDrag(const PointerData& p) override;

    // Moves fillRect and handleRect to the value; the UI system calls it before laying them out.
    void placeParts();

    static void reflect(Reflector<Slider>& r);

private:
    float clampValue(float v) const;
};

class InputField : public Selectable {
public:
    std::string text;
    int characterLimit = 0;  // 0: none
    Ref<Text> textComponent;
    Ref<Object> placeholder;
    std::vector<UiCall> onValueChanged;
    std::vector<UiCall> onEndEdit;
    std::vector<std::function<void(const std::string&)>> endEditListeners;

    bool isFocused() const { return focused_; }
    // Sets the text (cut to the limit); sends onValueChanged when it changes.
    void SetText(std::string t);
    // Editing, as the UI system feeds it while focused.
    void focus();
    void insert(std::string_view utf8);
    void backspace();
    void endEdit();

    void pointerUp(const PointerData& p) override;
    void onDisable() override;
    void onEnable() override { showText(); }

    static void reflect(Reflector<InputField>& r);

private:
    void showText();
    bool focused_ = false;
};

class ScrollView : public Control {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = false;
    glm::vec2 normalizedPosition{0.0f, 1.0f};
    bool clip = true;

    void SetHorizontalPosition(float x);
    void SetVerticalPosition(float y);

    bool keepsDrag() const override { return true; }
    void pointerDown(const PointerData& p) override;
    void pointerDrag(const PointerData& p) override;

    // Places content for normalizedPosition inside `viewport` (canvas units);
    // the UI system calls it before laying the content out.
    void placeContent(const Rect& viewport);

    static void reflect(Reflector<ScrollView>& r);

private:
    glm::vec2 scrollRange_{0.0f};  // pixels the content can travel each way
    glm::vec2 lastDrag_{0.0f};
};

class Joystick : public Selectable {
public:
    std::string xAxis = "MoveX";
    std::string yAxis = "MoveY";
    float range = 0.0f;  // units; 0: half the smaller side of the rectangle
    float deadZone = 0.1f;
    Ref<RectTransform> handle;

    glm::vec2 value() const { return value_; }

    bool keepsDrag() const override { return true; }
    void pointerDown(const PointerData& p) override;
    void pointerDrag(const PointerData& p) override;
    void pointerUp(const PointerData& p) override;
    void pointerCancel() override;
    void onDisable() override;

    static void reflect(Reflector<Joystick>& r);

private:
    void moveTo(glm::vec2 screenPosition);
    void write(glm::vec2 v);
    glm::vec2 value_{0.0f};
};

class AxisButton : public Selectable {
public:
    std::string axis = "Throttle";
    float value = 1.0f;

    bool keepsDrag() const override { return true; }
    void pointerDown(const PointerData& p) override;
    void pointerUp(const PointerData& p) override;
    void pointerCancel() override;
    void onDisable() override;

    static void reflect(Reflector<AxisButton>& r);

private:
    void write(float v);
};

}  // namespace furrow::ui
