/*
 * Keeps the scene tree's ownership and spreads activation through it. Parents own their children,
 * scenes own the roots, and each object owns its components. Changes to the active flag or the
 * parent end in refreshActive, which compares the new state with the stored one, runs the
 * component callbacks and then goes down to the children. Those callbacks may change the same
 * tree, so the walk rereads the stored state as it goes.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace furrow {

Object::Object(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)), transform_(*this) {}

// Left to themselves, members are destroyed in reverse order of declaration, which would drop the
// components before the children, so both lists are cleared by hand.
Object::~Object() {
    // Children first, then own components; the engine has already run their callbacks.
    children_.clear();
    components_.clear();
}

// Only a root carries sceneRoot_, so the answer is found by climbing. It is null for a tree that
// belongs to no scene.
Scene* Object::scene() const {
    const Object* o = this;
    while (o->parent_) o = o->parent_;
    return o->sceneRoot_;
}

// Under an inactive ancestor only the flag changes: refreshActive then finds the same result as
// before and runs no callbacks.
void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive();
}

void Object::refreshActive() {
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (sceneRoot_ && sceneRoot_->running());
    bool now = activeSelf_ && parentActive && !dying_;
    // An unchanged state ends the walk here, since nothing this object passes down to its children
    // has changed.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;

    // Components may add components, re-parent or deactivate things in their
    // callbacks: walk by index and stop as soon as this object's state flips back.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i) {
        Component* c = components_[i].get();
        if (now && !c->created_) {
            // Set before the callback, so that a nested refresh started from onCreate cannot
            // create the component twice.
            c->created_ = true;
            c->onCreate();
            // onCreate switched the object back. The nested refresh has already dealt with the
            // components, so this outdated pass must not go on.
            if (activeInHierarchy_ != now) break;
        }
        c->refreshLive();
        if (!now) engine_.scheduler().stopOwnedBy(c);
    }
    if (activeInHierarchy_ != now) return;

    // Callbacks below may destroy or move children, so the walk uses a copy made of Refs. A child
    // that is gone reads as null, and one that now has another parent is skipped.
    std::vector<Ref<Object>> kids;
    kids.reserve(children_.size());
    for (const auto& ch : children_) kids.emplace_back(ch.get());
    for (const auto& k : kids)
        if (Object* ch = k.get(); ch && ch->parent_ == this) ch->refreshActive();
}

Component* Object::addComponent(const TypeInfo& type) {
    if (!type.create) {
        logError("cannot add component {} to {}: the type is abstract or not creatable", type.name, name_);
        return nullptr;
    }
    std::unique_ptr<Component> c(type.create());
    c->type_ = &type;
    Component* raw = c.get();
    attachComponent(std::move(c));
    return raw;
}

// On an inactive object the component is only stored, and its onCreate waits for the first
// activation in refreshActive. The raw pointer stays good if onCreate adds more components,
// because growing the list moves the owning pointers and not the components.
void Object::attachComponent(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (activeInHierarchy_) {
        raw->created_ = true;
        raw->onCreate();
        raw->refreshLive();
    }
}

Component* Object::getComponent(const TypeInfo& type) const {
    // The first match in order of attachment wins. Without an isInstance test, only the very same
    // TypeInfo counts, not a derived type.
    for (const auto& c : components_)
        if (type.isInstance ? type.isInstance(c.get()) : &c->typeInfo() == &type) return c.get();
    return nullptr;
}

int Object::siblingIndex() const {
    // With neither parent nor scene, the object's own children stand in as the list. It is never
    // among them, so the result is 0.
    const auto& list = parent_ ? parent_->children_ : (sceneRoot_ ? sceneRoot_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Object::setSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (sceneRoot_ ? &sceneRoot_->roots_ : nullptr);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == this; });
    if (it == list->end()) return;
    auto self = std::move(*it);
    list->erase(it);
    // The index counts places in the list without this object: moving A to 1 in A, B, C leaves B,
    // C and then gives B, A, C. Negative values put it first, too large ones last.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, std::move(self));
}

bool Object::isDescendantOf(const Object& ancestor) const {
    for (const Object* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

// Hands ownership to the caller without refreshing activation or the transform, which setParent
// does afterwards. The result is null when the object has neither parent nor scene.
std::unique_ptr<Object> Object::detach() {
    std::unique_ptr<Object> self;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
        self = std::move(*it);
        list.erase(it);
        parent_ = nullptr;
    } else if (sceneRoot_) {
        self = sceneRoot_->release(*this);
        sceneRoot_ = nullptr;
    }
    return self;
}

void Object::setParent(Object* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent == this || (newParent && newParent->isDescendantOf(*this))) {
        logError("cannot put {} under {}: that would make a loop", path(), newParent->path());
        return;
    }
    // Scene and world placement are read before detach, which cuts the links that scene() climbs.
    Scene* home = scene();
    glm::vec3 pos = transform_.position();
    glm::quat rot = transform_.rotation();
    glm::vec3 scale = transform_.lossyScale();

    std::unique_ptr<Object> self = detach();
    if (!self) return;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else if (home) {
        home->adopt(std::move(self));
    }
    transform_.parentChanged();
    if (keepWorld) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        glm::vec3 ps = newParent ? newParent->transform().lossyScale() : glm::vec3(1.0f);
        transform_.setLocalScale(scale / glm::max(ps, glm::vec3(1e-6f)));
    }
    refreshActive();
}

Object* Object::findChild(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts and "." are skipped, so "/Wheels//FrontLeft" equals "Wheels/FrontLeft", and
        // an empty path gives this object itself.
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->parent_;
            continue;
        }
        const Object* next = nullptr;
        for (const auto& ch : cur->children_)
            if (ch->name_ == part) {
                next = ch.get();
                break;
            }
        cur = next;
    }
    return const_cast<Object*>(cur);
}

Object* Object::findDescendant(std::string_view n) const {
    for (const auto& ch : children_) {
        if (ch->name_ == n) return ch.get();
        // A whole branch is searched before the next sibling, so a deep match under the first
        // child beats the second child itself.
        if (Object* d = ch->findDescendant(n)) return d;
    }
    return nullptr;
}

std::string Object::path() const {
    // One string, sized once: scene loading asks this of every object it builds.
    std::size_t length = 0;
    for (const Object* o = this; o; o = o->parent_) length += 1 + o->name_.size();
    // Filled from the back. For Root and Child the length is 5 + 6 = 11: Child goes in at 6, Root
    // at 1, and the slashes at 5 and 0 remain from the fill.
    std::string p(length, '/');
    std::size_t end = length;
    for (const Object* o = this; o; o = o->parent_) {
        end -= o->name_.size();
        p.replace(end, o->name_.size(), o->name_);
        --end;  // the '/' before it is already there
    }
    return p;
}

}  // namespace furrow
