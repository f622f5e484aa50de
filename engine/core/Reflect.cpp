/*
 * Answers lookups by name on type descriptions and holds two process-wide tables, one for enum
 * member names and one for registered types. Both tables are filled by declarations and read
 * later, and a missing entry gives null or a static default. The registry keeps pointers to
 * descriptions, not copies. Type names are shortened here from the mangled form, and those short
 * names are the keys for lookup by name.
 */
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "engine/core/Reflect.h"
#include "engine/core/TypeRegistry.h"

namespace furrow {

const FieldInfo* TypeInfo::findField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

bool TypeInfo::hasOp(std::string_view n) const {
    return std::any_of(ops.begin(), ops.end(), [&](const OpInfo& o) { return o.name == n; });
}

const OpInfo* TypeInfo::findOp(std::string_view n, ValueKind arg) const {
    // Exact argument kind first; then one the value converts to; an operation
    // without argument accepts a call that passes one (a button that always sends its value).
    const OpInfo* convertible = nullptr;
    const OpInfo* noArg = nullptr;
    for (const auto& o : ops) {
        if (o.name != n) continue;
        if (o.arg == arg) return &o;
        // Any other argument kind counts as convertible, without a test of the actual value; the
        // first one declared wins.
        if (o.arg == ValueKind::None) noArg = &o;
        else if (arg != ValueKind::None && !convertible) convertible = &o;
    }
    // A matching operation without argument has already returned from the loop, so one that needs
    // a value is never chosen for a call without one.
    if (arg == ValueKind::None) return noArg;
    return convertible ? convertible : noArg;
}

// A type counts as its own kind. Comparing addresses works because typeInfoOf keeps one
// description per type.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

namespace {
struct EnumDesc {
    std::string name;
    std::vector<std::pair<std::string, int>> members;
};
// The local static is built on first use, so enums can be declared from static initialisers in
// other files.
std::map<std::type_index, EnumDesc>& enums() {
    static std::map<std::type_index, EnumDesc> m;
    return m;
}
}  // namespace

void declareEnum(std::type_index t, std::string name, std::vector<std::pair<std::string, int>> members) {
    // Declaring the same enum again replaces its name and members.
    enums()[t] = EnumDesc{std::move(name), std::move(members)};
}

const std::string& enumTypeName(std::type_index t) {
    static const std::string unknown = "enum";
    auto it = enums().find(t);
    return it == enums().end() ? unknown : it->second.name;
}

const std::vector<std::pair<std::string, int>>& enumerators(std::type_index t) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<std::pair<std::string, int>> none;
    auto it = enums().find(t);
    return it == enums().end() ? none : it->second.members;
}

std::string detail::shortTypeName(const char* mangled) {
    int status = 0;
    // The demangler allocates with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && d ? d.get() : mangled;
    // Erases the 23 characters of the marker before the split below, which would otherwise break
    // it at its space.
    for (size_t at; (at = full.find("(anonymous namespace)::")) != std::string::npos;) full.erase(at, 23);
    // Drop namespace qualifiers everywhere, also inside template arguments.
    std::string out;
    size_t start = 0;
    // Runs one past the end to flush the last token: "furrow::Singleton<furrow::SoundManager>"
    // becomes "Singleton<SoundManager>".
    for (size_t i = 0; i <= full.size(); ++i) {
        bool boundary = i == full.size() || full[i] == '<' || full[i] == '>' || full[i] == ',' || full[i] == ' ';
        if (!boundary) continue;
        std::string_view token(full.data() + start, i - start);
        size_t colons = token.rfind("::");
        if (colons != std::string_view::npos) token.remove_prefix(colons + 2);
        out += token;
        if (i < full.size()) out += full[i];
        start = i + 1;
    }
    return out;
}

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry r;
    return r;
}

void TypeRegistry::insert(const TypeInfo& info) {
    // The description must outlive the registry. Two types with the same short name share this key
    // and the later one takes it, while lookup by type still finds both.
    byName_[info.name] = &info;
    byType_[info.type] = &info;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [n, t] : byName_) out.push_back(t);
    // Sorting makes the result independent of the map's own order.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

}  // namespace furrow
