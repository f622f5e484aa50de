#pragma once
// What a UI control does when it fires: a list of calls to public operations
// of components, by name, resolved through the reflection registry at the
// moment the control fires (so a target destroyed meanwhile is skipped, with
// an error line in the log).
//
// In scene data a call is a record:
//   "onClick": [
//     {"target": "/Menu", "component": "MainMenu", "op": "PlayButton"},
//     {"target": "/Menu", "component": "MainMenu", "op": "SelectMode", "arg": "Int", "value": "2"},
//     {"target": "/Sound", "op": "SetMusicVolume"}          // a slider's own value (arg Auto)
//   ]
// `component` may be left out: the first component of the target that has the
// operation is called. `arg` is Auto (the control's own value: a slider's
// float, a toggle's bool, an input field's text; nothing for a click), None,
// Bool, Int, Float or String; `value` is the fixed argument written as text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Value.h"

namespace furrow::ui {

enum class CallArg { Auto, None, Bool, Int, Float, String };

struct UiCall {
    Ref<Object> target;
    std::string component;  // registered type name; empty: the first with the operation
    std::string op;
    CallArg arg = CallArg::Auto;
    std::string value;      // the fixed argument, as text

    // The argument this call passes when its control sends `eventValue`.
    Value argument(const Value& eventValue) const;
    // Runs the call; false (and an error line naming `who`) when the target,
    // the component or the operation is missing.
    bool run(const Value& eventValue, std::string_view who) const;
    // What keeps this call from ever running (no target, no such component or
    // operation), or nothing. Scene data with such a call is refused at load.
    std::optional<std::string> problem() const;

    static void reflect(Reflector<UiCall>& r);
};

// Runs every call in order (on a copy, so a call may change the list).
void runCalls(const std::vector<UiCall>& calls, const Value& eventValue, std::string_view who);

}  // namespace furrow::ui
