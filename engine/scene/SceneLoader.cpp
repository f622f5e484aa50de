/*
 * Turns JSON files into live objects, components and data assets, and converts single field values
 * to and from text. Object and field reads share a Build, which gathers errors, pending references
 * and pending checks while assign writes values by field kind. References wait until the objects
 * they may name exist; resolveRefs then binds them and runs the self-checks, so that order must
 * hold. Prefab uses recurse through Impl::build and applyBody, with the parsed files cached in
 * Impl. Most mistakes are recorded and reading goes on, so one load can report many.
 */
#include "engine/scene/SceneLoader.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Log.h"

namespace furrow {

using json = nlohmann::json;

namespace {

// Keeps names inside the asset directory: empty and absolute names, backslashes and embedded NULs
// are refused. Two dots are refused wherever they stand, so "a..b" fails as well as "../a", while
// a subfolder such as "farm/barn" passes.
bool safeAssetName(std::string_view name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<std::string> readFile(const std::string& path) {
    // Binary mode hands over the bytes as stored, with no line-ending translation before parsing.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A file parsed as JSON (comments allowed), or the reason it could not be.
std::variant<json, std::string> parseFile(const std::string& path, const std::string& shownName) {
    auto text = readFile(path);
    // Messages carry shownName, the path relative to the asset directory, instead of the full path
    // that was opened.
    if (!text) return fmt::format("{}: cannot read the file", shownName);
    auto parsed = JsonReader::parse(*text);
    if (auto* error = std::get_if<std::string>(&parsed)) return fmt::format("{}: {}", shownName, *error);
    return std::move(std::get<json>(parsed));
}

// A JSON integer that fits the engine's 32-bit int fields; nothing otherwise
// (4294967496 must not quietly become 200).
std::optional<int> int32Of(const json& j) {
    // Unsigned values are tested first because is_number_integer is true for them too, and one
    // above the int64 range would come out of the signed read below as a negative number:
    // 18446744073709551615 would turn into -1 and pass.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(v);
    }
    if (!j.is_number_integer()) return std::nullopt;
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

// A JSON number that fits a float field (finite, at most about 3.4e38).
std::optional<float> floatOf(const json& j) {
    if (!j.is_number()) return std::nullopt;
    const double v = j.get<double>();
    // The range is tested on the double, before the cast, since converting a double beyond the
    // float range is undefined behaviour. JSON integers are accepted here as well.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(v);
}

// Callers use this after they know the value is an integer, so that 4294967496 is reported as out
// of range and not as the wrong type.
std::string intRangeError(const json& j) {
    return fmt::format("{} is out of range for an int ({} to {})", j.dump(), std::numeric_limits<int>::min(),
                       std::numeric_limits<int>::max());
}

// Reads "#rrggbb" or "#rrggbbaa" in either letter case, two digits per channel. In "#ff8000" the
// second pass (i = 1) takes characters 3 and 4, "80", which is 128, and stores 128 / 255, about
// 0.502. With six digits the loop stops after three channels and alpha keeps its starting 1.
std::optional<glm::vec4> parseColour(std::string_view s) {
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    if (s[0] != '#') return std::nullopt;
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        unsigned v = 0;
        for (size_t k = 0; k < 2; ++k) {
            char ch = s[1 + i * 2 + k];
            v <<= 4;
            if (ch >= '0' && ch <= '9') v |= unsigned(ch - '0');
            else if (ch >= 'a' && ch <= 'f') v |= unsigned(ch - 'a' + 10);
            else if (ch >= 'A' && ch <= 'F') v |= unsigned(ch - 'A' + 10);
            else return std::nullopt;
        }
        c[static_cast<int>(i)] = static_cast<float>(v) / 255.0f;
    }
    return c;
}

// Reads exactly N numbers into a local array and copies them out only when all of them fit a
// float, so a refused value leaves the caller's vector untouched. `out` must have room for N
// floats.
template <int N>
bool readVec(const json& j, float* out) {
    if (!j.is_array() || j.size() != N) return false;
    float read[N];
    for (int i = 0; i < N; ++i) {
        auto v = floatOf(j[i]);
        if (!v) return false;
        read[i] = *v;
    }
    std::copy(read, read + N, out);
    return true;
}

// Names the JSON type with its article, to fit after "found" in messages. Signed and unsigned
// numbers are both "an integer" to whoever wrote the file.
std::string describe(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a bool";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "something else";
    }
}

// A reference field read as text, whose target may not have been built yet. It stores the field's
// own address, so the holder and the field's storage must stay where they are until resolveRefs
// has run.
struct PendingRef {
    Object* holder;
    const FieldType* type;
    void* address;
    std::string path;
    std::string where;
};

// A loaded record value whose type checks itself once references are set.
struct PendingCheck {
    const TypeInfo* info;
    const void* value;
    const Object* holder;
    std::string file;
    std::string where;
};

// Limits on what one file may make, so that hostile data is refused instead
// of exhausting the stack or memory (docs/scene-format.md).
constexpr int kMaxObjectDepth = 64;  // objects nested inside one another, across prefabs
// Counted across all the prefabs one Build pulls in, not per file, because a few small files that
// use one another can multiply into a great many objects.
constexpr int kMaxObjectsPerBuild = 100000;

// One build: errors and references collected across the files it reads.
struct Build {
    Engine* engine;                    // null only for plain values (no object is built or found)
    Scene* scene;                      // where absolute paths are looked up first
    std::vector<std::string> files;    // stack of files being read, for messages
    std::vector<std::string> errors;
    std::vector<PendingRef> refs;
    std::vector<PendingCheck> checks = {};
    std::vector<std::string> prefabs = {};  // prefabs being built, outermost first (cycle check)
    int depth = 0;                          // objects nested above the one being built
    int objects = 0;                        // objects made so far
    bool tooMany = false;                   // the object limit was reported

