#include "game/play/LevelCatalog.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneLoader.h"
#include "game/play/GamePlayManager.h"
#include "game/play/LevelMeta.h"
#include "game/state/DataAssets.h"
#include "game/state/SceneNumbers.h"
#include "game/state/StoreScriptHandler.h"

namespace furrow::game {

namespace {
constexpr int kGameplayScene = scenes::kGameplay;

// The gameplay scene's file, from the build list.
std::optional<std::string> gameplayFile(Engine& engine, SceneLoader& loader) {
    if (const SceneEntry* e = engine.scenes().entry(kGameplayScene)) return e->file;
    std::vector<SceneEntry> list;
    if (loader.loadBuildList(list)) return std::nullopt;
    for (const SceneEntry& e : list)
        if (e.index == kGameplayScene) return e.file;
    return std::nullopt;
}

std::vector<int> rewardsOf(const Scene& scene) {
    for (const auto& root : scene.roots())
        if (auto* w = root->getComponentInChildren<StoreScriptHandler>(true)) {
            if (w->priceListAsset.empty()) return w->rewardPerLevels;
            if (auto prices = loadGameData<StorePrices>(w->priceListAsset)) return prices->rewardPerLevels;
            return w->rewardPerLevels;
        }
    return {};
}
}  // namespace

std::vector<LevelInfo> LevelCatalog::read(Engine& engine) {
    std::unique_ptr<SceneLoader> own;
    SceneLoader* loader = engine.service<SceneLoader>();
    if (!loader) loader = (own = std::make_unique<SceneLoader>(engine, Platform::assetFolder().string())).get();
    const auto file = gameplayFile(engine, *loader);
    if (!file) {
        logError("level list: the scene list has no gameplay scene");
        return {};
    }
    // Built, never started: nothing in it wakes.
    std::unique_ptr<Scene> scene = engine.makeScene("LevelCatalog", kGameplayScene);
    if (auto error = loader->loadScene(*file, *scene)) {
        logError("level list: {}", *error);
        return {};
    }
    GamePlayManager* controller = nullptr;
    for (const auto& root : scene->roots())
        if ((controller = root->getComponentInChildren<GamePlayManager>(true))) break;
    if (!controller) {
        logError("level list: {} has no level controller", *file);
        return {};
    }
    const std::vector<int> rewards = rewardsOf(*scene);
    std::vector<LevelInfo> out;
    for (size_t m = 0; m < controller->modeLevels.size(); ++m) {
        const Object* container = controller->modeLevels[m].get();
        if (!container) continue;
        for (size_t i = 0; i < container->childCount(); ++i) {
            const LevelMeta* meta = container->child(i)->getComponent<LevelMeta>();
            if (!meta) continue;
            LevelInfo info;
            info.mode = static_cast<int>(m) + 1;
            info.level = static_cast<int>(i);
            info.tasks = static_cast<int>(meta->levelTasks.size());
            if (meta->isTimeOn) info.timeLimit = meta->timeAlotedPerLevel;
            info.reward = i < rewards.size() ? rewards[i] : 0;
            info.title = meta->title.empty() ? container->child(i)->name() : meta->title;
            out.push_back(std::move(info));
        }
    }
    return out;
}

const std::vector<LevelInfo>& LevelCatalog::all(Engine& engine) {
    static const std::vector<LevelInfo> levels = read(engine);
    return levels;
}

int LevelCatalog::count(Engine& engine, int mode) {
    int n = 0;
    for (const LevelInfo& l : all(engine)) n += l.mode == mode;
    return n;
}

namespace {
std::string timeText(const LevelInfo& l, bool clock) {
    if (!l.timeLimit) return "-";
    const int s = static_cast<int>(*l.timeLimit + 0.5f);
    return clock ? fmt::format("{}:{:02}", s / 60, s % 60) : std::to_string(s);
}
}  // namespace

std::string LevelCatalog::listing(const std::vector<LevelInfo>& levels) {
    std::string out;
    for (const LevelInfo& l : levels)
        out += fmt::format("{} {} {} {} {} {}\n", l.mode, l.level, l.tasks, timeText(l, false), l.reward, l.title);
    return out;
}

std::string LevelCatalog::markdown(const std::vector<LevelInfo>& levels) {
    std::string out =
        "# Levels\n\n"
        "Every level of every mode, as the gameplay scene's data holds them. This file is\n"
        "written by `scripts/levels-doc.sh` from `furrow --levels`; a test fails when it\n"
        "no longer matches the levels.\n";
    int mode = 0;
    for (const LevelInfo& l : levels) {
        if (l.mode != mode) {
            mode = l.mode;
            out += fmt::format("\n## Mode {}\n\n| level | title | tasks | time limit | reward |\n|---|---|---|---|---|\n", mode);
        }
        out += fmt::format("| {} | {} | {} | {} | {} |\n", l.level + 1, l.title, l.tasks, timeText(l, true), l.reward);
    }
    return out;
}

}  // namespace furrow::game
