/*
 * Picks a scene loader, the running engine's own or a temporary one, and has it load the named
 * asset. The typed template in the header calls both functions here, the second one to log a type
 * mismatch.
 */
#include "game/state/DataAssets.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneLoader.h"

namespace furrow::game {

std::unique_ptr<DataAsset> loadDataAsset(std::string_view name) {
    Engine* engine = Engine::current();
    if (!engine) {
        logError("data asset \"{}\" asked for while no engine runs", name);
        return nullptr;
    }
    if (auto* loader = engine->service<SceneLoader>()) return loader->loadData(name);
    SceneLoader loader(*engine, Platform::assetFolder().string());
    return loader.loadData(name);
}

void reportWrongDataType(std::string_view name, const std::string& expected) {
    logError("data/{}.json does not hold a {}", name, expected);
}

}  // namespace furrow::game