    // Records the mistake and lets the caller go on. The file on top of the stack leads the
    // message: setting an int field from the text abc gives "script: value: expected an integer,
    // found a string".
    void fail(const std::string& where, const std::string& what) {
        errors.push_back(fmt::format("{}: {}: {}", files.empty() ? "?" : files.back(), where, what));
    }
};

// An absolute path is looked up in the scene being filled first and through the engine only after
// that, so an object in the loading scene wins over one of the same path elsewhere. An empty path
// or "." means the holder itself, and any other path starts from the holder's children.
Object* resolvePath(Build& b, Object* holder, std::string_view path) {
    if (path.starts_with("/")) {
        if (b.scene)
            if (Object* o = b.scene->find(path)) return o;
        return b.engine ? b.engine->find(path) : nullptr;
    }
    if (path.empty() || path == ".") return holder;
    return holder->findChild(path);
}

// An object field takes the target itself. A component field tries the target's components in
// order and keeps the first that setRef accepts; a type name narrows the search to components of
// exactly that type, for targets where several would fit.
bool bindRef(const FieldType& t, void* address, Object* target, std::string_view typeName) {
    if (t.kind == FieldKind::ObjectRef) return t.setRef(address, target);
    for (const auto& c : target->components()) {
        if (!typeName.empty() && c->typeInfo().name != typeName) continue;
        if (t.setRef(address, c.get())) return true;
    }
    return false;
}

void assign(Build& b, const FieldType& t, void* address, const json& j, Object* holder, const std::string& where);

// Writes the fields the JSON mentions, so a field left out keeps the value it already had. An
// unknown key is reported and skipped, and the remaining keys are still read.
void assignStruct(Build& b, const TypeInfo& info, void* self, const json& j, Object* holder, const std::string& where) {
    if (!j.is_object()) {
        b.fail(where, fmt::format("expected an object of {} fields, found {}", info.name, describe(j)));
        return;
    }
    for (const auto& [key, value] : j.items()) {
        const FieldInfo* f = info.findField(key);
        if (!f) {
            b.fail(where, fmt::format("{} has no field \"{}\"", info.name, key));
            continue;
        }
        assign(b, *f->type, f->address(self), value, holder, where + "." + key);
    }
    // The check only joins the queue here, because references inside the struct are not bound yet.
    // The file name is copied now, since the file stack will have unwound by the time runChecks
    // uses it.
    if (info.check) b.checks.push_back({&info, self, holder, b.files.empty() ? "?" : b.files.back(), where});
}

// Converts one JSON value into the field at `address`, which must really hold the type `t`
// describes, as the casts go unchecked. Arrays and structs recurse, extending `where` so that
// messages point at the exact element. A single value of the wrong type or range is reported and
// the field keeps what it had.
void assign(Build& b, const FieldType& t, void* address, const json& j, Object* holder, const std::string& where) {
    // Returns void, so a case can report the mismatch and leave in one statement.
    auto wrong = [&](const char* expected) { b.fail(where, fmt::format("expected {}, found {}", expected, describe(j))); };
    switch (t.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return wrong("true or false");
            *static_cast<bool*>(address) = j.get<bool>();
            return;
        case FieldKind::Int: {
            // The type is tested before the range to give each mistake its own message: 2.5 is not
            // an integer, while 4294967496 is one that does not fit.
            if (!j.is_number_integer()) return wrong("an integer");
            auto v = int32Of(j);
            if (!v) return b.fail(where, intRangeError(j));
            *static_cast<int*>(address) = *v;
            return;
        }
        case FieldKind::Float: {
            if (!j.is_number()) return wrong("a number");
            auto v = floatOf(j);
            if (!v) return b.fail(where, fmt::format("{} is out of range for a float (at most about 3.4e38)", j.dump()));
            *static_cast<float*>(address) = *v;
            return;
        }
        case FieldKind::String:
            if (!j.is_string()) return wrong("a string");
            *static_cast<std::string*>(address) = j.get<std::string>();
            return;
        case FieldKind::Vec2:
            if (!readVec<2>(j, &(*static_cast<glm::vec2*>(address))[0])) return wrong("[x, y]");
            return;
        case FieldKind::Vec3:
            if (!readVec<3>(j, &(*static_cast<glm::vec3*>(address))[0])) return wrong("[x, y, z]");
            return;
        case FieldKind::Vec4: {
            auto* v = static_cast<glm::vec4*>(address);
            if (j.is_string()) {
                auto c = parseColour(j.get<std::string>());
                if (!c) return wrong("\"#rrggbb\" or \"#rrggbbaa\"");
                *v = *c;
                return;
            }
            // Four numbers are tried before three; readVec refuses any other length, so the two
            // forms cannot be confused. [1, 0.5, 0] fails the first try, passes the second and
            // becomes (1, 0.5, 0, 1), fully opaque.
            if (readVec<4>(j, &(*v)[0])) return;
            glm::vec3 rgb;
            if (readVec<3>(j, &rgb[0])) {
                *v = glm::vec4(rgb, 1.0f);
                return;
            }
            return wrong("[r, g, b, a] or \"#rrggbb\"");
        }
        case FieldKind::Quat: {
            // Files hold Euler angles in degrees, which are easier to write by hand than the
            // quaternion the field stores.
            glm::vec3 e;
            if (!readVec<3>(j, &e[0])) return wrong("euler angles in degrees [x, y, z]");
            *static_cast<glm::quat*>(address) = Transform::fromEuler(e);
            return;
        }
        case FieldKind::Enum: {
            const auto& members = enumerators(t.target);
            if (j.is_number_integer()) {
                auto v = int32Of(j);
                if (!v) return b.fail(where, intRangeError(j));
                // A number must belong to one of the named enumerators. If the enum has no names
                // registered there is nothing to compare with, and any 32-bit integer is taken.
                const bool member = members.empty() || std::any_of(members.begin(), members.end(),
                                                                    [&](const auto& m) { return m.second == *v; });
                if (!member) return b.fail(where, fmt::format("{} is not a {} number", *v, enumTypeName(t.target)));
                t.setEnum(address, *v);
                return;
            }
            if (j.is_string()) {
                for (const auto& [name, value] : members)
                    if (name == j.get<std::string>()) {
                        t.setEnum(address, value);
                        return;
                    }
                // Lists the accepted names in the message, such as "one of: Left, Centre, Right",
                // so the author can correct the file without opening the code.
                std::string names;
                for (const auto& [name, value] : members) names += (names.empty() ? "" : ", ") + name;
                b.fail(where, fmt::format("\"{}\" is not a {} (one of: {})", j.get<std::string>(), enumTypeName(t.target), names));
                return;
            }
            return wrong("an enumerator name or number");
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            if (j.is_null()) {
                t.setRef(address, nullptr);
                return;
            }
            if (!j.is_string()) return wrong("a path such as \"/Canvas/Panel\" or \"Child\"");
            // The path is kept as text because the object it names may stand later in the same
            // file. A null needs no lookup and was already set above.
            b.refs.push_back({holder, &t, address, j.get<std::string>(), where});
            return;
        case FieldKind::Array: {
            if (!j.is_array()) return wrong("an array");
            // The array gets its final length before any element is read. Growing it along the way
            // could move elements whose addresses already sit in the pending references and
            // checks.
            t.resize(address, j.size());
            for (size_t i = 0; i < j.size(); ++i)
                assign(b, *t.element, t.at(address, i), j[i], holder, fmt::format("{}[{}]", where, i));
            return;
        }
        case FieldKind::Struct:
            assignStruct(b, *t.structInfo(), address, j, holder, where);
            return;
        case FieldKind::Asset: {
            if (j.is_null()) {
                t.setName(address, "");
                return;
            }
            if (!j.is_string()) return wrong("an asset name");
            std::string name = j.get<std::string>();
            // The catalogue is asked at load time, so a misspelt asset is reported with the file
            // and field that name it. The old name stays in the field.
            if (!AssetCatalog::global().exists(t.assetKind, name)) {
                b.fail(where, fmt::format("no {} asset named \"{}\"", t.assetKind, name));
                return;
            }
            t.setName(address, std::move(name));
            return;
        }
    }
}

// Each message is built from the file stored with the check, not through fail, which would name
// whichever file is on top of the stack now. The queue is emptied so that no check runs twice.
void runChecks(Build& b) {
    for (const auto& c : b.checks)
        if (auto problem = c.info->check(c.value, c.holder))
            b.errors.push_back(fmt::format("{}: {}: {}", c.file, c.where, *problem));
    b.checks.clear();
}

// Call it once all objects of the Build exist. A reference that cannot be bound is reported and
// the others are still tried.
void resolveRefs(Build& b) {
    for (const auto& r : b.refs) {
        std::string_view path = r.path;
        std::string_view typeName;
        // Splits off an optional component type at the first '#': "/Canvas/Panel#Light" looks for
        // the object "/Canvas/Panel" and then for its Light. Without a '#', typeName stays empty
        // and bindRef takes the first component that fits.
        if (auto hash = path.find('#'); hash != std::string_view::npos) {
            typeName = path.substr(hash + 1);
            path = path.substr(0, hash);
        }
        Object* target = resolvePath(b, r.holder, path);
        if (!target) {
            b.fail(r.where, fmt::format("\"{}\" names no object", r.path));
            continue;
        }
        if (!bindRef(*r.type, r.address, target, typeName)) {
            b.fail(r.where, fmt::format("{} has no component of the type this field needs", target->path()));
        }
    }
    b.refs.clear();
    // Records and components that check themselves (button bindings name
    // operations) run now that every reference they may name is set.
    runChecks(b);
}

}  // namespace

// The prefab cache lives as long as the loader, so each prefab file is parsed once and later
// changes on disk go unnoticed by this loader.
struct SceneLoader::Impl {
    std::map<std::string, json, std::less<>> prefabs;  // parsed prefab files by name

