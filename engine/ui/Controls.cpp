/*
 * Turns pointer events into control state, configured UI calls and code callbacks. Selectable
 * keeps the pressed look and the held state; the down and up handlers of its subclasses call the
 * Selectable version first and then add their own effect, such as a click, a flipped toggle, a
 * slider value, text focus or an Input axis. Toggle, Slider and InputField setters return early
 * when nothing changes, and otherwise store the new state before they notify, so callbacks read
 * the new value. ScrollView stands apart from Selectable: placeContent measures the scroll range
 * that later drags divide by.
 */
#include "engine/ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UiSystem.h"

namespace furrow::ui {

UiSystem* Control::uiSystem() const { return UiSystem::of(engine()); }

// ---- Selectable ----

bool Selectable::isInteractable() const { return interactable && isActiveAndEnabled() && groupInteractable(); }

// An explicit targetGraphic wins; otherwise the Graphic on the same object is used, and the result
// is null when there is neither.
Graphic* Selectable::tintTarget() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

// Disabled is tested first, so a control switched off while held shows disabledColour, not
// pressedColour.
Colour Selectable::currentTint() const {
    if (!isInteractable()) return disabledColour;
    return pressed_ ? pressedColour : normalColour;
}

std::string Selectable::who() const { return object().path(); }

void Selectable::pointerDown(const PointerData&) {
    pressed_ = held_ = true;
    runCalls(onPress, Value(), who());
}

// Sliding off drops only the pressed look. held_ stays set, so the release calls still run on
// pointer up.
void Selectable::pointerDrag(const PointerData& p) { pressed_ = p.over; }

void Selectable::pointerUp(const PointerData&) {
    pressed_ = false;
    // Makes onRelease run at most once per press: an up that follows a cancel or a disable finds
    // held_ cleared and stops here.
    if (!held_) return;
    held_ = false;
    runCalls(onRelease, Value(), who());  // wherever the finger is now: hold buttons must let go
}

// The qualified call bypasses virtual dispatch. A plain pointerUp would reach the subclass
// override, and the subclass would run its own release handling as well.
void Selectable::pointerCancel() { Selectable::pointerUp(PointerData{}); }  // a release, never a click

void Selectable::onDisable() { pressed_ = held_ = false; }

// The strings are the keys and op names that UI data uses, so renaming one breaks layouts that
// mention it. Fields are bound as plain members: a value loaded this way does not pass through the
// setters.
void Selectable::reflect(Reflector<Selectable>& r) {
    r.base<Control>()
        .field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColour", &Selectable::normalColour)
        .field("pressedColour", &Selectable::pressedColour)
        .field("disabledColour", &Selectable::disabledColour)
        .field("onPress", &Selectable::onPress)
        .field("onRelease", &Selectable::onRelease)
        .op("SetInteractable", &Selectable::SetInteractable);
}

// ---- Button ----

void Button::click() {
    runCalls(onClick, Value(), who());
    // Iterates over a copy, because a listener may add or remove listeners, which would invalidate
    // iterators into the member vector. Empty functions are skipped, since calling one throws.
    const auto listeners = clickListeners;
    for (const auto& l : listeners)
        if (l) l();
}

void Button::pointerUp(const PointerData& p) {
    Selectable::pointerUp(p);
    // onRelease has already run by now, so isInteractable() sees its effects: a release call that
    // disables the button also suppresses the click.
    if (p.over && isInteractable()) click();
}

void Button::reflect(Reflector<Button>& r) { r.base<Selectable>().field("onClick", &Button::onClick); }

// ---- Toggle ----

void Toggle::showCheckmark() {
    // Calls setActive only on a real change, so repeated refreshes do not switch the object again.
    if (Object* c = checkmark.get(); c && c->activeSelf() != isOn) c->setActive(isOn);
}

// isOn may have been loaded straight into the field, so the checkmark is brought in line here.
void Toggle::onEnable() { showCheckmark(); }

// Changes this toggle alone: no calls, no listeners, and the other toggles of the group stay as
// they are.
void Toggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
    showCheckmark();
}

void ToggleGroup::reflect(Reflector<ToggleGroup>& r) { r.field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    // The state is stored before the group and the callbacks are handled, so a callback that sets
    // the same state again returns at the first test instead of recursing.
    setIsOnWithoutNotify(on);
    if (ToggleGroup* g = group.get(); g && on)
        for (Toggle* other : engine().findComponents<Toggle>(true))
            if (other != this && other->group == g) other->SetIsOn(false);
    runCalls(onValueChanged, Value(on), who());
    const auto listeners = changeListeners;
    for (const auto& l : listeners)
        if (l) l(on);
}

