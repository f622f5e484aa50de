#pragma once
// The base of everything that lives on an object: game behaviour, renderers,
// colliders, UI widgets. A component overrides only the callbacks it needs;
// the engine learns which ones from the type and calls only those.
//
// Lifecycle, in the order the engine calls it:
//   onCreate     once, when the component first becomes part of an active object
//   onEnable     each time it becomes enabled on an active object
//   onStart      once, before its first onUpdate (at the next start point of the frame)
//   onFixedUpdate every physics step, then trigger callbacks for that step
//   onUpdate     every frame
//   onLateUpdate every frame, after movement and sequences
//   onDisable    each time it stops being enabled on an active object
//   onDestroy    once, at the end of the frame in which it was destroyed
// Activating a parent runs onCreate/onEnable over its subtree parent first,
// each object's components in order; deactivating runs onDisable the same way.
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Sequence.h"

namespace furrow {

class Collider;
class Engine;

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

    Object& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    Engine& engine() const { return object_->engine(); }
    const TypeInfo& typeInfo() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Enabled and on an object that is active in the scene.
    bool isActiveAndEnabled() const { return live_; }

    template <class T> T* getComponent() const { return object_->getComponent<T>(); }

    // Timed sequences owned by this component: they stop when its object is
    // deactivated or destroyed. Starting runs the sequence up to its first wait.
    SequenceHandle startSequence(Sequence s);
    void stopAllSequences();

    // Calls a public operation of this component by name ("a delayed call by name").
    // Returns false (and logs) when there is no such operation.
    bool call(std::string_view op, const Value& arg = {});
    // Calls the operation `delay` seconds of game time from now. The call dies
    // with the component; deactivation does not cancel it.
    void invoke(std::string op, float delay, Value arg = {});
    void cancelInvoke(std::string_view op = {});
    bool isInvoking(std::string_view op = {}) const;

    // Engine callbacks; override the ones the component needs (keep overrides public).
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    // Fields of this running component were just written by name (the
    // scenario driver's `set`). Components that must be told of a change to
    // their fields (a collider's shape) act on it here.
    virtual void onFieldsWritten() {}

private:
    friend class Object;
    friend class Engine;
    friend class ComponentLists;
    template <class T> friend void detail::fillComponentParts(TypeInfo&);

    void refreshLive();  // called when enabled or activeInHierarchy changes

    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;  // onCreate has run
    bool started_ = false;  // onStart has run
    bool live_ = false;     // onEnable has run without a matching onDisable
    bool destroyPending_ = false;
    bool dying_ = false;
    int slot_[3] = {-1, -1, -1};  // positions in the engine's update lists
    bool startQueued_ = false;
};

namespace detail {
template <class T>
void fillComponentParts(TypeInfo& info) {
    info.isComponent = true;
    info.self = [](Component* c) -> void* { return static_cast<T*>(c); };
    info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] { return static_cast<Component*>(new T()); };
    // A callback counts as overridden when T (or a base between T and Component) declares it.
    info.hasUpdate = !std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>;
    info.hasLateUpdate = !std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>;
    info.hasFixedUpdate = !std::is_same_v<decltype(&T::onFixedUpdate), void (Component::*)()>;
    info.hasTriggers = !std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)> ||
                       !std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Collider&)> ||
                       !std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(Collider&)>;
}
}  // namespace detail

// ---- Object's component templates ----

template <class T>
T* Object::addComponent() {
    return static_cast<T*>(addComponent(typeInfoOf<T>()));
}

template <class T>
T* Object::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (const auto& ch : children_)
        if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (const auto& ch : children_)
        for (auto* t : ch->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* Object::getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace furrow
