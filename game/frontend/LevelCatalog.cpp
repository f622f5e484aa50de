/*
 * Counts the levels of modes 1 to 4 by parsing the gameplay scene's JSON and measuring one array
 * per mode. levelCount checks the mode, finds the scene file and asks a cache guarded by a mutex.
 * On a miss the cache reads the file once and has countIn count all four modes. countIn works on
 * the text alone and touches neither the cache nor the engine.
 */
#include "game/frontend/LevelCatalog.h"

#include <map>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/frontend/SceneNumbers.h"

namespace furrow::game {

namespace {
using nlohmann::json;

// The first match wins. The pointer leads into `list`, so it must not outlive the parsed document.
const json* childNamed(const json& list, const std::string& name) {
    if (!list.is_array()) return nullptr;
    for (const json& o : list)
        if (o.is_object() && o.value("name", std::string()) == name) return &o;
    return nullptr;
}

// The gameplay scene's file as the build list names it.
std::string gameplayFile() {
    if (Engine* e = Engine::current())
        if (const SceneEntry* entry = e->scenes().entry(scenes::kGameplay)) return entry->file;
    return "scenes/gameplay.json";
}

struct Counts {
    std::vector<int> perMode;  // index mode - 1
};

// The reference stays valid after the lock is released, because map entries do not move and none
// is erased.
const Counts& countsOf(const std::string& file) {
    static std::mutex lock;
    static std::map<std::string, Counts> cache;
    std::lock_guard<std::mutex> guard(lock);
    const std::string key = Platform::assetFolder().string() + "|" + file;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    Counts c;
    const std::optional<std::string> text = Platform::loadTextAsset(file);
    if (!text) logError("level list: cannot read {}; no mode has levels", file);
    for (int mode = 1; mode <= 4; ++mode) {
        const int n = text ? LevelCatalog::countIn(*text, mode) : 0;
        // Logged for mode 1 only, so a bad file gives one message, not four.
        if (n < 0 && mode == 1) logError("level list: {} is not a scene file; no mode has levels", file);
        // Failures are cached as 0 too, so the file is not tried again.
        c.perMode.push_back(n < 0 ? 0 : n);
    }
    return cache.emplace(key, std::move(c)).first->second;
}
}  // namespace

int LevelCatalog::countIn(const std::string& sceneText, int mode) {
    const json scene = json::parse(sceneText, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    // A parse error gives a discarded value instead of an exception, and that is not an object
    // either.
    if (!scene.is_object() || !scene.contains("objects")) return -1;
    const json* levels = childNamed(scene["objects"], "Levels");
    if (!levels || !levels->contains("children")) return 0;
    const json* container = childNamed((*levels)["children"], "Mode" + std::to_string(mode));
    if (!container || !container->contains("children") || !(*container)["children"].is_array()) return 0;
    return static_cast<int>((*container)["children"].size());
}

int LevelCatalog::levelCount(int mode) {
    if (mode < 1 || mode > 4) return 0;
    return countsOf(gameplayFile()).perMode[static_cast<size_t>(mode - 1)];
}

}  // namespace furrow::game