    // Returns the parsed prefab, reading the file on first use, or null with the reason in
    // b.errors. The pointer stays good while nested prefabs are added, because std::map never
    // moves its nodes; build relies on this as it walks one prefab and loads others. Failures are
    // not cached, so a later call tries the file again.
    const json* prefab(Build& b, const std::string& assetDir, std::string_view name) {
        if (auto it = prefabs.find(name); it != prefabs.end()) return &it->second;
        if (!safeAssetName(name)) {
            b.fail("prefab", fmt::format("\"{}\" is not a valid prefab name", name));
            return nullptr;
        }
        std::string shown = fmt::format("prefabs/{}.json", name);
        auto parsed = parseFile(assetDir + "/" + shown, shown);
        if (auto* err = std::get_if<std::string>(&parsed)) {
            // parseFile has already put the file name in front, so this skips fail, which would
            // add a second one.
            b.errors.push_back(*err);
            return nullptr;
        }
        return &prefabs.emplace(std::string(name), std::move(std::get<json>(parsed))).first->second;
    }

    Object* build(Build& b, const std::string& assetDir, const json& j, Scene& scene, Object* parent);
    void applyBody(Build& b, const std::string& assetDir, const json& j, Scene& scene, Object& o, bool isPrefabUse);
};

// Builds one object and everything below it, returning null with an error recorded when it cannot.
// A plain object is created and filled by applyBody. A prefab use first builds the prefab's root
// in its place, then applies the use's own keys to that copy, so the use has the last word.
Object* SceneLoader::Impl::build(Build& b, const std::string& assetDir, const json& j, Scene& scene, Object* parent) {
    // Only messages need it, and the path is a walk to the root with a string per level.
    auto where = [parent] { return parent ? parent->path() + "/…" : std::string("root"); };
    if (!j.is_object()) {
        b.fail(where(), fmt::format("an object must be a JSON object, found {}", describe(j)));
        return nullptr;
    }
    // Each level below runs one recursion; data decides how many there are.
    if (b.depth >= kMaxObjectDepth) {
        b.fail(where(), fmt::format("objects are nested more than {} deep", kMaxObjectDepth));
        return nullptr;
    }
    if (auto p = j.find("prefab"); p != j.end()) {
        if (!p->is_string()) {
            b.fail(where(), "\"prefab\" must be a prefab name");
            return nullptr;
        }
        const std::string name = p->get<std::string>();
        // Only prefabs still being built count, so using one twice side by side is fine. If a
        // holds b and b holds a, the list is a, b when a comes up again, and the message shows "a
        // -> b -> a".
        if (std::find(b.prefabs.begin(), b.prefabs.end(), name) != b.prefabs.end()) {
            std::string chain;
            for (const std::string& n : b.prefabs) chain += n + " -> ";
            b.fail(where(), fmt::format("prefab \"{}\" contains itself ({}{})", name, chain, name));
            return nullptr;
        }
        const json* pj = prefab(b, assetDir, name);
        if (!pj) return nullptr;
        // While the prefab's own text is read, errors must name its file. Both stacks are popped
        // before the use's keys are applied, because those belong to the outer file.
        b.files.push_back(fmt::format("prefabs/{}.json", name));
        b.prefabs.push_back(name);
        // The copy takes the place of the use, so depth is not raised here. A chain of files that
        // are nothing but prefab uses still ends, as no prefab may appear in it twice.
        Object* o = build(b, assetDir, *pj, scene, parent);
        b.prefabs.pop_back();
        b.files.pop_back();
        if (o) {
            ++b.depth;  // the use's own children sit one level below the copy
            applyBody(b, assetDir, j, scene, *o, true);
            --b.depth;
        }
        return o;
    }
    // Counted before creation, so exactly kMaxObjectsPerBuild objects can be made and the next one
    // is refused. Later attempts end here too, but tooMany keeps them from repeating the message
    // thousands of times.
    if (++b.objects > kMaxObjectsPerBuild) {
        if (!b.tooMany) b.fail(where(), fmt::format("more than {} objects in one load", kMaxObjectsPerBuild));
        b.tooMany = true;
        return nullptr;
    }
    std::string name = "Object";
    if (auto n = j.find("name"); n != j.end()) {
        // A bad name does not stop the build: the object is made as "Object" so that mistakes
        // further inside are reported in the same load.
        if (!n->is_string()) b.fail(where(), "\"name\" must be a string");
        else name = n->get<std::string>();
    }
    Object& o = b.engine->createObjectIn(scene, name, parent);
    // Raised only around the body, so the children are built one level deeper. Roots are at depth
    // 0, which allows levels 0 to 63 and refuses an object at 64.
    ++b.depth;
    applyBody(b, assetDir, j, scene, o, false);
    --b.depth;
    return &o;
}

// Applies an object's keys in a fixed order: its own properties, components, children, then "set".
// "set" comes last because it may address components and children that the earlier steps create.
// For a prefab use the same steps run on the finished copy, adding components and children to
// those it has.
void SceneLoader::Impl::applyBody(Build& b, const std::string& assetDir, const json& j, Scene& scene, Object& o,
                                  bool isPrefabUse) {
    static const char* kKeys[] = {"name", "tag", "active", "position", "rotation", "scale",
                                  "components", "children", "prefab", "set"};
    for (const auto& [key, value] : j.items()) {
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
            b.fail(o.path(), fmt::format("unknown key \"{}\" (an object has: name, tag, active, position, rotation, "
                                         "scale, components, children, prefab, set)",
                                         key));
    }
    // Taken before the rename below, so messages about a prefab use show the name the copy was
    // built with.
    const std::string where = o.path();
    // A plain object already got its name in build; only a prefab's copy still carries another one
    // that the use may replace.
    if (isPrefabUse)
        if (auto n = j.find("name"); n != j.end() && n->is_string()) o.setName(n->get<std::string>());
    if (auto t = j.find("tag"); t != j.end()) {
        if (t->is_string()) o.setTag(t->get<std::string>());
        else b.fail(where, "\"tag\" must be a string");
    }
    if (auto a = j.find("active"); a != j.end()) {
        if (a->is_boolean()) o.setActive(a->get<bool>());
        else b.fail(where, "\"active\" must be true or false");
    }
    if (auto p = j.find("position"); p != j.end()) {
        glm::vec3 v;
        if (readVec<3>(*p, &v[0])) o.transform().setLocalPosition(v);
        else b.fail(where + ".position", "expected [x, y, z]");
    }
    if (auto r = j.find("rotation"); r != j.end()) {
        glm::vec3 v;
        if (readVec<3>(*r, &v[0])) o.transform().setLocalEulerAngles(v);
        else b.fail(where + ".rotation", "expected euler angles in degrees [x, y, z]");
    }
    if (auto s = j.find("scale"); s != j.end()) {
        glm::vec3 v;
        // A single number scales all three axes alike: 2 becomes (2, 2, 2).
        if (auto k = floatOf(*s)) o.transform().setLocalScale(glm::vec3(*k));
        else if (readVec<3>(*s, &v[0])) o.transform().setLocalScale(v);
        else b.fail(where + ".scale", "expected a number or [x, y, z]");
    }
    if (auto cs = j.find("components"); cs != j.end()) {
        if (!cs->is_array()) b.fail(where, "\"components\" must be an array");
        else
            for (const auto& cj : *cs) {
                // end() stands both for an entry that is not an object and for one without a
                // "type", so the single test below covers the two.
                auto type = cj.is_object() ? cj.find("type") : cj.end();
                if (type == cj.end() || !type->is_string()) {
                    b.fail(where, "each component needs a \"type\"");
                    continue;
                }
                const std::string typeName = type->get<std::string>();
                const TypeInfo* info = TypeRegistry::global().find(typeName);
                // The registry also knows types that are not components, such as data assets, and
                // those cannot be attached to an object.
                if (!info || !info->isComponent) {
                    b.fail(where, fmt::format("unknown component type \"{}\"", typeName));
                    continue;
                }
                Component* c = o.addComponent(*info);
                if (!c) {
                    b.fail(where, fmt::format("component type \"{}\" cannot be created", typeName));
                    continue;
                }
                const std::string cwhere = where + ":" + typeName;
                // Fields sit beside "type" and "enabled" in the same JSON object, so these two
                // keys are taken out before the field lookup. Fields not mentioned keep the
                // component's defaults.
                for (const auto& [key, value] : cj.items()) {
                    if (key == "type") continue;
                    if (key == "enabled") {
                        if (value.is_boolean()) c->setEnabled(value.get<bool>());
                        else b.fail(cwhere + ".enabled", "expected true or false");
                        continue;
                    }
                    const FieldInfo* f = info->findField(key);
                    if (!f) {
                        b.fail(cwhere, fmt::format("{} has no field \"{}\"", typeName, key));
                        continue;
                    }
                    // Field addresses are worked out from info->self(c), not from the Component
                    // pointer itself. The owning object goes along as holder, so relative
                    // reference paths start from it.
                    assign(b, *f->type, f->address(info->self(c)), value, &o, cwhere + "." + key);
                }
                // Run once the whole file, its "set" overrides included, is read.
                if (info->check) b.checks.push_back({info, info->self(c), &o, b.files.empty() ? "?" : b.files.back(), cwhere});
            }
    }
    if (auto ch = j.find("children"); ch != j.end()) {
        if (!ch->is_array()) b.fail(where, "\"children\" must be an array");
        else
            for (const auto& cj : *ch) build(b, assetDir, cj, scene, &o);
    }
    if (auto set = j.find("set"); set != j.end()) {
        // Overrides inside a prefab instance: { "Child/Path:Component.field": value }.
        if (!set->is_object()) {
            b.fail(where, "\"set\" must be an object of \"path:Component.field\": value");
            return;
        }
        for (const auto& [key, value] : set->items()) {
            // The last colon ends the path and the first dot after it ends the component name, so
            // object names may themselves contain dots or colons. "Arm/Mk.2:Light.colour" splits
            // into "Arm/Mk.2", "Light" and "colour".
            size_t colon = key.rfind(':');
            size_t dot = key.find('.', colon == std::string::npos ? 0 : colon);
            if (colon == std::string::npos || dot == std::string::npos) {
                b.fail(where, fmt::format("\"set\" key \"{}\" must read \"path:Component.field\"", key));
                continue;
            }
            std::string path = key.substr(0, colon), comp = key.substr(colon + 1, dot - colon - 1),
                        field = key.substr(dot + 1);
            Object* target = path.empty() || path == "." ? &o : o.findChild(path);
            if (!target) {
                b.fail(where, fmt::format("\"set\": \"{}\" names no object inside the instance", path));
                continue;
            }
            Component* c = nullptr;
            // The loop does not stop at a match, so with several components of the same type the
            // last one receives the value.
            for (const auto& cp : target->components())
                if (cp->typeInfo().name == comp) c = cp.get();
            if (!c) {
                b.fail(where, fmt::format("\"set\": {} has no {}", target->path(), comp));
                continue;
            }
            const FieldInfo* f = c->typeInfo().findField(field);
            if (!f) {
                b.fail(where, fmt::format("\"set\": {} has no field \"{}\"", comp, field));
                continue;
            }
            // The holder is the object being overridden, not the prefab's root, so a relative
            // reference path in the value starts from that object.
            assign(b, *f->type, f->address(c->typeInfo().self(c)), value, target, where + " set " + key);
        }
    }
}

SceneLoader::SceneLoader(Engine& engine, std::string assetDir)
    : impl_(std::make_unique<Impl>()), engine_(engine), assetDir_(std::move(assetDir)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
SceneLoader::~SceneLoader() = default;

// Fills `scene` from a file and returns nothing on success, or every recorded error joined by
// newlines. A file that cannot be parsed or has no "objects" array is refused before any object is
// made. Errors found later do not undo the objects already built; they stay in the scene.
std::optional<std::string> SceneLoader::loadScene(std::string_view file, Scene& scene) {
    if (!safeAssetName(file)) return fmt::format("\"{}\" is not a valid scene file name", file);
    std::string shown(file);
    auto parsed = parseFile(assetDir_ + "/" + shown, shown);
    if (auto* err = std::get_if<std::string>(&parsed)) return *err;
    const json& root = std::get<json>(parsed);
    Build b{&engine_, &scene, {shown}, {}, {}};
    auto objects = root.is_object() ? root.find("objects") : root.end();
    if (objects == root.end() || !objects->is_array()) return shown + ": a scene file needs an \"objects\" array";
    for (const auto& [key, value] : root.items())
        if (key != "objects" && key != "name") b.fail("scene", fmt::format("unknown key \"{}\"", key));
    for (const auto& oj : *objects) impl_->build(b, assetDir_, oj, scene, nullptr);
    // Runs once after the last root, so an object may refer to one that stands later in the file.
    resolveRefs(b);
    if (b.errors.empty()) return std::nullopt;
    std::string all;
    for (const auto& e : b.errors) all += (all.empty() ? "" : "\n") + e;
    return all;
}

// Reads the numbered scene list from build.json, keeping the file's order. It stops at the first
// problem, and `out` is replaced only when the whole list is good.
std::optional<std::string> SceneLoader::loadBuildList(std::vector<SceneEntry>& out) const {
    auto parsed = parseFile(assetDir_ + "/build.json", "build.json");
    if (auto* err = std::get_if<std::string>(&parsed)) return *err;
    const json& root = std::get<json>(parsed);
    auto scenes = root.is_object() ? root.find("scenes") : root.end();
    if (scenes == root.end() || !scenes->is_array()) return "build.json: needs a \"scenes\" array";
    std::vector<SceneEntry> list;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const json& e = (*scenes)[i];
        const std::string where = fmt::format("build.json: scenes[{}]", i);
        // Each contains test must come before the matching lookup: on a const JSON object,
        // operator[] with a missing key is undefined behaviour.
        if (!e.is_object() || !e.contains("index") || !e["index"].is_number_integer() || !e.contains("file") ||
            !e["file"].is_string())
            return where + ": each scene needs an integer \"index\" and a \"file\"";
        auto index = int32Of(e["index"]);
        if (!index) return fmt::format("{}.index: {}", where, intRangeError(e["index"]));
        if (e.contains("name") && !e["name"].is_string()) return where + ".name: expected a string";
        SceneEntry entry{*index, e.value("name", std::string()), e["file"].get<std::string>()};
        if (!safeAssetName(entry.file)) return fmt::format("{}: \"{}\" is not a valid scene file name", where, entry.file);
        // Scene numbers must be unique, so each entry is compared with those before it. Two
        // entries with index 3 are refused at the second one, and the message gives its position.
        for (const SceneEntry& other : list)
            if (other.index == entry.index) return fmt::format("{}: scene number {} appears twice", where, entry.index);
        list.push_back(std::move(entry));
    }
    out = std::move(list);
    return std::nullopt;
}

// Builds a copy of a prefab under `parent`, in the parent's scene or in the active scene when
// there is none. It is all or nothing: any error is logged, the partial copy is thrown away and
// null comes back.
Object* SceneLoader::instantiate(std::string_view prefabName, Object* parent) {
    Scene& scene = parent && parent->scene() ? *parent->scene() : engine_.activeScene();
    Build b{&engine_, &scene, {fmt::format("prefabs/{}.json", prefabName)}, {}, {}};
    b.prefabs.emplace_back(prefabName);  // so a prefab holding itself is refused at its first use
    const json* pj = impl_->prefab(b, assetDir_, prefabName);
    if (!pj) {
        for (const auto& e : b.errors) logError("{}", e);
        return nullptr;
    }
    // Build under a dark holder so nothing wakes before every field and reference is set.
    Object& holder = engine_.createObjectIn(scene, "(instantiating)", parent);
    holder.setActive(false);
    Object* o = impl_->build(b, assetDir_, *pj, scene, &holder);
    resolveRefs(b);
    if (!o || !b.errors.empty()) {
        for (const auto& e : b.errors) logError("{}", e);
        // Everything built so far hangs under the holder, so destroying it discards the whole
        // partial copy.
        engine_.destroy(holder);
        return nullptr;
    }
    // The copy has to leave the holder before the holder is destroyed, or it would go with it.
    // Leaving the inactive holder is also what lets it wake, by now with its references bound and
    // checks passed.
    o->setParent(parent, false);
    engine_.destroy(holder);
    return o;
}

// Loads data/<name>.json into a new asset of the type it names, owned by the caller. On failure it
// returns null, logs the message and also stores it in `error` if one is given.
std::unique_ptr<DataAsset> SceneLoader::loadData(std::string_view name, std::string* error) {
    auto fail = [&](std::string e) -> std::unique_ptr<DataAsset> {
        if (error) *error = e;
        logError("{}", e);
        return nullptr;
    };
    if (!safeAssetName(name)) return fail(fmt::format("\"{}\" is not a valid data asset name", name));
    std::string shown = fmt::format("data/{}.json", name);
    auto parsed = parseFile(assetDir_ + "/" + shown, shown);
    if (auto* err = std::get_if<std::string>(&parsed)) return fail(*err);
    const json& j = std::get<json>(parsed);
    auto type = j.is_object() ? j.find("type") : j.end();
    if (type == j.end() || !type->is_string()) return fail(shown + ": a data asset needs a \"type\"");
    const TypeInfo* info = TypeRegistry::global().find(type->get<std::string>());
    if (!info || !info->createData) return fail(fmt::format("{}: unknown data type \"{}\"", shown, type->get<std::string>()));
    // Owned from the start, so the error returns below free it.
    std::unique_ptr<DataAsset> asset(info->createData());
    Build b{&engine_, nullptr, {shown}, {}, {}};
    // "fields" may be left out, which gives an asset with its default values.
    if (auto f = j.find("fields"); f != j.end()) assignStruct(b, *info, asset.get(), *f, nullptr, info->name);
    // A data asset belongs to no scene, so there is no holder to resolve a path from. Only null
    // passes, since assign sets it without queuing anything. For the same reason runChecks is
    // called directly below instead of through resolveRefs.
    if (!b.refs.empty()) b.fail(info->name, "data assets cannot refer to scene objects");
    runChecks(b);
    if (!b.errors.empty()) {
        std::string all;
        for (const auto& e : b.errors) all += (all.empty() ? "" : "\n") + e;
        return fail(all);
    }
    return asset;
}

namespace {
// The counterpart of assign: gives a field's value in the JSON forms that assign reads, recursing
// through arrays and structs.
json toJson(const FieldType& t, const void* p) {
    switch (t.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(p);
        case FieldKind::Int: return *static_cast<const int*>(p);
        case FieldKind::Float: return *static_cast<const float*>(p);
        case FieldKind::String: return *static_cast<const std::string*>(p);
        case FieldKind::Vec2: { auto v = *static_cast<const glm::vec2*>(p); return json::array({v.x, v.y}); }
        case FieldKind::Vec3: { auto v = *static_cast<const glm::vec3*>(p); return json::array({v.x, v.y, v.z}); }
        case FieldKind::Vec4: { auto v = *static_cast<const glm::vec4*>(p); return json::array({v.x, v.y, v.z, v.w}); }
        case FieldKind::Quat: {
            auto e = Transform::toEuler(*static_cast<const glm::quat*>(p));
            return json::array({e.x, e.y, e.z});
        }
        case FieldKind::Enum: {
            // Falls back to the bare number when no enumerator has this value. If two names share
            // a value, the first one listed is shown.
            int v = t.getEnum(p);
            for (const auto& [name, value] : enumerators(t.target))
                if (value == v) return name;
            return v;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            Tracked* target = t.getRef(p);
            if (!target) return nullptr;
            if (auto* o = dynamic_cast<Object*>(target)) return o->path();
            // Adds the component's type after '#', the form resolveRefs splits again, so the text
            // tells which component of the object is meant.
            if (auto* c = dynamic_cast<Component*>(target)) return c->object().path() + "#" + c->typeInfo().name;
            return "?";
        }
        case FieldKind::Array: {
            json a = json::array();
            // The element accessor takes a mutable pointer, so const is cast away; the elements
            // are only read.
            void* arr = const_cast<void*>(p);
            for (size_t i = 0; i < t.size(p); ++i) a.push_back(toJson(*t.element, t.at(arr, i)));
            return a;
        }
        case FieldKind::Struct: {
            json o = json::object();
            const TypeInfo* info = t.structInfo();
            for (const auto& f : info->fields) o[f.name] = toJson(*f.type, f.address(const_cast<void*>(p)));
            return o;
        }
        case FieldKind::Asset: return t.getName(p);
    }
    return nullptr;
}

std::string floatText(double f) {
    // Six significant digits hide the noise of widening a float to a double: 0.1f is stored as
    // 0.10000000149 and prints as 0.1. Large values turn to exponents, so 1234567 prints as
    // 1.23457e+06.
    std::string s = fmt::format("{:.6g}", f);
    return s;
}

// Formats JSON on one line for people to read. A string on its own comes out bare, but strings
// inside arrays and objects keep their quotes, so ["a", 1] stays unambiguous.
std::string dumpCompact(const json& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_number_float()) return floatText(j.get<double>());
    if (j.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < j.size(); ++i) {
            if (i) s += ", ";
            s += j[i].is_string() ? j[i].dump() : dumpCompact(j[i]);
        }
        return s + "]";
    }
    if (j.is_object()) {
        std::string s = "{";
        bool first = true;
        for (const auto& [k, v] : j.items()) {
            if (!first) s += ", ";
            first = false;
            // Keys go through dump to be quoted and escaped like any other JSON string.
            s += json(k).dump() + ": " + (v.is_string() ? v.dump() : dumpCompact(v));
        }
        return s + "}";
    }
    return j.dump();
}
}  // namespace

