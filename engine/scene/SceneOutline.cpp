/*
 * Presents a scene file and its prefabs as a tree of nodes read straight from JSON, without
 * building scene objects. read() parses the scene and makes the root nodes; templates and child
 * nodes are opened on demand. Nodes point into JSON held by the outline's Files, so they must not
 * outlive the outline. Overrides pass from parent to child, and the last one for a field wins.
 * Trouble met after read() returns is recorded for error() while calls carry on, so check it after
 * walking. Const calls fill caches, so threads sharing an outline need a lock.
 */
#include "engine/scene/SceneOutline.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Reflect.h"
#include "engine/scene/SceneLoader.h"

namespace furrow {

using json = nlohmann::json;

namespace {
// The same limit bounds the chain of prefabs that open() follows for one object.
constexpr int kMaxDepth = 64;  // objects nested inside one another, as the loader allows

// Subfolders such as "farm/barn" pass. Two dots are refused anywhere, even inside a name like
// "a..b".
bool safeName(std::string_view name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// A set override, "Child/Path:Component.field": value, relative to an object.
struct SetEntry {
    std::string path;  // "" for the object itself
    std::string component;
    std::string field;
    const json* value;
};

// Splits at the last colon, then at the first dot after it: "Barn/Door:Hinge.angle" gives path
// "Barn/Door", component "Hinge", field "angle". A key lacking either mark yields nothing, and
// collectSets() drops it.
std::optional<SetEntry> setEntry(const std::string& key, const json& value) {
    const size_t colon = key.rfind(':');
    const size_t dot = colon == std::string::npos ? std::string::npos : key.find('.', colon);
    if (dot == std::string::npos) return std::nullopt;
    std::string path = key.substr(0, colon);
    if (path == ".") path.clear();
    return SetEntry{path, key.substr(colon + 1, dot - colon - 1), key.substr(dot + 1), &value};
}

// Whether a value of this type holds a reference to an object anywhere in it.
bool holdsReference(const FieldType& t) {
    switch (t.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: return true;
        case FieldKind::Array: return t.element && holdsReference(*t.element);
        case FieldKind::Struct:
            for (const FieldInfo& f : t.structInfo()->fields)
                if (holdsReference(*f.type)) return true;
            return false;
        default: return false;
    }
}

// Null means the key is absent or `o` is not an object. A key holding JSON null still gives a
// pointer, so callers check the value's type.
const json* member(const json& o, const char* key) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

void appendItems(std::vector<const json*>& into, const json& o, const char* key) {
    if (const json* list = member(o, key); list && list->is_array())
        for (const json& e : *list) into.push_back(&e);
}
}  // namespace

struct SceneOutline::Files {
    std::string assetDir;
    json scene;
    std::map<std::string, json, std::less<>> prefabs;  // map nodes stay put: the outline points into them
    std::string error;