void Toggle::pointerUp(const PointerData& p) {
    Selectable::pointerUp(p);
    if (!p.over || !isInteractable()) return;
    // Blocks only the tap. SetIsOn(false) from code can still leave the group with nothing on.
    if (ToggleGroup* g = group.get(); g && isOn && !g->allowSwitchOff) return;
    SetIsOn(!isOn);
}

void Toggle::reflect(Reflector<Toggle>& r) {
    r.base<Selectable>()
        .field("isOn", &Toggle::isOn)
        .field("checkmark", &Toggle::checkmark)
        .field("group", &Toggle::group)
        .field("onValueChanged", &Toggle::onValueChanged)
        .op("SetIsOn", &Toggle::SetIsOn);
}

// ---- Slider ----

float Slider::clampValue(float v) const {
    // std::clamp needs its bounds in order, and minValue may be the larger one on a reversed
    // slider.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed range works, as both differences change
    // sign: with min 10, max 0 and value 7.5 the result is -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setValueWithoutNotify(float v) { value = clampValue(v); }

void Slider::SetValue(float v) {
    const float next = clampValue(v);
    // Compares after clamping and rounding, so a whole-number slider dragged from 2.1 to 2.4 stays
    // at 2 and sends nothing.
    if (next == value) return;
    value = next;
    runCalls(onValueChanged, Value(value), who());
    const auto listeners = changeListeners;
    for (const auto& l : listeners)
        if (l) l(value);
}

// Maps the position along the slider's axis to 0..1 and then to the value range. A point beyond
// either end gives the end value, and a rectangle without size gives minValue. The result is not
// rounded here; SetValue does that.
float Slider::valueAt(glm::vec2 p) const {
    const Rect& r = screenRect();
    float t = vertical ? (r.height > 0 ? (p.y - r.y) / r.height : 0.0f) : (r.width > 0 ? (p.x - r.x) / r.width : 0.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    return minValue + (maxValue - minValue) * t;
}

// Inverse of valueAt after clamping and rounding. With whole numbers from 0 to 4, v = 2.6 becomes
// 3, so t is 0.75 and a slider 200 pixels wide gives r.x + 150.
glm::vec2 Slider::positionOf(float v) const {
    const Rect& r = screenRect();
    const float t = maxValue == minValue ? 0.0f : std::clamp((clampValue(v) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
    return vertical ? glm::vec2(r.x + r.width * 0.5f, r.y + r.height * t) : glm::vec2(r.x + r.width * t, r.y + r.height * 0.5f);
}

void Slider::pointerDown(const PointerData& p) {
    Selectable::pointerDown(p);
    SetValue(valueAt(p.position));
}

void Slider::pointerDrag(const PointerData& p) {
    // Replaces the Selectable rule: a slider keeps its pressed look when the finger drifts off it,
    // since the drag still sets the value.
    pressed_ = true;
    SetValue(valueAt(p.position));
}

// Moves the parts through their anchors only. The fill spans 0 to n along the axis and the full
// cross axis; the handle gets both anchors at n, and its cross-axis anchors are left alone.
void Slider::placeParts() {
    const float n = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = {0.0f, 0.0f};
        f->anchorMax = vertical ? glm::vec2(1.0f, n) : glm::vec2(n, 1.0f);
    }
    if (RectTransform* h = handleRect.get()) {
        if (vertical) h->anchorMin.y = h->anchorMax.y = n;
        else h->anchorMin.x = h->anchorMax.x = n;
    }
}

void Slider::reflect(Reflector<Slider>& r) {
    r.base<Selectable>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("vertical", &Slider::vertical)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("SetValue", &Slider::SetValue);
}

// ---- InputField ----

namespace {
// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é", stored as C3 A9,
// counts once.
size_t codePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
// The first `count` code points of s.
std::string firstCodePoints(std::string_view s, size_t count) {
    size_t n = 0, i = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Stops at the lead byte of the next code point rather than right after the last
            // counted one, so the continuation bytes of the last character are kept whole.
            if (n == count) break;
            ++n;
        }
    }
    return std::string(s.substr(0, i));
}
}  // namespace

void InputField::showText() {
    if (Text* t = textComponent.get()) t->text = text;
    if (Object* p = placeholder.get(); p && p->activeSelf() != text.empty()) p->setActive(text.empty());
}

void InputField::SetText(std::string t) {
    // Cuts before comparing, so typing into a full field gives the same text and sends no change.
    // A limit of zero or less means no limit, and that test also keeps a negative number away from
    // the cast to size_t.
    if (characterLimit > 0 && codePoints(t) > static_cast<size_t>(characterLimit))
        t = firstCodePoints(t, static_cast<size_t>(characterLimit));
    if (t == text) return;
    text = std::move(t);
    showText();
    runCalls(onValueChanged, Value(text), who());
}

void InputField::focus() { focused_ = true; }

void InputField::insert(std::string_view utf8) {
    if (!focused_) return;
    // Editing works at the end of the text only; there is no caret position.
    SetText(text + std::string(utf8));
}

void InputField::backspace() {
    if (!focused_ || text.empty()) return;
    std::string t = text;
    size_t i = t.size();
    while (i > 0 && (static_cast<unsigned char>(t[i - 1]) & 0xC0) == 0x80) --i;
    // i is now just past the lead byte, so the whole last character goes: for "aé" (61 C3 A9) i
    // stops at 2 and erase(1) leaves "a".
    t.erase(i > 0 ? i - 1 : 0);
    SetText(std::move(t));
}

void InputField::endEdit() {
    if (!focused_) return;
    // Cleared before anything else runs, so a nested endEdit(), from setFocus or from a callback,
    // returns at once and onEndEdit is sent once per edit.
    focused_ = false;
    // Gives up the focus only if this field still holds it; another field may have taken it
    // already.
    if (UiSystem* ui = uiSystem(); ui && ui->focusedField() == this) ui->setFocus(nullptr);
    runCalls(onEndEdit, Value(text), who());
    const auto listeners = endEditListeners;
    for (const auto& l : listeners)
        if (l) l(text);
}

void InputField::pointerUp(const PointerData& p) {
    Selectable::pointerUp(p);
    if (p.over && isInteractable())
        if (UiSystem* ui = uiSystem()) ui->setFocus(this);
}

void InputField::onDisable() {
    Selectable::onDisable();
    endEdit();
}

void InputField::reflect(Reflector<InputField>& r) {
    r.base<Selectable>()
        .field("text", &InputField::text)
        .field("characterLimit", &InputField::characterLimit)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit)
        .op("SetText", &InputField::SetText);
}