std::string SceneLoader::fieldText(const FieldType& type, const void* field) { return dumpCompact(toJson(type, field)); }

// Sets one field from typed text and returns the first error, or nothing on success. `context` is
// the object that relative reference paths start from, and absolute ones are looked up in the
// active scene first.
std::optional<std::string> SceneLoader::setFieldFromText(const FieldType& type, void* field, std::string_view text,
                                                         Object* context) {
    json j;
    // Text is tried as JSON first, so 12 is a number and [1, 2] an array, while Cow is not JSON
    // and becomes a string. The out_of_range handler has to come first because that type derives
    // from json::exception.
    try {
        j = json::parse(text);
    } catch (const json::out_of_range&) {
        // A number beyond a double (1e400): text for a string field, refused for any other.
        if (type.kind != FieldKind::String) return fmt::format("value: {} is out of range", text);
        j = std::string(text);
    } catch (const json::exception&) {
        j = std::string(text);  // bare words are strings
    }
    // References are looked up through the running engine, so without one even a plain value is
    // refused; setPlainField does without it.
    Engine* engine = Engine::current();
    if (!engine) return "no engine is running";
    Build b{engine, &engine->activeScene(), {"script"}, {}, {}};
    assign(b, type, field, j, context, "value");
    resolveRefs(b);
    if (b.errors.empty()) return std::nullopt;
    return b.errors.front();
}

// Sets a field with no engine or scene at hand. The text must be strict JSON, so a string needs
// its quotes here, unlike in setFieldFromText.
std::optional<std::string> SceneLoader::setPlainField(const FieldType& type, void* field, std::string_view json) {
    // The parameter named json hides the alias of the same name, hence the full type name. With
    // exceptions off, a parse failure comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return fmt::format("value: {} is not JSON", json);
    Build b{nullptr, nullptr, {"data"}, {}, {}};
    assign(b, type, field, j, nullptr, "value");
    // A queued reference means the text held a path, and there are no objects to look it up in.
    // Null is accepted, because assign clears the field without queuing.
    if (!b.refs.empty()) return "value: a reference needs the objects it names";
    if (b.errors.empty()) return std::nullopt;
    return b.errors.front();
}

}  // namespace furrow
