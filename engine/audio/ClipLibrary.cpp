#include "engine/audio/ClipLibrary.h"

#include "engine/audio/synth/StockClips.h"

#include "engine/platform/Log.h"

#include <algorithm>

namespace furrow {

ClipLibrary::~ClipLibrary() {
    // The worker reads this flag between clips, so the join can still wait for the clip being
    // built. Destroying a thread that is still joinable would end the program.
    stopWorker_ = true;
    if (worker_.joinable()) worker_.join();
}

ClipLibrary& ClipLibrary::shared() {
    static ClipLibrary library;
    static std::once_flag stocked;
    std::call_once(stocked, [] { synth::addStockClips(library); });
    return library;
}

void ClipLibrary::add(std::string name, Recipe recipe, bool loops, std::optional<ClipShape> shape) {
    auto entry = std::make_shared<Entry>();
    entry->recipe = std::move(recipe);
    entry->loops = loops;
    entry->shape = shape;
    std::lock_guard lock(mutex_);
    // Replacing swaps in a whole new entry because a once-flag cannot be reset. A thread still
    // holding the old entry finishes with it undisturbed.
    entries_[std::move(name)] = std::move(entry);
}

void ClipLibrary::add(AudioClipPtr clip, bool loops) {
    std::string name = clip->name();
    const ClipShape shape = clip->shape();
    // The recipe just hands back the captured clip, so isBuilt() stays false until something asks
    // for it.
    add(std::move(name), [clip] { return clip; }, loops, shape);
}

std::shared_ptr<ClipLibrary::Entry> ClipLibrary::find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second;
}

bool ClipLibrary::has(std::string_view name) const { return find(name) != nullptr; }

bool ClipLibrary::loops(std::string_view name) const {
    const auto e = find(name);
    return e && e->loops;
}

bool ClipLibrary::isBuilt(std::string_view name) const {
    const auto e = find(name);
    return e && e->built.load();
}

std::vector<std::string> ClipLibrary::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [name, entry] : entries_) out.push_back(name);
    return out;
}

AudioClipPtr ClipLibrary::build(Entry& e, std::string_view name) {
    try {
        // A recipe that throws leaves the flag unset, so the next request runs it again; other
        // callers wait here for a build in progress.
        std::call_once(e.once, [&] {
            e.clip = e.recipe();
            e.built = true;
        });
    } catch (const std::exception& ex) {
        logError("audio: building clip '{}' failed: {}", name, ex.what());
        return nullptr;
    }
    return e.clip;
}

AudioClipPtr ClipLibrary::get(std::string_view name) {
    const auto e = find(name);
    if (!e) {
        logError("audio: no clip named '{}'", name);
        return nullptr;
    }
    return build(*e, name);
}

AudioClipPtr ClipLibrary::silentStandIn(std::string_view name) {
    const auto e = find(name);
    if (!e) {
        logError("audio: no clip named '{}'", name);
        return nullptr;
    }
    // Unlike build(), a failure here is final for the entry: the lambda returns normally, so later
    // calls get null without another attempt.
    std::call_once(e->silentOnce, [&] {
        std::optional<ClipShape> shape = e->shape;
        if (!shape)
            if (const AudioClipPtr real = build(*e, name)) shape = real->shape();
        if (!shape) return;  // the recipe failed; build() said why
        try {
            e->silent = AudioClip::silent(std::string(name), *shape);
        } catch (const std::exception& ex) {
            logError("audio: clip '{}' declares an impossible shape: {}", name, ex.what());
        }
    });
    return e->silent;
}

void ClipLibrary::warmUp() {
    for (const std::string& name : names()) get(name);
}

void ClipLibrary::warmUpInBackground() {
    // A worker that has finished but was not joined still counts as joinable, so a repeated call
    // does nothing.
    if (worker_.joinable()) return;
    std::vector<std::pair<std::string, std::shared_ptr<Entry>>> todo;
    {
        std::lock_guard lock(mutex_);
        // Copying the shared pointers lets the worker run without the lock and keeps replaced
        // entries alive; clips added later are not in its list.
        for (const auto& [name, entry] : entries_) todo.emplace_back(name, entry);
    }
    // One-shots first: a button click is wanted in the first second, a song later.
    std::stable_partition(todo.begin(), todo.end(), [](const auto& t) { return !t.second->loops; });
    worker_ = std::thread([this, todo = std::move(todo)] {
        for (const auto& [name, entry] : todo) {
            if (stopWorker_) return;
            build(*entry, name);
        }
    });
}

void ClipLibrary::finishWarmUp() {
    // The stop flag is left alone, so this waits for the worker's whole list, unlike the
    // destructor.
    if (worker_.joinable()) worker_.join();
}

}  // namespace furrow
