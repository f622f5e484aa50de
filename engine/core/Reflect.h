#pragma once
// Runtime descriptions of component and record types: their fields (readable
// and settable by name, for scene data and inspection) and their public
// operations (callable by name with no argument or one bool/int/float/string,
// for UI bindings, delayed calls and the scenario driver).
//
// A type describes itself in one static function:
//
//   static void reflect(Reflector<LevelMeta>& r) {
//       r.field("truckPos", &LevelMeta::truckPos)
//        .field("levelTasks", &LevelMeta::levelTasks)
//        .op("UpdateLevelCheckpoint", &LevelMeta::UpdateLevelCheckpoint);
//   }
#include <functional>
#include <optional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace furrow {

class Object;
class Component;
class DataAsset;
struct TypeInfo;

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, Enum, ObjectRef, ComponentRef, Array, Struct, Asset };

// How one C++ field type is read and written without knowing it statically.
struct FieldType {
    FieldKind kind;
    std::string name;
    // Enum: names of the members; values are read and written as int.
    std::vector<std::pair<std::string, int>> enumerators;
    int (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int) = nullptr;
    // ObjectRef / ComponentRef.
    std::type_index target = typeid(void);
    Tracked* (*getRef)(const void*) = nullptr;
    bool (*setRef)(void*, Tracked*) = nullptr;  // false when the target has the wrong type
    // Array.
    const FieldType* element = nullptr;
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;
    // Struct.
    const TypeInfo* (*structInfo)() = nullptr;
    // Asset: a named asset of some kind (clip, texture, mesh) held by name.
    std::string assetKind;
    const std::string& (*getName)(const void*) = nullptr;
    void (*setName)(void*, std::string) = nullptr;
};

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::function<void*(void*)> address;  // from the owner (as its own most-derived type) to the field
};

struct OpInfo {
    std::string name;
    ValueKind arg = ValueKind::None;
    std::function<void(void*, const Value&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    // Components only.
    bool isComponent = false;
    std::function<Component*()> create;             // null for abstract types
    void* (*self)(Component*) = nullptr;            // a component as its own type
    bool (*isInstance)(const Component*) = nullptr; // the component is this type or derived from it
    bool hasUpdate = false, hasLateUpdate = false, hasFixedUpdate = false, hasTriggers = false;
    // Data assets only.
    std::function<DataAsset*()> createData;
    // A check of a loaded value (a record, a component of a scene file or a
    // data asset), run by the scene loader once every reference and override
    // of the file is set. Returns what is wrong, or nothing; the load then
    // fails naming the file, the object and the component. `holder` is the
    // object whose component holds the value (null for a data asset).
    std::function<std::optional<std::string>(const void* value, const Object* holder)> check;

    const FieldInfo* findField(std::string_view n) const;
    // The operation of that name whose argument fits `arg` best; null when none.
    const OpInfo* findOp(std::string_view n, ValueKind arg) const;
    bool hasOp(std::string_view n) const;
    bool isA(const TypeInfo& other) const;
};

template <class T>
struct Asset;  // defined in Assets.h: a named asset held by name
template <class T>
class Reflector;

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Elem = T; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsAsset : std::false_type {};
template <class T> struct IsAsset<Asset<T>> : std::true_type { using Target = T; };
// A type describes itself when it declares its own `static void reflect(Reflector<T>&)`.
template <class T> concept Reflectable = requires { static_cast<void (*)(Reflector<T>&)>(&T::reflect); };
}  // namespace detail

template <class T> const TypeInfo& typeInfoOf();
template <class T> const FieldType* fieldTypeOf();

const std::string& enumTypeName(std::type_index t);
const std::vector<std::pair<std::string, int>>& enumerators(std::type_index t);
void declareEnum(std::type_index t, std::string name, std::vector<std::pair<std::string, int>> members);

// Gives an enum its member names for scene data (which may write either the
// name or the number) and printing: declareEnum<ToolType>("ToolType", {{"Tractor", 0}, ...}).
template <class E>
void declareEnum(std::string name, std::vector<std::pair<std::string, int>> members) {
    declareEnum(typeid(E), std::move(name), std::move(members));
}

