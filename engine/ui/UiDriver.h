#pragma once
// Scripted taps for the scenario driver and tests. Each helper acts through
// the same pointer path as a finger (a pointer down and up injected into the
// Input system at the control's centre, routed at once) and returns nothing
// on success or why it was refused:
//   "/Menu/Play is inactive"            the object is not active in the scene
//   "/Menu/Play is not interactable"    the control is off, disabled or in a locked group
//   "/Menu/Play is covered by /Popup"   another element on top would take the tap
//   "/Menu/Play is off screen"          its centre lies outside the screen or its scroll view
//   "/Menu/Play has no Button"          nothing there to tap
//
//   if (auto err = ui::uiClick(*engine.find("/Canvas/Play"))) fail(*err);
//
// uiToggle taps only when the toggle is not already in the wanted state.
// uiSlide taps the slider where the value lies and then sets the exact value
// (a tap lands on a pixel, the script wants the number). uiType taps the field,
// replaces its text with `text` as typed and presses Enter (one onValueChanged,
// one onEndEdit). uiHold presses (true) or lets go (false) of a control that
// acts while held: pedals, steering buttons, scroll arrows.
#include <optional>
#include <string>
#include <string_view>

namespace furrow {
class Object;
}

namespace furrow::ui {

// The pointer id the helpers use; it never clashes with the mouse or fingers.
inline constexpr int kScriptPointer = 1000;

std::optional<std::string> uiClick(Object& obj);
std::optional<std::string> uiToggle(Object& obj, bool on);
std::optional<std::string> uiSlide(Object& obj, float value);
std::optional<std::string> uiType(Object& obj, std::string_view text);
std::optional<std::string> uiHold(Object& obj, bool down);

}  // namespace furrow::ui
