#include "engine/ui/UiCall.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Log.h"

namespace furrow::ui {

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
    return c->call(op, argument(eventValue));
}

void UiCall::reflect(Reflector<UiCall>& r) {
    r.field("target", &UiCall::target)
        .field("component", &UiCall::component)
        .field("op", &UiCall::op)
        .field("arg", &UiCall::arg)
        .field("value", &UiCall::value);
}

void runCalls(const std::vector<UiCall>& calls, const Value& eventValue, std::string_view who) {
    const std::vector<UiCall> copy = calls;
    for (const UiCall& c : copy) c.run(eventValue, who);
}

}  // namespace furrow::ui