template <class T>
const FieldType* fieldTypeOf() {
    static const FieldType desc = [] {
        FieldType d{};
        if constexpr (std::is_same_v<T, bool>) { d.kind = FieldKind::Bool; d.name = "bool"; }
        else if constexpr (std::is_same_v<T, int>) { d.kind = FieldKind::Int; d.name = "int"; }
        else if constexpr (std::is_same_v<T, float>) { d.kind = FieldKind::Float; d.name = "float"; }
        else if constexpr (std::is_same_v<T, std::string>) { d.kind = FieldKind::String; d.name = "string"; }
        else if constexpr (std::is_same_v<T, glm::vec2>) { d.kind = FieldKind::Vec2; d.name = "vec2"; }
        else if constexpr (std::is_same_v<T, glm::vec3>) { d.kind = FieldKind::Vec3; d.name = "vec3"; }
        else if constexpr (std::is_same_v<T, glm::vec4>) { d.kind = FieldKind::Vec4; d.name = "vec4"; }
        else if constexpr (std::is_same_v<T, glm::quat>) { d.kind = FieldKind::Quat; d.name = "rotation"; }
        else if constexpr (std::is_enum_v<T>) {
            d.kind = FieldKind::Enum;
            d.target = typeid(T);
            d.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
            d.setEnum = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
        } else if constexpr (detail::IsRef<T>::value) {
            using Target = typename detail::IsRef<T>::Target;
            d.kind = std::is_same_v<Target, Object> ? FieldKind::ObjectRef : FieldKind::ComponentRef;
            d.target = typeid(Target);
            d.getRef = [](const void* p) -> Tracked* { return static_cast<const T*>(p)->get(); };
            d.setRef = [](void* p, Tracked* t) {
                if (!t) { *static_cast<T*>(p) = T(); return true; }
                auto* typed = dynamic_cast<Target*>(t);
                if (!typed) return false;
                *static_cast<T*>(p) = T(typed);
                return true;
            };
        } else if constexpr (detail::IsVector<T>::value) {
            using Elem = typename detail::IsVector<T>::Elem;
            d.kind = FieldKind::Array;
            d.element = fieldTypeOf<Elem>();
            d.name = "array of " + d.element->name;
            d.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
            d.resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
            d.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        } else if constexpr (detail::IsAsset<T>::value) {
            d.kind = FieldKind::Asset;
            d.assetKind = T::kind();
            d.name = d.assetKind;
            d.getName = [](const void* p) -> const std::string& { return static_cast<const T*>(p)->name; };
            d.setName = [](void* p, std::string n) { static_cast<T*>(p)->name = std::move(n); };
        } else if constexpr (detail::Reflectable<T>) {
            d.kind = FieldKind::Struct;
            d.structInfo = [] { return &typeInfoOf<T>(); };
        } else {
            static_assert(sizeof(T) == 0, "this field type cannot be described to scene data");
        }
        return d;
    }();
    return &desc;
}

// Builds a TypeInfo from a type's static reflect() function.
template <class T>
class Reflector {
public:
    explicit Reflector(TypeInfo& info) : info_(info) {}

