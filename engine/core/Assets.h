#pragma once
// Named assets referenced from scene data (audio clips, textures, fonts) and
// data assets (typed records loaded from assets/data/<name>.json).
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace furrow {

// A field that names an asset of one kind; T declares `static constexpr const char* kAssetKind`.
template <class T>
struct Asset {
    std::string name;
    static const char* kind() { return T::kAssetKind; }
    bool empty() const { return name.empty(); }
    friend bool operator==(const Asset&, const Asset&) = default;
};

// Which asset names exist, per kind, so scene data naming a missing asset is
// refused at load time instead of failing silently in play.
class AssetCatalog {
public:
    static AssetCatalog& global();
    void setKind(std::string kind, std::function<bool(std::string_view)> exists) { kinds_[std::move(kind)] = std::move(exists); }
    // Unknown kinds accept every name: nothing can check them.
    bool exists(std::string_view kind, std::string_view name) const;

private:
    std::map<std::string, std::function<bool(std::string_view)>, std::less<>> kinds_;
};

// Base of typed data records that live in files rather than in a scene.
class DataAsset : public Tracked {
public:
    ~DataAsset() override = default;
};

}  // namespace furrow