    // Keeps the first error and drops later ones.
    void fail(std::string what) {
        if (error.empty()) error = std::move(what);
    }
    std::optional<json> parse(const std::string& file) {
        std::ifstream in(assetDir + "/" + file, std::ios::binary);
        if (!in) {
            fail(fmt::format("{}: cannot read the file", file));
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        // The quick reader first; the careful one only to say where a refused file goes wrong.
        json j = json::parse(text.str(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
        if (!j.is_discarded()) return j;
        auto parsed = JsonReader::parse(text.str());
        fail(fmt::format("{}: {}", file, std::get_if<std::string>(&parsed) ? std::get<std::string>(parsed) : "not JSON"));
        return std::nullopt;
    }
    // Parses a template once and hands out a pointer into the map. A failed one is not stored, so
    // the next use of the name tries again.
    const json* prefab(const std::string& name) {
        if (auto it = prefabs.find(name); it != prefabs.end()) return &it->second;
        if (!safeName(name)) {
            fail(fmt::format("\"{}\" is not a valid prefab name", name));
            return nullptr;
        }
        auto j = parse(fmt::format("prefabs/{}.json", name));
        if (!j) return nullptr;
        return &prefabs.emplace(name, std::move(*j)).first->second;
    }
};

// One object's data as the loader builds it, pointing into the parsed files
// (nothing is copied): for a prefab use, the template's body with the use's
// name, components and children on top, and the "set" overrides, own ones
// (path "") and those still on their way to descendants.
struct SceneOutline::Node::Data {
    const json* use = nullptr;  // the object as written where it is used
    // Until data() sets this, only `use` and overrides handed down by the parent are filled in.
    bool opened = false;
    std::optional<std::string> name;
    std::vector<const json*> components;
    std::vector<const json*> children;
    // Ordered weakest first: template, use, then ancestors. fieldOf() relies on this by searching
    // from the back.
    std::vector<SetEntry> sets;
};

namespace {
using Data = SceneOutline::Node::Data;

void collectSets(const json& j, std::vector<SetEntry>& out) {
    if (const json* s = member(j, "set"); s && s->is_object())
        for (const auto& [key, value] : s->items())
            if (auto e = setEntry(key, value)) out.push_back(std::move(*e));
}

// Recurses into the template before adding this level's data, so the outermost name replaces
// earlier ones and the outermost entries come last. A failure returns before any level has
// appended, leaving `d` as it was.
bool open(SceneOutline::Files& files, const json& j, Data& d, std::vector<std::string>& chain) {
    if (!j.is_object()) {
        files.fail("an object must be a JSON object");
        return false;
    }
    if (const json* p = member(j, "prefab")) {
        if (!p->is_string()) {
            files.fail("\"prefab\" must be a prefab name");
            return false;
        }
        const std::string name = p->get<std::string>();
        // The chain covers templates whose top object is itself a prefab use, such as A opening B
        // opening A. A prefab placed among its own children starts a fresh chain in data() and is
        // stopped by the depth limit in children().
        if (std::find(chain.begin(), chain.end(), name) != chain.end() || chain.size() >= kMaxDepth) {
            files.fail(fmt::format("prefab \"{}\" contains itself", name));
            return false;
        }
        const json* tpl = files.prefab(name);
        if (!tpl) return false;
        chain.push_back(name);
        const bool ok = open(files, *tpl, d, chain);
        chain.pop_back();
        if (!ok) return false;
    }
    if (const json* n = member(j, "name"); n && n->is_string()) d.name = n->get<std::string>();
    appendItems(d.components, j, "components");
    appendItems(d.children, j, "children");
    collectSets(j, d.sets);
    return true;
}

// The component of that type the loader's overrides reach (the last of that type).
const json* componentOf(const Data& d, std::string_view type) {
    const json* found = nullptr;
    // Template components come first in the list, so one of the same type added at the use is the
    // one found.
    for (const json* c : d.components)
        if (const json* t = member(*c, "type"); t && t->is_string() && t->get<std::string>() == type) found = c;
    return found;
}

// A field's value: the last own override of it, else the component's data.
const json* fieldOf(const Data& d, const json& component, std::string_view type, std::string_view field) {
    // Entries with a path belong to descendants and are passed over. If a template sets a field to
    // 10 and the scene sets it to 45, the search from the back meets 45 first.
    for (auto it = d.sets.rbegin(); it != d.sets.rend(); ++it)
        if (it->path.empty() && it->component == type && it->field == field) return it->value;
    if (const json* v = member(component, std::string(field).c_str())) return v;
    return nullptr;
}
}  // namespace

SceneOutline::SceneOutline() : files_(std::make_unique<Files>()) {}
// Defined here because Files is a complete type only in this file.
SceneOutline::~SceneOutline() = default;

// When `use` has no name, data() opens the template right here, before the parent has handed down
// its overrides. children() appends them afterwards, so they still come last.
SceneOutline::Node::Node(const SceneOutline& outline, const Node* parent, std::unique_ptr<Data> d, int depth)
    : outline_(outline), parent_(parent), data_(std::move(d)), depth_(depth) {
    // The name as written where the object is used saves opening a prefab only to learn it.
    if (const json* n = member(*data_->use, "name"); n && n->is_string()) name_ = n->get<std::string>();
    else name_ = data().name.value_or("Object");
}

SceneOutline::Node::~Node() = default;

const SceneOutline::Node::Data& SceneOutline::Node::data() const {
    if (!data_->opened) {
        // Set before opening, so a failed open is not repeated; the object then reads as having no
        // components or children.
        data_->opened = true;
        // Set aside what the parent handed down, because open() appends the object's own overrides
        // to this list and those must come first.
        std::vector<SetEntry> inherited = std::move(data_->sets);
        data_->sets.clear();
        std::vector<std::string> chain;
        open(*outline_.files_, *data_->use, *data_, chain);
        // Overrides from further out come after the object's own: they win.
        for (SetEntry& s : inherited) data_->sets.push_back(std::move(s));
    }
    return *data_;
}

// Returns null, with the reason in `error` if given, when the scene file itself is refused. A
// prefab that fails while a root's name is looked up does not fail the call and shows only in
// error().
std::unique_ptr<SceneOutline> SceneOutline::read(std::string assetDir, std::string_view file, std::string* error) {
    std::unique_ptr<SceneOutline> outline(new SceneOutline());
    Files& files = *outline->files_;
    files.assetDir = std::move(assetDir);
    auto fail = [&](std::string why) -> std::unique_ptr<SceneOutline> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!safeName(file)) return fail(fmt::format("\"{}\" is not a valid scene file name", file));
    std::optional<json> scene = files.parse(std::string(file));
    if (!scene) return fail(files.error);
    // The JSON must reach its final place before nodes take pointers into it.
    files.scene = std::move(*scene);
    const json* objects = member(files.scene, "objects");
    if (!objects || !objects->is_array()) return fail(fmt::format("{}: no \"objects\" list", file));
    for (const json& o : *objects) {
        if (!o.is_object()) return fail(fmt::format("{}: an object must be a JSON object", file));
        auto d = std::make_unique<Data>();
        d->use = &o;
        outline->owned_.push_back(std::make_unique<Node>(*outline, nullptr, std::move(d), 0));
        outline->roots_.push_back(outline->owned_.back().get());
    }
    return outline;
}

const std::vector<const SceneOutline::Node*>& SceneOutline::roots() const { return roots_; }
const std::string& SceneOutline::error() const { return files_->error; }

const std::vector<const SceneOutline::Node*>& SceneOutline::Node::children() const {
    if (opened_) return children_;
    // Marked before the early returns, so a refused list is not tried again.
    opened_ = true;
    const Data& d = data();
    if (d.children.empty()) return children_;
    // Roots have depth 0, so the deepest node has depth 63; its own children are refused because
    // 63 + 1 reaches the limit of 64.
    if (depth_ + 1 >= kMaxDepth) {
        outline_.files_->fail(fmt::format("{}: objects are nested more than {} deep", path(), kMaxDepth));
        return children_;
    }
    for (const json* c : d.children) {
        if (!c->is_object()) {
            outline_.files_->fail(fmt::format("{}: an object must be a JSON object", path()));
            // Only the bad entry is skipped; its siblings still get nodes.
            continue;
        }
        auto cd = std::make_unique<Data>();
        cd->use = c;
        auto node = std::make_unique<Node>(outline_, this, std::move(cd), depth_ + 1);
        // This object's overrides that reach into the child go down with it.
        for (const SetEntry& s : d.sets) {
            if (s.path.empty()) continue;
            const size_t slash = s.path.find('/');
            if (std::string_view(s.path).substr(0, slash) != node->name_) continue;
            SetEntry down = s;
            // For the child "Barn", "Barn/Door:Hinge.angle" goes down with path "Door", while
            // "Barn:Hinge.angle" gets the empty path and so applies to the child itself.
            down.path = slash == std::string::npos ? std::string() : s.path.substr(slash + 1);
            node->data_->sets.push_back(std::move(down));
        }
        owned_.push_back(std::move(node));
        children_.push_back(owned_.back().get());
    }
    return children_;
}

// Counts entries in the data without building nodes, so entries children() would refuse are
// included.
size_t SceneOutline::Node::childCount() const { return data().children.size(); }

// The first match wins, and a template's children come before those added at the use.
const SceneOutline::Node* SceneOutline::Node::child(std::string_view name) const {
    for (const Node* c : children())
        if (c->name() == name) return c;
    return nullptr;
}

std::string SceneOutline::Node::path() const { return (parent_ ? parent_->path() : std::string()) + "/" + name_; }

std::vector<std::string> SceneOutline::Node::componentTypes() const {
    std::vector<std::string> out;
    for (const json* c : data().components)
        if (const json* t = member(*c, "type"); t && t->is_string()) out.push_back(t->get<std::string>());
    return out;
}

bool SceneOutline::Node::has(std::string_view componentType) const { return componentOf(data(), componentType); }

// A field with no value in the data keeps what the component already holds. False means the object
// has no such component; a value that cannot be set is recorded as an error and the remaining
// fields are still filled.
bool SceneOutline::Node::fill(Component& c, const TypeInfo& info) const {
    const Data& d = data();
    const json* component = componentOf(d, info.name);
    if (!component) return false;
    for (const FieldInfo& f : info.fields) {
        const json* value = fieldOf(d, *component, info.name, f.name);
        if (!value) continue;
        void* field = f.address(info.self(&c));
        // References are left unset, but an array of them, or of records holding them, is sized to
        // the data: three JSON entries give three elements. Plain fields inside such records are
        // not filled either.
        if (holdsReference(*f.type)) {
            if (f.type->kind == FieldKind::Array && value->is_array()) f.type->resize(field, value->size());
            continue;
        }
        if (auto e = SceneLoader::setPlainField(*f.type, field, value->dump()))
            outline_.files_->fail(fmt::format("{}:{}.{}: {}", path(), info.name, f.name, *e));
    }
    return true;
}

// Returns reference texts as written, one per array element or a single one for a lone value;
// resolve() turns them into nodes. A missing component or field gives an empty list.
std::vector<std::string> SceneOutline::Node::references(std::string_view componentType, std::string_view field,
                                                        std::string_view recordField) const {
    std::vector<std::string> out;
    const Data& d = data();
    const json* component = componentOf(d, componentType);
    const json* v = component ? fieldOf(d, *component, componentType, field) : nullptr;
    if (!v) return out;
    auto text = [&](const json& e) -> std::string {
        const json* r = recordField.empty() ? &e : member(e, std::string(recordField).c_str());
        // Anything but a string becomes an empty text rather than being skipped, so positions
        // match the array that fill() sized.
        return r && r->is_string() ? r->get<std::string>() : std::string();
    };
    if (v->is_array())
        for (const json& e : *v) out.push_back(text(e));
    else
        out.push_back(text(*v));
    return out;
}

// Takes absolute paths only. For "/Farm/Barn/Door" the root "Farm" is matched here and resolve()
// walks "Barn/Door" from it.
const SceneOutline::Node* SceneOutline::find(std::string_view path) const {
    if (path.empty() || path.front() != '/') return nullptr;
    path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const Node* r : roots_)
        if (r->name() == first) return slash == std::string_view::npos ? r : resolve(*r, path.substr(slash + 1));
    return nullptr;
}

// From "/Farm/Barn", "../Door#Hinge" drops "#Hinge", steps up to "Farm" and then down to its child
// "Door". A text with nothing before the '#' gives null.
const SceneOutline::Node* SceneOutline::resolve(const Node& from, std::string_view path) const {
    if (const size_t hash = path.find('#'); hash != std::string_view::npos) path = path.substr(0, hash);
    if (path.empty()) return nullptr;
    if (path.front() == '/') return find(path);
    const Node* at = &from;
    while (at && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // Going above a root or naming an unknown child makes `at` null, which ends the loop and
        // is returned.
        if (part == "..") at = at->parent();
        else if (part != ".") at = at->child(part);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

}  // namespace furrow
