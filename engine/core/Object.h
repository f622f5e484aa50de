#pragma once
// A world object: a named node of a scene's tree with a tag, an active flag,
// a placement and components. Objects are created and destroyed only through
// the Engine; code keeps Ref<Object> to them, never raw pointers.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace furrow {

class Component;
class Engine;
class Scene;
struct TypeInfo;

class Object final : public Tracked {
public:
    Object(Engine& engine, std::string name);
    ~Object() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    // Activation follows the tree: an object is active in the scene only
    // when it and every ancestor are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Object* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Object* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Moves under a new parent (null = root of the same scene). With keepWorld
    // the object stays where it is in the world; otherwise it keeps its local placement.
    void setParent(Object* newParent, bool keepWorld = true);
    bool isDescendantOf(const Object& ancestor) const;

    // A descendant by relative path: "Wheels/FrontLeft"; ".." steps up. Inactive ones count.
    Object* findChild(std::string_view path) const;
    // A descendant anywhere below with that name, depth first.
    Object* findDescendant(std::string_view name) const;
    // "/Root/Child/Grandchild" from the scene root.
    std::string path() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Component* addComponent(const TypeInfo& type);
    template <class T> T* addComponent();
    template <class T> T* getComponent() const;
    Component* getComponent(const TypeInfo& type) const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Engine& engine() const { return engine_; }
    Scene* scene() const;
    bool destroyPending() const { return destroyPending_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;

    void attachComponent(std::unique_ptr<Component> c);
    void refreshActive();                  // recompute activeInHierarchy below here
    void setSceneRoot(Scene* s) { sceneRoot_ = s; }
    std::unique_ptr<Object> detach();      // remove from its current owner

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;       // true once the object is live in a running scene
    bool destroyPending_ = false;
    bool dying_ = false;                   // being destroyed at the end of the frame
    Object* parent_ = nullptr;
    Scene* sceneRoot_ = nullptr;           // set on root objects only
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

}  // namespace furrow
