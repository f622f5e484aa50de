/*
 * Drives controls from scripts by queuing pointer and text events in Input and calling
 * processInput() at once, so the events have been routed when a helper returns. Every press first
 * passes reach(), which lays out the UI and confirms that the control would be hit at the chosen
 * point. Taps use one pointer id and holds the next one up, so a script can tap while it holds
 * something.
 */
#include "engine/ui/UiDriver.h"

#include <fmt/format.h>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UiSystem.h"

namespace furrow::ui {

namespace {

// Checks that a finger at `where` (the control's centre when not given)
// would reach the control; returns the error otherwise.
template <class T>
std::optional<std::string> reach(Object& obj, const char* typeName, T*& out, UiSystem*& ui, glm::vec2& point,
                                 std::optional<glm::vec2> where = std::nullopt) {
    // Use `out`, `ui` and `point` only when no error comes back; an early return can leave them
    // null or unset.
    const std::string path = obj.path();
    ui = UiSystem::of(obj.engine());
    if (!ui) return fmt::format("{}: the UI system is not running", path);
    if (!obj.activeInHierarchy()) return fmt::format("{} is inactive", path);
    out = obj.getComponent<T>();
    if (!out) return fmt::format("{} has no {}", path, typeName);
    ui->layout();  // canvas groups decide interactability as of now
    if (!out->acceptsPointer()) return fmt::format("{} is not interactable", path);
    point = where ? *where : out->screenRect().centre();
    const glm::vec2 screen(Platform::screenSize());
    if (point.x < 0 || point.y < 0 || point.x > screen.x || point.y > screen.y)
        return fmt::format("{} is off screen", path);
    const UiSystem::Hit hit = ui->hitTest(point);
    // Hit testing climbs from the object hit to the nearest control, so a label or picture inside
    // the control counts as the control itself.
    if (hit.control == out) return std::nullopt;
    if (!hit.object) return fmt::format("{} is off screen", path);  // clipped away by its scroll view
    // Names the blocker as precisely as possible: the control that would take the tap, else one
    // that refuses pointers, else the bare object in the way.
    const Object& top = hit.control ? hit.control->object() : hit.refused ? hit.refused->object() : *hit.object;
    return fmt::format("{} is covered by {}", path, top.path());
}

// Both events are queued before routing, yet each gets its own layout in processInput(), so the
// release sees what the press changed.
void tap(UiSystem& ui, glm::vec2 p) {
    ui.input().pointerDown(kScriptPointer, p);
    ui.input().pointerUp(kScriptPointer, p);
    ui.processInput();
}

}  // namespace

std::optional<std::string> uiClick(Object& obj) {
    Selectable* s = nullptr;
    UiSystem* ui = nullptr;
    glm::vec2 p;
    if (auto err = reach(obj, "Button", s, ui, p)) return err;
    tap(*ui, p);
    return std::nullopt;
}

std::optional<std::string> uiToggle(Object& obj, bool on) {
    Toggle* t = nullptr;
    UiSystem* ui = nullptr;
    glm::vec2 p;
    if (auto err = reach(obj, "Toggle", t, ui, p)) return err;
    // reach() has already run, so a covered or inactive toggle is an error even when it is in the
    // wanted state and needs no tap.
    if (t->isOn != on) tap(*ui, p);
    return std::nullopt;
}

std::optional<std::string> uiSlide(Object& obj, float value) {
    Slider* s = obj.getComponent<Slider>();
    UiSystem* ui = UiSystem::of(obj.engine());
    std::optional<glm::vec2> where;
    if (s && ui) {
        // positionOf() is asked after a fresh layout so that it works from current rectangles. A
        // missing slider or UI system is left for reach() to report.
        ui->layout();
        where = s->positionOf(value);
    }
    glm::vec2 p;
    if (auto err = reach(obj, "Slider", s, ui, p, where)) return err;
    tap(*ui, p);
    s->SetValue(value);
    return std::nullopt;
}

std::optional<std::string> uiType(Object& obj, std::string_view text) {
    InputField* f = nullptr;
    UiSystem* ui = nullptr;
    glm::vec2 p;
    if (auto err = reach(obj, "InputField", f, ui, p)) return err;
    tap(*ui, p);
    if (!f->isFocused()) return fmt::format("{} did not take the focus", obj.path());
    // As if all of it were selected: the typing replaces it.
    if (text.empty()) f->SetText("");
    else f->text.clear();
    // Submit is queued behind the text, so the field receives the characters while it still has
    // the focus, and the submit then takes the focus away.
    ui->input().typeText(text);
    ui->input().textSubmit();
    ui->processInput();
    return std::nullopt;
}

std::optional<std::string> uiHold(Object& obj, bool down) {
    UiSystem* ui = UiSystem::of(obj.engine());
    // Letting go skips reach(), because the control may have been hidden, covered or disabled
    // during the hold. The release goes to whatever the pointer captured, and without a capture it
    // does nothing.
    if (!down) {
        if (!ui) return fmt::format("{}: the UI system is not running", obj.path());
        const glm::vec2 p = obj.getComponent<Control>() ? obj.getComponent<Control>()->screenRect().centre() : glm::vec2(0.0f);
        ui->input().pointerUp(kScriptPointer + 1, p);
        ui->processInput();
        return std::nullopt;
    }
    Control* c = nullptr;
    glm::vec2 p;
    if (auto err = reach(obj, "control", c, ui, p)) return err;
    // All holds share this one id, so pressing a second control before letting go cancels the
    // first press.
    ui->input().pointerDown(kScriptPointer + 1, p);
    ui->processInput();
    return std::nullopt;
}

}  // namespace furrow::ui
