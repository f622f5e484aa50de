/*
 * Keeps a component's running state and its operations called by name. setEnabled() ends in
 * refreshLive(), which recomputes live_ and, when it changes, moves the component in or out of the
 * engine's update lists and runs onEnable or onDisable. Sequences and delayed calls go to the
 * engine with this component as their owner, and a delayed call comes back through call() when it
 * is due.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace furrow {

Component::~Component() = default;

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    refreshLive();
}

void Component::refreshLive() {
    bool shouldLive = enabled_ && created_ && object_->activeInHierarchy_ && !object_->dying_ && !dying_;
    if (shouldLive == live_) return;
    // Stored before the callbacks run, so an onEnable that disables its own component re-enters
    // here, sees a change and gets its matching onDisable.
    live_ = shouldLive;
    Engine& e = engine();
    if (live_) {
        e.enlist(*this);
        if (!started_) e.queueStart(*this);
        onEnable();
    } else {
        e.delist(*this);
        onDisable();
    }
}

SequenceHandle Component::startSequence(Sequence s) {
    // A component that is not running cannot own a sequence; the sequence
    // would be stopped at once by the next deactivation anyway.
    if (!object_->activeInHierarchy_) {
        logError("{}: cannot start a sequence on {} while it is inactive", typeInfo().name, object_->path());
        return {};
    }
    return engine().scheduler().start(std::move(s), this);
}

void Component::stopAllSequences() { engine().scheduler().stopOwnedBy(this); }

bool Component::call(std::string_view op, const Value& arg) {
    // The operation found may take another kind than arg has, hence the conversion test below.
    const OpInfo* info = type_->findOp(op, arg.kind());
    if (!info) {
        logError("{} has no operation {}({})", type_->name, op, valueKindName(arg.kind()));
        return false;
    }
    // An argument that does not convert would otherwise reach the operation as 0.
    const bool converts = info->arg == ValueKind::None || info->arg == ValueKind::String ||
                          (info->arg == ValueKind::Int && arg.asInt()) ||
                          (info->arg == ValueKind::Float && arg.asFloat()) ||
                          (info->arg == ValueKind::Bool && arg.asBool());
    if (!converts) {
        logError("{}.{} takes {}: {} \"{}\" is not one", type_->name, op, valueKindName(info->arg),
                 valueKindName(arg.kind()), arg.toString());
        return false;
    }
    info->call(type_->self(this), arg);
    return true;
}

void Component::invoke(std::string op, float delay, Value arg) {
    // Only the name is checked now. The argument is matched when the call runs, so a wrong kind is
    // logged then.
    if (!type_->hasOp(op)) {
        logError("{} has no operation {} to call later", type_->name, op);
        return;
    }
    engine().addDelayedCall(*this, std::move(op), std::move(arg), delay);
}

void Component::cancelInvoke(std::string_view op) { engine().cancelDelayedCalls(*this, op); }

bool Component::isInvoking(std::string_view op) const { return engine().hasDelayedCall(*this, op); }

}  // namespace furrow
