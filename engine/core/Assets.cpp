/*
 * Answers asset name checks through per-kind callbacks, normally in one shared catalog.
 */
#include "engine/core/Assets.h"

namespace furrow {

AssetCatalog& AssetCatalog::global() {
    static AssetCatalog c;
    return c;
}

bool AssetCatalog::exists(std::string_view kind, std::string_view name) const {
    // The map's std::less<> lets this search without building a std::string.
    auto it = kinds_.find(kind);
    return it == kinds_.end() || it->second(name);
}

}  // namespace furrow
