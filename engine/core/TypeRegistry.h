#pragma once
// Component and record types known by name, for scene data and scripts.
// Each subsystem registers its types in one function:
//   void registerPlayTypes(TypeRegistry& r) { r.add<GamePlayManager>(); r.add<LevelMeta>(); ... }
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Reflect.h"

namespace furrow {

class TypeRegistry {
public:
    // The registry of the process: types are static knowledge.
    static TypeRegistry& global();

    template <class T>
    const TypeInfo& add() {
        const TypeInfo& info = typeInfoOf<T>();
        insert(info);
        return info;
    }
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<const TypeInfo*> all() const;

private:
    void insert(const TypeInfo& info);
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace furrow
