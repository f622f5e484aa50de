#pragma once
// A scene file read as data, without building it: its objects' names,
// children and component data, each prefab copy opened from its file the way
// the loader builds it (the template, then the copy's name, components,
// children and "set" overrides). Objects are opened one at a time, when first
// asked for, and point into the parsed files rather than copy them, so
// reading a few objects of a big scene costs little more than reading the
// scene file. For lists that need to know what a scene holds without paying
// for building it (the level list of the gameplay scene).
//
//   auto outline = SceneOutline::read(assetDir, "scenes/gameplay.json", &error);
//   const SceneOutline::Node* levels = outline->find("/Levels/Mode1");
//   for (const SceneOutline::Node* level : levels->children()) ...
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Component;
struct TypeInfo;

class SceneOutline {
public:
    class Node;
    struct Files;

    // The scene file `file` (a name as the build list gives it) under
    // `assetDir`; null, with the reason in `error`, when it cannot be read.
    static std::unique_ptr<SceneOutline> read(std::string assetDir, std::string_view file, std::string* error = nullptr);
    ~SceneOutline();

    const std::vector<const Node*>& roots() const;
    // An object by absolute path ("/Levels/Mode1"), or null.
    const Node* find(std::string_view path) const;
    // An object by a reference as scene data writes one: absolute, or relative
    // to `from` ("Task0", "../Barn", "."); a "#Type" ending is ignored.
    const Node* resolve(const Node& from, std::string_view path) const;
    // The first fault met while opening objects (a prefab that cannot be
    // read, an object that is not an object); empty while there was none.
    const std::string& error() const;

    class Node {
    public:
        const std::string& name() const { return name_; }
        const Node* parent() const { return parent_; }
        // The children, in order (opened on first use).
        const std::vector<const Node*>& children() const;
        // How many children, without opening them.
        size_t childCount() const;
        const Node* child(std::string_view name) const;
        std::string path() const;
        // The type names of the object's components, in order.
        std::vector<std::string> componentTypes() const;
        bool has(std::string_view componentType) const;
        // Sets every field of `c`, a bare component of the registered `type`
        // (on no object), that this object's data gives for a component of
        // that type and that holds no reference; a list holding references is
        // only sized as in the data. False, with nothing set, when the object
        // has no component of that type.
        bool fill(Component& c, const TypeInfo& type) const;
        // The paths a reference field of the component `componentType` gives
        // as written (null ones as ""), one per entry for a list; with
        // `recordField`, the field of that name of each record of the list.
        std::vector<std::string> references(std::string_view componentType, std::string_view field,
                                            std::string_view recordField = {}) const;

        struct Data;
        Node(const SceneOutline& outline, const Node* parent, std::unique_ptr<Data> d, int depth);
        ~Node();

    private:
        // The object's data with its prefab opened, on first use.
        const Data& data() const;
        const SceneOutline& outline_;
        const Node* parent_;
        std::unique_ptr<Data> data_;
        std::string name_;
        int depth_;
        mutable bool opened_ = false;
        mutable std::vector<std::unique_ptr<Node>> owned_;
        mutable std::vector<const Node*> children_;
    };

private:
    SceneOutline();
    std::unique_ptr<Files> files_;
    std::vector<std::unique_ptr<Node>> owned_;
    std::vector<const Node*> roots_;
};

}  // namespace furrow
