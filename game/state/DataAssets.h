#pragma once
// Loading the game's data assets (assets/data/<name>.json) by name.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/Reflect.h"

namespace furrow::game {

// Through the running engine's SceneLoader service when the app installed
// one, otherwise through a loader on the platform's asset folder. Null (with
// the reason logged) when the file is missing or refused.
std::unique_ptr<DataAsset> loadDataAsset(std::string_view name);
void reportWrongDataType(std::string_view name, const std::string& expected);

// The same, typed: null as well when the asset holds another type.
template <class T>
std::unique_ptr<T> loadGameData(std::string_view name) {
    std::unique_ptr<DataAsset> asset = loadDataAsset(name);
    if (auto* typed = dynamic_cast<T*>(asset.get())) {
        asset.release();
        return std::unique_ptr<T>(typed);
    }
    if (asset) reportWrongDataType(name, typeInfoOf<T>().name);
    return nullptr;
}

}  // namespace furrow::game
