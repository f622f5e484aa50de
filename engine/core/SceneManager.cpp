/*
 * Keeps at most one pending scene request and carries it out at the end of a frame. The load calls
 * look up an entry and hand it to request(); endOfFrame() then builds the scene, waits for
 * activation if the request has a SceneLoad, and gives the scene to the engine. Callers follow an
 * asynchronous load through the shared SceneLoad, which this code updates.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace furrow {

const SceneEntry* SceneManager::entry(int index) const {
    // With duplicate numbers the first entry wins; the pointer leads into list_, so setBuildList()
    // invalidates it.
    for (const auto& e : list_)
        if (e.index == index) return &e;
    return nullptr;
}

const SceneEntry* SceneManager::entry(std::string_view name) const {
    for (const auto& e : list_)
        if (e.name == name) return &e;
    return nullptr;
}

bool SceneManager::request(const SceneEntry* e, std::shared_ptr<SceneLoad> op) {
    if (!e) return false;
    if (pending_) {
        // The newest request wins, as on a device where a second tap replaces the first.
        if (pending_->op) pending_->op->failed_ = true;
    }
    // The entry is copied, so a later setBuildList() cannot affect a pending load.
    pending_ = Pending{*e, std::move(op), nullptr};
    return true;
}

bool SceneManager::load(int index) {
    if (!request(entry(index), nullptr)) {
        logError("no scene number {} in the build list", index);
        return false;
    }
    return true;
}

bool SceneManager::load(std::string_view name) {
    if (!request(entry(name), nullptr)) {
        logError("no scene named {} in the build list", name);
        return false;
    }
    return true;
}

std::shared_ptr<SceneLoad> SceneManager::loadAsync(int index) {
    auto op = std::make_shared<SceneLoad>();
    if (!request(entry(index), op)) {
        logError("no scene number {} in the build list", index);
        op->failed_ = op->done_ = true;
    }
    return op;
}

std::shared_ptr<SceneLoad> SceneManager::loadAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoad>();
    if (!request(entry(name), op)) {
        logError("no scene named {} in the build list", name);
        op->failed_ = op->done_ = true;
    }
    return op;
}

int SceneManager::activeIndex() const { return engine_.activeScene().buildIndex(); }
std::string SceneManager::activeName() const { return engine_.activeScene().name(); }

void SceneManager::endOfFrame() {
    if (!pending_) return;
    Pending& p = *pending_;
    if (!p.built) {
        auto scene = engine_.makeScene(p.entry.name, p.entry.index);
        std::optional<std::string> error;
        if (builder_) error = builder_(p.entry, *scene);
        if (error) {
            logError("scene {} ({}) did not load: {}", p.entry.index, p.entry.name, *error);
            if (p.op) p.op->failed_ = p.op->done_ = true;
            pending_.reset();
            return;
        }
        // Keeping the built scene lets a held-back load call the builder only once, however many
        // frames it waits.
        p.built = std::move(scene);
        if (p.op) p.op->progress_ = 0.9f;
    }
    if (p.op && !p.op->allowActivation) return;
    auto op = p.op;
    auto scene = std::move(p.built);
    // Cleared before the switch, so a load requested while the new scene starts is not wiped out;
    // p dangles from here on, hence the moves above.
    pending_.reset();
    // Counted before the scene starts, so its components see their own scene's number when created.
    ++switches_;
    engine_.switchScene(std::move(scene));
    if (op) {
        op->progress_ = 1.0f;
        op->done_ = true;
    }
}

}  // namespace furrow