// ---- ScrollView ----

void ScrollView::SetHorizontalPosition(float x) { normalizedPosition.x = std::clamp(x, 0.0f, 1.0f); }
void ScrollView::SetVerticalPosition(float y) { normalizedPosition.y = std::clamp(y, 0.0f, 1.0f); }

void ScrollView::placeContent(const Rect& view) {
    // The field can be written directly, past the clamping setters.
    normalizedPosition = glm::clamp(normalizedPosition, glm::vec2(0.0f), glm::vec2(1.0f));
    RectTransform* c = content.get();
    if (!c) return;
    // A list that sizes itself must do so before its size is measured here.
    if (auto* lg = c->getComponent<LayoutGroup>(); lg && lg->isActiveAndEnabled()) lg->arrange(view);
    Rect base = c->layoutIn(view);  // where it sits with its current offset...
    base.x -= c->anchoredPosition.x;  // ...and without it
    base.y -= c->anchoredPosition.y;
    // Content smaller than the view has range 0 on that axis and cannot scroll.
    const glm::vec2 range(std::max(0.0f, base.width - view.width), std::max(0.0f, base.height - view.height));
    // With a view at x 0 and 300 wide, content 500 wide has range 200; position 0.25 puts its left
    // edge at -50. Subtracting base.x turns that edge into an offset, whatever the previous offset
    // was.
    if (horizontal) c->anchoredPosition.x = (view.x - range.x * normalizedPosition.x) - base.x;
    if (vertical) c->anchoredPosition.y = (view.y - range.y * (1.0f - normalizedPosition.y)) - base.y;
    scrollRange_ = range;
}

// The first drag is measured from here; without it the content would jump by the distance from the
// previous gesture.
void ScrollView::pointerDown(const PointerData& p) { lastDrag_ = p.position; }

void ScrollView::pointerDrag(const PointerData& p) {
    // Both the delta and scrollRange_ are in canvas units, so their quotient is a change of
    // normalizedPosition. At scale 2, dragging 20 pixels left is -10 units, and with a range of
    // 200 x grows by 0.05. The lower bound avoids a division by zero.
    const glm::vec2 delta = (p.position - lastDrag_) / std::max(unitScale(), 1e-6f);  // units
    lastDrag_ = p.position;
    if (horizontal && scrollRange_.x > 0.0f) SetHorizontalPosition(normalizedPosition.x - delta.x / scrollRange_.x);
    if (vertical && scrollRange_.y > 0.0f) SetVerticalPosition(normalizedPosition.y + delta.y / scrollRange_.y);
}