    template <class M, class C>
    Reflector& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        info_.fields.push_back({std::move(name), fieldTypeOf<M>(),
                                [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); }});
        return *this;
    }

    template <class C>
    Reflector& op(std::string name, void (C::*fn)()) {
        info_.ops.push_back({std::move(name), ValueKind::None,
                             [fn](void* o, const Value&) { (static_cast<T*>(o)->*fn)(); }});
        return *this;
    }
    template <class C, class A>
    Reflector& op(std::string name, void (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<Arg, bool>) {
            info_.ops.push_back({std::move(name), ValueKind::Bool,
                                 [fn](void* o, const Value& v) { (static_cast<T*>(o)->*fn)(v.asBool().value_or(false)); }});
        } else if constexpr (std::is_same_v<Arg, int>) {
            info_.ops.push_back({std::move(name), ValueKind::Int,
                                 [fn](void* o, const Value& v) { (static_cast<T*>(o)->*fn)(v.asInt().value_or(0)); }});
        } else if constexpr (std::is_same_v<Arg, float>) {
            info_.ops.push_back({std::move(name), ValueKind::Float,
                                 [fn](void* o, const Value& v) { (static_cast<T*>(o)->*fn)(v.asFloat().value_or(0.0f)); }});
        } else if constexpr (std::is_same_v<Arg, std::string>) {
            info_.ops.push_back({std::move(name), ValueKind::String,
                                 [fn](void* o, const Value& v) { (static_cast<T*>(o)->*fn)(v.toString()); }});
        } else {
            static_assert(sizeof(Arg) == 0, "operations take nothing or one bool, int, float or string");
        }
        return *this;
    }
    // An operation written as a lambda on the type, for overload sets and adapters.
    Reflector& op(std::string name, ValueKind arg, std::function<void(T&, const Value&)> fn) {
        info_.ops.push_back({std::move(name), arg, [fn = std::move(fn)](void* o, const Value& v) { fn(*static_cast<T*>(o), v); }});
        return *this;
    }

    // A check the scene loader runs on every loaded value of this type, a
    // record, a component or a data asset (see TypeInfo::check): data that
    // names something missing is refused at load time instead of failing
    // when it is used.
    Reflector& check(std::function<std::optional<std::string>(const T&, const Object* holder)> fn) {
        info_.check = [fn = std::move(fn)](const void* v, const Object* holder) {
            return fn(*static_cast<const T*>(v), holder);
        };
        return *this;
    }

    // Takes over the fields and operations of a described base type.
    template <class B>
    Reflector& base() {
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo& b = typeInfoOf<B>();
        info_.base = &b;
        for (const auto& f : b.fields)
            info_.fields.push_back({f.name, f.type, [a = f.address](void* o) { return a(static_cast<B*>(static_cast<T*>(o))); }});
        for (const auto& op : b.ops)
            info_.ops.push_back({op.name, op.arg, [c = op.call](void* o, const Value& v) { c(static_cast<B*>(static_cast<T*>(o)), v); }});
        return *this;
    }

private:
    TypeInfo& info_;
};

namespace detail {
void fillComponentInfo(TypeInfo& info);  // defined with Component
template <class T> void fillComponentParts(TypeInfo& info);
void registerTypeInfo(const TypeInfo& info);
// The type's name without namespaces: "GamePlayManager", "Singleton<SoundManager>".
std::string shortTypeName(const char* mangled);
}  // namespace detail

// The description of T, built on first use. Component types also get their
// factory and the list of callbacks they override, so the engine calls only those.
template <class T>
const TypeInfo& typeInfoOf() {
    static const TypeInfo& info = *[] {
        auto* ti = new TypeInfo();  // lives for the whole process, like the type itself
        ti->type = typeid(T);
        ti->name = detail::shortTypeName(typeid(T).name());
        if constexpr (std::is_base_of_v<Component, T>) detail::fillComponentParts<T>(*ti);
        if constexpr (std::is_base_of_v<DataAsset, T> && !std::is_abstract_v<T>)
            ti->createData = [] { return static_cast<DataAsset*>(new T()); };
        if constexpr (detail::Reflectable<T>) {
            Reflector<T> r(*ti);
            T::reflect(r);
        }
        return ti;
    }();
    return info;
}

// The scene-data name of a reflected field, found from its member pointer, so
// code that reads scene data as data (outlines, lists) names a field through
// the type's one reflect function and never by a copy of the name. Empty when
// the type does not reflect that member.
template <class T, class M>
std::string fieldNameOf(M T::*member) {
    T probe{};
    const void* wanted = &(probe.*member);
    for (const FieldInfo& f : typeInfoOf<T>().fields)
        if (f.address(&probe) == wanted) return f.name;
    return {};
}

}  // namespace furrow
