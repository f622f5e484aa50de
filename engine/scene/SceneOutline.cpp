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
constexpr int kMaxDepth = 64;  // objects nested inside one another, as the loader allows

bool safeName(std::string_view name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// A set override, "Child/Path:Component.field": value, relative to an object.
struct SetEntry {
    std::string path;  // "" for the object itself
    std::string component;
    std::string field;
    json value;
};

std::optional<SetEntry> setEntry(const std::string& key, const json& value) {
    const size_t colon = key.rfind(':');
    const size_t dot = colon == std::string::npos ? std::string::npos : key.find('.', colon);
    if (dot == std::string::npos) return std::nullopt;
    std::string path = key.substr(0, colon);
    if (path == ".") path.clear();
    return SetEntry{path, key.substr(colon + 1, dot - colon - 1), key.substr(dot + 1), value};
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

const json* componentData(const json& body, std::string_view type) {
    auto cs = body.find("components");
    if (cs == body.end() || !cs->is_array()) return nullptr;
    for (const json& c : *cs)
        if (c.is_object())
            if (auto t = c.find("type"); t != c.end() && t->is_string() && t->get<std::string>() == type) return &c;
    return nullptr;
}
}  // namespace

struct SceneOutline::Files {
    std::string assetDir;
    std::map<std::string, json, std::less<>> prefabs;
    std::string error;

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
        auto parsed = JsonReader::parse(text.str());
        if (auto* e = std::get_if<std::string>(&parsed)) {
            fail(fmt::format("{}: {}", file, *e));
            return std::nullopt;
        }
        return std::move(std::get<json>(parsed));
    }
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

// One object's data with its prefab opened: its own body, and the set
// overrides that still have to reach its descendants.
struct SceneOutline::Node::Data {
    json body;
    std::vector<SetEntry> sets;
};

namespace {
using Data = SceneOutline::Node::Data;

void appendArray(json& into, const json& from, const char* key) {
    auto f = from.find(key);
    if (f == from.end() || !f->is_array()) return;
    json& list = into[key];
    if (!list.is_array()) list = json::array();
    for (const json& e : *f) list.push_back(e);
}

void collectSets(const json& j, std::vector<SetEntry>& out) {
    auto s = j.find("set");
    if (s == j.end() || !s->is_object()) return;
    for (const auto& [key, value] : s->items())
        if (auto e = setEntry(key, value)) out.push_back(std::move(*e));
}

// The object as the loader builds it: a prefab use is its template with the
// use's name, components, children and overrides on top.
std::optional<Data> open(SceneOutline::Files& files, const json& j, std::vector<std::string>& chain) {
    if (!j.is_object()) {
        files.fail("an object must be a JSON object");
        return std::nullopt;
    }
    auto p = j.find("prefab");
    if (p == j.end()) {
        Data d{j, {}};
        collectSets(j, d.sets);
        return d;
    }
    if (!p->is_string()) {
        files.fail("\"prefab\" must be a prefab name");
        return std::nullopt;
    }
    const std::string name = p->get<std::string>();
    if (std::find(chain.begin(), chain.end(), name) != chain.end() || chain.size() >= kMaxDepth) {
        files.fail(fmt::format("prefab \"{}\" contains itself", name));
        return std::nullopt;
    }
    const json* tpl = files.prefab(name);
    if (!tpl) return std::nullopt;
    chain.push_back(name);
    std::optional<Data> d = open(files, *tpl, chain);
    chain.pop_back();
    if (!d) return std::nullopt;
    for (const char* key : {"name", "tag", "active"})
        if (auto v = j.find(key); v != j.end()) d->body[key] = *v;
    appendArray(d->body, j, "components");
    appendArray(d->body, j, "children");
    collectSets(j, d->sets);
    return d;
}

void applyOwnSets(Data& d) {
    std::vector<SetEntry> rest;
    for (SetEntry& s : d.sets) {
        if (!s.path.empty()) {
            rest.push_back(std::move(s));
            continue;
        }
        auto cs = d.body.find("components");
        if (cs == d.body.end() || !cs->is_array()) continue;
        for (json& c : *cs)
            if (c.is_object() && c.value("type", std::string()) == s.component) {
                c[s.field] = s.value;
                break;
            }
    }
    d.sets = std::move(rest);
}
}  // namespace

SceneOutline::SceneOutline() : files_(std::make_unique<Files>()) {}
SceneOutline::~SceneOutline() = default;

SceneOutline::Node::Node(const SceneOutline& outline, const Node* parent, std::unique_ptr<Data> data, int depth)
    : outline_(outline), parent_(parent), data_(std::move(data)), depth_(depth) {
    applyOwnSets(*data_);
    auto n = data_->body.find("name");
    name_ = n != data_->body.end() && n->is_string() ? n->get<std::string>() : "Object";
}

SceneOutline::Node::~Node() = default;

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
    auto objects = scene->find("objects");
    if (objects == scene->end() || !objects->is_array()) return fail(fmt::format("{}: no \"objects\" list", file));
    for (const json& o : *objects) {
        std::vector<std::string> chain;
        std::optional<Data> d = open(files, o, chain);
        if (!d) return fail(fmt::format("{}: {}", file, files.error));
        outline->owned_.push_back(std::make_unique<Node>(*outline, nullptr, std::make_unique<Data>(std::move(*d)), 0));
        outline->roots_.push_back(outline->owned_.back().get());
    }
    return outline;
}