void ScrollView::reflect(Reflector<ScrollView>& r) {
    r.base<Control>()
        .field("content", &ScrollView::content)
        .field("horizontal", &ScrollView::horizontal)
        .field("vertical", &ScrollView::vertical)
        .field("normalizedPosition", &ScrollView::normalizedPosition)
        .field("clip", &ScrollView::clip)
        .op("SetHorizontalPosition", &ScrollView::SetHorizontalPosition)
        .op("SetVerticalPosition", &ScrollView::SetVerticalPosition);
}

// ---- Joystick ----

void Joystick::write(glm::vec2 v) {
    value_ = v;
    if (Input* in = Input::of(engine())) {
        // The source carries the object path, so two sticks driving one axis write under different
        // names.
        const std::string source = object().path() + "#Joystick";
        in->setAxis(xAxis, v.x, source);
        in->setAxis(yAxis, v.y, source);
    }
}

void Joystick::moveTo(glm::vec2 p) {
    const Rect& r = screenRect();
    // The radius is in pixels: range is scaled up from units, while the rectangle is in pixels
    // already.
    const float radius = range > 0.0f ? range * unitScale() : std::min(r.width, r.height) * 0.5f;
    glm::vec2 v = radius > 0.0f ? (p - r.centre()) / radius : glm::vec2(0.0f);
    const float len = glm::length(v);
    // Limits the deflection to the unit circle and keeps its direction. With radius 80, a finger
    // 160 pixels to the right gives (2, 0), which becomes (1, 0).
    if (len > 1.0f) v /= len;
    // Values above the dead zone are not rescaled, so the output steps from 0 straight to
    // deadZone. The handle below uses the same v and rests at the centre too.
    if (len < deadZone) v = glm::vec2(0.0f);
    if (RectTransform* h = handle.get()) h->anchoredPosition = v * (radius / std::max(unitScale(), 1e-6f));
    write(v);
}

void Joystick::pointerDown(const PointerData& p) {
    Selectable::pointerDown(p);
    moveTo(p.position);
}

void Joystick::pointerDrag(const PointerData& p) {
    pressed_ = true;
    moveTo(p.position);
}

void Joystick::pointerUp(const PointerData& p) {
    Selectable::pointerUp(p);
    if (RectTransform* h = handle.get()) h->anchoredPosition = glm::vec2(0.0f);
    write(glm::vec2(0.0f));
}

// Selectable::pointerCancel does not reach Joystick::pointerUp, so the handle and the axes are
// reset here as well.
void Joystick::pointerCancel() {
    Selectable::pointerCancel();
    if (RectTransform* h = handle.get()) h->anchoredPosition = glm::vec2(0.0f);
    write(glm::vec2(0.0f));
}

void Joystick::onDisable() {
    Selectable::onDisable();
    // Without this the axes would keep the last deflection after the stick is gone.
    write(glm::vec2(0.0f));
}

void Joystick::reflect(Reflector<Joystick>& r) {
    r.base<Selectable>()
        .field("xAxis", &Joystick::xAxis)
        .field("yAxis", &Joystick::yAxis)
        .field("range", &Joystick::range)
        .field("deadZone", &Joystick::deadZone)
        .field("handle", &Joystick::handle);
}

// ---- AxisButton ----

void AxisButton::write(float v) {
    if (Input* in = Input::of(engine())) in->setAxis(axis, v, object().path() + "#AxisButton");
}

// Dragging is left to Selectable, which touches only the pressed look: the axis keeps `value` when
// the finger slides off, until up, cancel or disable writes 0.
void AxisButton::pointerDown(const PointerData& p) {
    Selectable::pointerDown(p);
    write(value);
}

void AxisButton::pointerUp(const PointerData& p) {
    Selectable::pointerUp(p);
    write(0.0f);
}

void AxisButton::pointerCancel() {
    Selectable::pointerCancel();
    write(0.0f);
}

void AxisButton::onDisable() {
    Selectable::onDisable();
    write(0.0f);
}

void AxisButton::reflect(Reflector<AxisButton>& r) {
    r.base<Selectable>().field("axis", &AxisButton::axis).field("value", &AxisButton::value);
}

}  // namespace furrow::ui
