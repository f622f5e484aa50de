/*
 * Finds a named operation on a scene object's component and calls it with either a fixed argument
 * or the value the control sent. runCalls() hands each call to run(), which resolves the target,
 * then the component (by type name, or by looking for the operation), and lets argument() choose
 * what to pass. problem() walks the same lookups without calling anything and returns a message
 * where run() would log one; reflect() attaches it to the type as a check.
 */
#include "engine/ui/UiCall.h"

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Log.h"

namespace furrow::ui {

// `value` matters only when `arg` is Bool, Int, Float or String; Auto forwards the control's value
// untouched. Text that gives no bool, int or float turns into false, 0 or 0.0 here without any
// error.
Value UiCall::argument(const Value& eventValue) const {
    const Value fixed = Value(value);
    switch (arg) {
        case CallArg::Auto: return eventValue;
        case CallArg::None: return Value();
        case CallArg::Bool: return Value(fixed.asBool().value_or(false));
        case CallArg::Int: return Value(fixed.asInt().value_or(0));
        case CallArg::Float: return Value(fixed.asFloat().value_or(0.0f));
        case CallArg::String: return fixed;
    }
    return Value();
}

bool UiCall::run(const Value& eventValue, std::string_view who) const {
    Object* o = target.get();
    if (!o) {
        logError("{}: the target of {} is gone", who, op);
        return false;
    }
    Component* c = nullptr;
    if (!component.empty()) {
        const TypeInfo* type = TypeRegistry::global().find(component);
        if (!type) {
            logError("{}: no component type {} (calling {})", who, component, op);
            return false;
        }
        c = o->getComponent(*type);
        if (!c) {
            logError("{}: {} has no {} (calling {})", who, o->path(), component, op);
            return false;
        }
    } else {
        for (const auto& comp : o->components())
            if (comp->typeInfo().hasOp(op)) {
                c = comp.get();
                break;
            }
        if (!c) {
            logError("{}: no component of {} has an operation {}", who, o->path(), op);
            return false;
        }
    }
    // The result is whatever the component's call() reports, so finding the target and the
    // component does not by itself mean true.
    return c->call(op, argument(eventValue));
}

namespace {
// The argument kind a call passes, when the data fixes it (Auto depends on the control).
std::optional<ValueKind> fixedKind(CallArg arg) {
    switch (arg) {
        case CallArg::Auto: return std::nullopt;
        case CallArg::None: return ValueKind::None;
        case CallArg::Bool: return ValueKind::Bool;
        case CallArg::Int: return ValueKind::Int;
        case CallArg::Float: return ValueKind::Float;
        case CallArg::String: return ValueKind::String;
    }
    return std::nullopt;
}

// With a kind, the operation must exist in a form taking that kind; without one (Auto) the name is
// enough, since the control's value is not known yet.
bool offers(const TypeInfo& type, const std::string& op, std::optional<ValueKind> kind) {
    return kind ? type.findOp(op, *kind) != nullptr : type.hasOp(op);
}
}  // namespace

std::optional<std::string> UiCall::problem() const {
    const Object* o = target.get();
    if (!o) return fmt::format("the call of \"{}\" has no target", op);
    const std::optional<ValueKind> kind = fixedKind(arg);
    // A fixed argument that does not read as its kind would reach the operation as 0 or false.
    const Value fixed{value};
    // Only Bool, Int and Float can fail this, and only with non-empty text: for Int, the text must
    // make asInt() return a number. Empty text is let through, and argument() then falls back to
    // its default if the conversion gives nothing.
    const bool reads = value.empty() || (arg == CallArg::Int && fixed.asInt()) ||
                       (arg == CallArg::Float && fixed.asFloat()) || (arg == CallArg::Bool && fixed.asBool()) ||
                       arg == CallArg::Auto || arg == CallArg::None || arg == CallArg::String;
    // `kind` holds a value here, because the three kinds that can fail to read are all mapped by
    // fixedKind().
    if (!reads) return fmt::format("the argument \"{}\" of the call of \"{}\" is not {}", value, op, valueKindName(*kind));
    if (!component.empty()) {
        const TypeInfo* type = TypeRegistry::global().find(component);
        if (!type) return fmt::format("no component type \"{}\" (calling \"{}\")", component, op);
        if (!o->getComponent(*type)) return fmt::format("{} has no {} (calling \"{}\")", o->path(), component, op);
        if (!offers(*type, op, kind)) return fmt::format("{} has no operation \"{}\"{}", component, op, kind ? " taking that argument" : "");
        return std::nullopt;
    }
    for (const auto& comp : o->components())
        if (offers(comp->typeInfo(), op, kind)) return std::nullopt;
    return fmt::format("no component of {} has an operation \"{}\"", o->path(), op);
}

void UiCall::reflect(Reflector<UiCall>& r) {
    r.field("target", &UiCall::target)
        .field("component", &UiCall::component)
        .field("op", &UiCall::op)
        .field("arg", &UiCall::arg)
        .field("value", &UiCall::value);
    r.check([](const UiCall& call, const Object*) { return call.problem(); });
}

void runCalls(const std::vector<UiCall>& calls, const Value& eventValue, std::string_view who) {
    const std::vector<UiCall> copy = calls;
    // Results are dropped, so a failed call does not keep the later ones from running.
    for (const UiCall& c : copy) c.run(eventValue, who);
}

}  // namespace furrow::ui