const std::vector<const SceneOutline::Node*>& SceneOutline::roots() const { return roots_; }
const std::string& SceneOutline::error() const { return files_->error; }

const std::vector<const SceneOutline::Node*>& SceneOutline::Node::children() const {
    if (opened_) return children_;
    opened_ = true;
    auto list = data_->body.find("children");
    if (list == data_->body.end() || !list->is_array()) return children_;
    if (depth_ + 1 >= kMaxDepth) {
        outline_.files_->fail(fmt::format("{}: objects are nested more than {} deep", path(), kMaxDepth));
        return children_;
    }
    for (const json& c : *list) {
        std::vector<std::string> chain;
        std::optional<Data> d = open(*outline_.files_, c, chain);
        if (!d) continue;
        auto node = std::make_unique<Node>(outline_, this, std::make_unique<Data>(std::move(*d)), depth_ + 1);
        // This object's overrides that reach into the child go down with it.
        for (const SetEntry& s : data_->sets) {
            const std::string& p = s.path;
            const size_t slash = p.find('/');
            if (p.substr(0, slash) != node->name_) continue;
            SetEntry down = s;
            down.path = slash == std::string::npos ? std::string() : p.substr(slash + 1);
            node->data_->sets.push_back(std::move(down));
        }
        applyOwnSets(*node->data_);
        owned_.push_back(std::move(node));
        children_.push_back(owned_.back().get());
    }
    return children_;
}

const SceneOutline::Node* SceneOutline::Node::child(std::string_view name) const {
    for (const Node* c : children())
        if (c->name() == name) return c;
    return nullptr;
}

std::string SceneOutline::Node::path() const { return (parent_ ? parent_->path() : std::string()) + "/" + name_; }

std::vector<std::string> SceneOutline::Node::componentTypes() const {
    std::vector<std::string> out;
    auto cs = data_->body.find("components");
    if (cs == data_->body.end() || !cs->is_array()) return out;
    for (const json& c : *cs)
        if (c.is_object())
            if (auto t = c.find("type"); t != c.end() && t->is_string()) out.push_back(t->get<std::string>());
    return out;
}

bool SceneOutline::Node::has(std::string_view componentType) const {
    return componentData(data_->body, componentType) != nullptr;
}

bool SceneOutline::Node::fill(Component& c, const TypeInfo& info) const {
    const json* data = componentData(data_->body, info.name);
    if (!data) return false;
    for (const auto& [key, value] : data->items()) {
        const FieldInfo* f = info.findField(key);
        if (!f) continue;  // "type", "enabled", and anything the loader would refuse
        void* field = f->address(info.self(&c));
        if (holdsReference(*f->type)) {
            if (f->type->kind == FieldKind::Array && value.is_array()) f->type->resize(field, value.size());
            continue;
        }
        if (auto e = SceneLoader::setFieldFromText(*f->type, field, value.dump(), nullptr))
            outline_.files_->fail(fmt::format("{}:{}.{}: {}", path(), info.name, key, *e));
    }
    return true;
}

std::vector<std::string> SceneOutline::Node::references(std::string_view componentType, std::string_view field,
                                                        std::string_view recordField) const {
    std::vector<std::string> out;
    const json* data = componentData(data_->body, componentType);
    if (!data) return out;
    auto v = data->find(std::string(field));
    if (v == data->end()) return out;
    auto text = [&](const json& e) -> std::string {
        const json* r = &e;
        if (!recordField.empty()) {
            auto f = e.is_object() ? e.find(std::string(recordField)) : e.end();
            if (f == e.end()) return {};
            r = &*f;
        }
        return r->is_string() ? r->get<std::string>() : std::string();
    };
    if (v->is_array())
        for (const json& e : *v) out.push_back(text(e));
    else
        out.push_back(text(*v));
    return out;
}

const SceneOutline::Node* SceneOutline::find(std::string_view path) const {
    if (path.empty() || path.front() != '/') return nullptr;
    path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const Node* r : roots_)
        if (r->name() == first) return slash == std::string_view::npos ? r : resolve(*r, path.substr(slash + 1));
    return nullptr;
}

const SceneOutline::Node* SceneOutline::resolve(const Node& from, std::string_view path) const {
    if (const size_t hash = path.find('#'); hash != std::string_view::npos) path = path.substr(0, hash);
    if (path.empty()) return nullptr;
    if (path.front() == '/') return find(path);
    const Node* at = &from;
    while (at && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (part == "..") at = at->parent();
        else if (part != ".") at = at->child(part);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

}  // namespace furrow
