/*
 * Builds the list of levels by reading the gameplay scene as data. gameplayFile finds the scene,
 * readContainers resolves each mode's level container from the controller switch, describe lets a
 * level's components fill its entry, and entry adds the numbers and the reward. The read functions
 * repeat this on each call, while all(), count() and one() rest on function statics that last for
 * the process. listing and markdown only format a finished list.
 */
#include "game/play/LevelCatalog.h"

#include <fmt/format.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneOutline.h"
#include "game/state/SceneNumbers.h"
#include "game/play/LevelControllerSwitch.h"
#include "game/state/DataAssets.h"
#include "game/state/SceneNumbers.h"
#include "game/state/StoreScriptHandler.h"

namespace furrow::game {

namespace {
constexpr int kGameplayScene = scenes::kGameplay;

// The gameplay scene's file, from the build list.
std::optional<std::string> gameplayFile(Engine& engine) {
    // The engine's own scene table is asked first; the build list is loaded only when that has no
    // such entry.
    if (const SceneEntry* e = engine.scenes().entry(kGameplayScene)) return e->file;
    std::vector<SceneEntry> list;
    std::unique_ptr<SceneLoader> own;
    SceneLoader* loader = engine.service<SceneLoader>();
    // The unique_ptr keeps a temporary loader alive until the function returns, since loader is
    // only a raw pointer to it.
    if (!loader) loader = (own = std::make_unique<SceneLoader>(engine, Platform::assetFolder().string())).get();
    if (loader->loadBuildList(list)) return std::nullopt;
    for (const SceneEntry& e : list)
        if (e.index == kGameplayScene) return e.file;
    return std::nullopt;
}

// A bare copy of a registered component type, filled from an object's data.
template <class T>
std::unique_ptr<T> filled(const SceneOutline::Node& node) {
    auto c = std::make_unique<T>();
    if (!node.fill(*c, typeInfoOf<T>())) return nullptr;
    return c;
}

// Only root objects are searched, and the first one with the component decides. Its price list
// asset goes before the rewards stored in the component, which serve when no asset is named or it
// does not load. An empty result makes each reward 0.
std::vector<int> rewardsOf(const SceneOutline& scene) {
    const std::string wallet = typeInfoOf<StoreScriptHandler>().name;
    for (const SceneOutline::Node* root : scene.roots()) {
        if (!root->has(wallet)) continue;
        auto w = filled<StoreScriptHandler>(*root);
        if (!w->priceListAsset.empty())
            if (auto prices = loadGameData<StorePrices>(w->priceListAsset)) return prices->rewardPerLevels;
        return w->rewardPerLevels;
    }
    return {};
}

// One level's entry: every component of the level that describes it adds what it knows.
LevelInfo describe(const SceneOutline::Node& level) {
    LevelInfo info;
    // Each component is made only to be filled and asked, then dropped at the end of its turn; no
    // lifecycle method is called on it here. Types that are unregistered, cannot be created or
    // cannot be filled are passed over, so the rest can still describe the level.
    for (const std::string& type : level.componentTypes()) {
        const TypeInfo* t = TypeRegistry::global().find(type);
        if (!t || !t->isComponent || !t->create) continue;
        std::unique_ptr<Component> c(t->create());
        if (!level.fill(*c, *t)) continue;
        if (auto* d = dynamic_cast<const LevelDescription*>(c.get())) d->describe(info);
    }
    if (info.title.empty()) info.title = level.name();
    return info;
}

// The switch's level container of each mode, in mode order (empty paths for modes without one).
std::vector<std::string> levelContainers(const SceneOutline& scene, const SceneOutline::Node*& holder) {
    const std::string type = typeInfoOf<LevelControllerSwitch>().name;
    for (const SceneOutline::Node* root : scene.roots())
        if (root->has(type)) {
            // The paths are resolved from this object later, so the caller needs it as well as the
            // list. It also tells a switch without modes from a scene without a switch.
            holder = root;
            return root->references(type, fieldNameOf(&LevelControllerSwitch::modes), fieldNameOf(&ModeController::levels));
        }
    return {};
}
}  // namespace

namespace {
// The gameplay scene read as data, with the switch's level container of each
// mode; nothing (the reason logged) when it cannot be read.
struct Containers {
    // byMode holds raw pointers obtained from this outline, so the two must stay together. Moving
    // the struct moves only the owning pointer and leaves the outline where it is.
    std::unique_ptr<SceneOutline> scene;
    std::vector<const SceneOutline::Node*> byMode;  // null for a mode without a container
};

std::optional<Containers> readContainers(Engine& engine) {
    const auto file = gameplayFile(engine);
    if (!file) {
        logError("level list: the scene list has no gameplay scene");
        return std::nullopt;
    }
    std::string error;
    const SceneLoader* loader = engine.service<SceneLoader>();
    const std::string assets = loader ? loader->assetDir() : Platform::assetFolder().string();
    Containers c;
    c.scene = SceneOutline::read(assets, *file, &error);
    if (!c.scene) {
        logError("level list: {}", error);
        return std::nullopt;
    }
    const SceneOutline::Node* holder = nullptr;
    const std::vector<std::string> paths = levelContainers(*c.scene, holder);
    if (!holder) {
        logError("level list: {} has no level controller switch", *file);
        return std::nullopt;
    }
    // A mode without a container still takes a slot, which keeps index = mode - 1 for those after
    // it.
    for (const std::string& p : paths) c.byMode.push_back(p.empty() ? nullptr : c.scene->resolve(*holder, p));
    return c;
}

// The shipped gameplay scene's containers, read once per process for the
// callers that keep what they read (the scene data does not change while the
// game runs): the level counts and one level's entry share one read.
const std::optional<Containers>& shippedContainers(Engine& engine) {
    // A failed read is kept as well: it is logged once and later calls get the same empty result
    // without trying again.
    static const std::optional<Containers> containers = readContainers(engine);
    return containers;
}

std::vector<int> countsOf(const std::optional<Containers>& c) {
    std::vector<int> out;
    if (c)
        for (const SceneOutline::Node* container : c->byMode) out.push_back(container ? static_cast<int>(container->childCount()) : 0);
    return out;
}
}  // namespace

namespace {
// Level `index` of container `mode` (0-based), numbered and paid as the catalog lists it.
LevelInfo entry(const SceneOutline::Node& level, size_t mode, size_t index, const std::vector<int>& rewards) {
    LevelInfo info = describe(level);
    // Set after describe, so a component cannot override the numbering or the reward. Rewards go
    // by the level's index alone, the same in each mode: with rewards {100, 200}, index 1 pays 200
    // and index 2 pays 0.
    info.mode = static_cast<int>(mode) + 1;
    info.level = static_cast<int>(index);
    info.reward = index < rewards.size() ? rewards[index] : 0;
    return info;
}
}  // namespace

std::vector<LevelInfo> LevelCatalog::read(Engine& engine) {
    std::optional<Containers> c = readContainers(engine);
    if (!c) return {};
    const std::vector<int> rewards = rewardsOf(*c->scene);
    std::vector<LevelInfo> out;
    for (size_t m = 0; m < c->byMode.size(); ++m) {
        if (!c->byMode[m]) continue;
        const auto& levels = c->byMode[m]->children();
        for (size_t i = 0; i < levels.size(); ++i) out.push_back(entry(*levels[i], m, i, rewards));
    }
    // Checked after the loops so that trouble met while reading the levels is included; the levels
    // collected are still returned.
    if (!c->scene->error().empty()) logError("level list: {}", c->scene->error());
    return out;
}

namespace {
std::optional<LevelInfo> oneOf(const std::optional<Containers>& c, int mode, int level) {
    // Modes count from 1 and levels from 0. Negative numbers must be refused before the casts,
    // which would turn them into huge indices.
    if (!c || mode < 1 || mode > static_cast<int>(c->byMode.size()) || level < 0) return std::nullopt;
    const size_t m = static_cast<size_t>(mode - 1), i = static_cast<size_t>(level);
    if (!c->byMode[m] || i >= c->byMode[m]->childCount()) return std::nullopt;
    return entry(*c->byMode[m]->children()[i], m, i, rewardsOf(*c->scene));
}
}  // namespace

std::optional<LevelInfo> LevelCatalog::readOne(Engine& engine, int mode, int level) {
    return oneOf(readContainers(engine), mode, level);
}

std::optional<LevelInfo> LevelCatalog::one(Engine& engine, int mode, int level) {
    // Only the outline is shared between calls; the entry and the rewards are worked out anew each
    // time.
    return oneOf(shippedContainers(engine), mode, level);
}

std::vector<int> LevelCatalog::readCounts(Engine& engine) { return countsOf(readContainers(engine)); }

const std::vector<LevelInfo>& LevelCatalog::all(Engine& engine) {
    static const std::vector<LevelInfo> levels = read(engine);
    return levels;
}

int LevelCatalog::count(Engine& engine, int mode) {
    static const std::vector<int> counts = countsOf(shippedContainers(engine));
    return mode >= 1 && mode <= static_cast<int>(counts.size()) ? counts[static_cast<size_t>(mode - 1)] : 0;
}

namespace {
std::string timeText(const LevelInfo& l, bool clock) {
    if (!l.timeLimit) return "-";
    // Rounds to whole seconds before splitting, so the seconds part cannot read 60: 119.7 becomes
    // 120, shown as 2:00 or as plain 120.
    const int s = static_cast<int>(*l.timeLimit + 0.5f);
    return clock ? fmt::format("{}:{:02}", s / 60, s % 60) : std::to_string(s);
}
}  // namespace

std::string LevelCatalog::listing(const std::vector<LevelInfo>& levels) {
    std::string out;
    // The title comes last, so spaces in it do not shift the other columns. The level is 0-based
    // here, while the markdown table counts from 1.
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
        // A new table opens whenever the mode changes, so the list must be grouped by mode.
        // Starting from 0, which is no mode's number, gives the first level its heading.
        if (l.mode != mode) {
            mode = l.mode;
            out += fmt::format("\n## Mode {}\n\n| level | title | tasks | time limit | reward |\n|---|---|---|---|---|\n", mode);
        }
        out += fmt::format("| {} | {} | {} | {} | {} |\n", l.level + 1, l.title, l.tasks, timeText(l, true), l.reward);
    }
    return out;
}

}  // namespace furrow::game
