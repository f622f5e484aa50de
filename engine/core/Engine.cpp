/*
 * Runs the game loop and owns what lives in it: objects in two scenes, one active and one kept,
 * with the lists, queues and delayed calls that drive their components. frame() walks the update
 * lists, lets the systems hook in between, and leaves destruction to the end, so an object passed
 * to destroy() stays usable for the rest of the frame. Callbacks can change nearly everything
 * being walked, so the code here moves queues out before running them, holds Refs that read null
 * once their target is gone, and blanks list slots instead of erasing them.
 */
#include "engine/core/Engine.h"

#include <cmath>

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"

namespace furrow {

namespace {
Engine* g_current = nullptr;

template <class F>
void forEachInTree(Object& o, const F& fn) {
    fn(o);
    for (const auto& ch : o.children()) forEachInTree(*ch, fn);
}
}  // namespace

Engine* Engine::current() { return g_current; }

// SceneManager is handed the engine while active_ and kept_ are still null, so its constructor
// must not reach for the scenes.
Engine::Engine() : scheduler_(clock_), sceneManager_(std::make_unique<SceneManager>(*this)) {
    if (g_current) logError("a second engine was created while another one exists");
    g_current = this;
    kept_ = makeScene("DontDestroyOnLoad", -1);
    kept_->running_ = true;
    active_ = makeScene("Untitled", -1);
    active_->running_ = true;
}

// Objects go first, while systems and services still exist for their onDestroy to use. The second
// pass over the queue takes what those callbacks destroyed in turn. Systems are then let go in the
// reverse of the order they were added, and services last.
Engine::~Engine() {
    scheduler_.stopAll();
    processDestroyQueue();
    destroySceneObjects(*active_);
    destroySceneObjects(*kept_);
    processDestroyQueue();
    delayed_.clear();
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->second.reset();
    systems_.clear();
    services_.clear();
    if (g_current == this) g_current = nullptr;
}

std::unique_ptr<Scene> Engine::makeScene(std::string name, int buildIndex) {
    return std::make_unique<Scene>(std::move(name), buildIndex);
}

// ---- objects ----

Object& Engine::createObject(std::string name, Object* parent) { return createObjectIn(*active_, std::move(name), parent); }

Object& Engine::createObjectIn(Scene& scene, std::string name, Object* parent) {
    auto obj = std::make_unique<Object>(*this, std::move(name));
    // Taken before the move, which leaves `obj` empty on either branch.
    Object& ref = *obj;
    if (parent) {
        obj->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        scene.adopt(std::move(obj));
    }
    ref.refreshActive();
    return ref;
}

void Engine::destroy(Object& o) {
    // Asking twice is harmless: the flag keeps the object from being queued again.
    if (o.destroyPending_) return;
    o.destroyPending_ = true;
    destroyObjects_.emplace_back(&o);
}

void Engine::destroy(Component& c) {
    if (c.destroyPending_) return;
    c.destroyPending_ = true;
    destroyComponents_.emplace_back(&c);
}

// The whole tree moves, not just `o`: a child cannot outlive a scene load while its root stays
// behind. Ownership passes from the old scene through detach() to the kept one.
void Engine::keepAcrossScenes(Object& o) {
    Object* root = &o;
    while (root->parent_) root = root->parent_;
    if (root->sceneRoot_ == kept_.get()) return;
    auto owned = root->detach();
    if (owned) kept_->adopt(std::move(owned));
}

Object* Engine::find(std::string_view path) const {
    if (Object* o = active_->find(path)) return o;
    return kept_->find(path);
}

std::vector<Object*> Engine::roots() const {
    std::vector<Object*> out;
    for (const auto& r : active_->roots()) out.push_back(r.get());
    for (const auto& r : kept_->roots()) out.push_back(r.get());
    return out;
}

Object* Engine::findWithTag(std::string_view tag) const {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// Listed depth first, a parent before its children, with the active scene's roots ahead of the
// kept ones. findWithTag() returns the first of this order.
std::vector<Object*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* r : roots())
        forEachInTree(*r, [&](Object& o) {
            if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
        });
    return out;
}

// ---- update lists ----

void Engine::enlist(Component& c) {
    const TypeInfo& t = c.typeInfo();
    const bool wants[3] = {t.hasUpdate, t.hasLateUpdate, t.hasFixedUpdate};
    for (int l = 0; l < 3; ++l) {
        // slot_ is the component's index in each list, or negative when it is not in it, so
        // enlisting twice adds nothing. The lists hold plain pointers: a component must be
        // delisted before it is freed.
        if (!wants[l] || c.slot_[l] >= 0) continue;
        c.slot_[l] = static_cast<int>(lists_[l].size());
        lists_[l].push_back(&c);
    }
}

void Engine::delist(Component& c) {
    for (int l = 0; l < 3; ++l) {
        if (c.slot_[l] < 0) continue;
        // Blanked, not erased, so the indices of a loop now running stay valid. The gaps are
        // closed when the outermost loop ends, or at once if none runs.
        lists_[l][c.slot_[l]] = nullptr;
        c.slot_[l] = -1;
        listsDirty_[l] = true;
    }
    if (iterating_ == 0) compactLists();
}

void Engine::compactLists() {
    for (int l = 0; l < 3; ++l) {
        if (!listsDirty_[l]) continue;
        auto& list = lists_[l];
        // Live entries slide down over the gaps in their old order, and their slots follow: [A,
        // null, C] becomes [A, C], with C's slot going from 2 to 1.
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->slot_[l] = static_cast<int>(w);
            list[w++] = list[r];
        }
        list.resize(w);
        listsDirty_[l] = false;
    }
}

template <class F>
void Engine::forEachLive(List l, F&& fn) {
    ++iterating_;
    const size_t n = lists_[l].size();  // components enlisted now start next frame
    // The list is indexed afresh each time because enlisting from `fn` may reallocate it. A
    // component delisted during the loop reads as null and is skipped.
    for (size_t i = 0; i < n; ++i)
        if (Component* c = lists_[l][i]) fn(*c);
    if (--iterating_ == 0) compactLists();
}

void Engine::queueStart(Component& c) {
    if (c.startQueued_) return;
    c.startQueued_ = true;
    pendingStarts_.emplace_back(&c);
}

void Engine::runStarts() {
    // An onStart may queue further components; they start in this same call, in the next batch.
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->live_) continue;  // a component that went dark is queued again when it comes back
            // Set before the call, so a component queued again from inside its own onStart is not
            // started twice.
            c->started_ = true;
            c->onStart();
        }
    }
}

// ---- the frame ----

void Engine::frame(double realSeconds) {
    // `steps` may be 0 or more than 1: physics runs as often as the clock asks, while the update
    // hooks below run once a frame.
    const int steps = clock_.beginFrame(realSeconds);
    for (auto& [k, s] : systems_) s->frameStart();
    runStarts();
    for (int i = 0; i < steps; ++i) {
        clock_.setInFixedStep(true);
        forEachLive(FixedList, [](Component& c) { c.onFixedUpdate(); });
        for (auto& [k, s] : systems_) s->fixedStep(clock_.fixedStep());
        clock_.setInFixedStep(false);
    }
    runStarts();
    forEachLive(UpdateList, [](Component& c) { c.onUpdate(); });
    scheduler_.resumeFrame();
    runDelayedCalls();
    forEachLive(LateList, [](Component& c) { c.onLateUpdate(); });
    for (auto& [k, s] : systems_) s->afterLateUpdate();
    for (auto& [k, s] : systems_) s->render();
    scheduler_.resumeEndOfFrame();
    processDestroyQueue();
    sceneManager_->endOfFrame();
    for (auto& [k, s] : systems_) s->frameEnd();
    clock_.endFrame();
}

namespace {
// Why a request to run frames is refused, or nothing when it may run.
std::optional<std::string> badFrameTime(double frameTime) {
    if (std::isfinite(frameTime) && frameTime > 0.0) return std::nullopt;
    return fmt::format("the frame time must be a positive number of seconds, not {}", frameTime);
}
}  // namespace

std::optional<std::string> Engine::refusalToAdvance(double seconds, bool realTime, double frameTime) const {
    if (!std::isfinite(seconds) || seconds < 0.0)
        return fmt::format("cannot advance {} s: the time must be a number of seconds, 0 or more", seconds);
    if (auto why = badFrameTime(frameTime)) return fmt::format("cannot advance {} s: {}", seconds, *why);
    // No number of frames would move a stopped game clock, so only a request for 0 s passes.
    if (!realTime && clock_.speed() <= 0.0f) {
        if (seconds > 0.0) return fmt::format("cannot advance {} s of game time: the game clock is stopped", seconds);
        return std::nullopt;
    }
    // How long each frame lasts on the clock that is watched, as Clock caps it.
    const double realFrame = std::min(frameTime, Clock::kMaxFrameTime);
    // At half speed, a frame of 1/60 s gives 1/120 s of game time if neither cap applies, so 1 s
    // needs 120 frames.
    const double perFrame = realTime ? realFrame : std::min(realFrame * clock_.speed(), Clock::kMaxGameFrameTime);
    // The small slack keeps a quotient that rounding left just above a whole number from counting
    // as one more frame.
    const double needed = std::ceil(seconds / perFrame - 1e-9);
    if (needed > kMaxFramesPerCall)
        return fmt::format("cannot advance {} s of {} time: at {:g} s a frame that is {:.3g} frames, more than the {} "
                           "one call may run",
                           seconds, realTime ? "real" : "game", perFrame, needed, kMaxFramesPerCall);
    return std::nullopt;
}

std::optional<std::string> Engine::refusalToRunFrames(int n, double frameTime) const {
    if (auto why = badFrameTime(frameTime)) return fmt::format("cannot run {} frames: {}", n, *why);
    if (n < 0) return fmt::format("cannot run {} frames: the count must be 0 or more", n);
    if (n > kMaxFramesPerCall) return fmt::format("cannot run {} frames: one call runs at most {}", n, kMaxFramesPerCall);
    return std::nullopt;
}

int Engine::advance(double seconds, bool realTime, double frameTime) {
    if (auto why = refusalToAdvance(seconds, realTime, frameTime)) {
        logError("{}", *why);
        return 0;
    }
    // Reached with a stopped clock only when `seconds` is 0, as the refusal above catches the
    // rest.
    if (!realTime && clock_.speed() <= 0.0f) return 0;
    auto now = [&] { return realTime ? clock_.realTime() : clock_.time(); };
    const double target = now() + seconds;
    int frames = 0;
    // Summed frame times can fall a hair short of the target; the slack avoids running an extra
    // frame for that.
    while (now() + 1e-9 < target) {
        // Checked before each frame, since the game may stop its clock in the one before; the loop
        // would otherwise run on to the frame limit without getting nearer.
        if (!realTime && clock_.speed() <= 0.0f) {
            logError("advance stopped after {} frames: the game clock was stopped", frames);
            break;
        }
        // The game may slow its clock on the way (a pause menu); the limit still holds.
        if (frames == kMaxFramesPerCall) {
            logError("advance stopped after {} frames with {:.3f} s still to go: the game clock slowed to {}", frames,
                     target - now(), clock_.speed());
            break;
        }
        frame(frameTime);
        ++frames;
    }
    return frames;
}

void Engine::runFrames(int n, double frameTime) {
    if (auto why = refusalToRunFrames(n, frameTime)) {
        logError("{}", *why);
        return;
    }
    for (int i = 0; i < n; ++i) frame(frameTime);
}

void Engine::addSystem(std::shared_ptr<EngineSystem> s, std::type_index key) { systems_.emplace_back(key, std::move(s)); }

// ---- delayed calls ----

void Engine::addDelayedCall(Component& c, std::string op, Value arg, float delay) {
    // The earliest frame is the next one, so even a delay of 0 does not run in the frame that
    // asked for it.
    delayed_.push_back({Ref<Component>(&c), std::move(op), std::move(arg), clock_.time() + delay, clock_.frameCount() + 1});
}

// An empty `op` matches every call of the component; destruction uses this to drop them all.
void Engine::cancelDelayedCalls(const Component& c, std::string_view op) {
    std::erase_if(delayed_, [&](const DelayedCall& d) { return d.target.get() == &c && (op.empty() || d.op == op); });
}

bool Engine::hasDelayedCall(const Component& c, std::string_view op) const {
    return std::any_of(delayed_.begin(), delayed_.end(),
                       [&](const DelayedCall& d) { return d.target.get() == &c && (op.empty() || d.op == op); });
}

void Engine::runDelayedCalls() {
    std::erase_if(delayed_, [](const DelayedCall& d) { return !d.target; });
    // Due calls are moved out before any runs, because a call may add or cancel delayed calls and
    // so change delayed_. They run in the order they were added, not by due time: with delays of
    // 0.5 and then 0.2 both due in one frame, the 0.5 one goes first.
    std::vector<DelayedCall> due;
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (clock_.frameCount() >= it->earliestFrame && clock_.time() + 1e-6 >= it->due) {
            due.push_back(std::move(*it));
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& d : due)
        if (Component* c = d.target.get()) c->call(d.op, d.arg);
}

// ---- destruction ----

void Engine::processDestroyQueue() {
    // Destruction callbacks may destroy more; keep going until nothing is left.
    for (int round = 0; round < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        // Each queue is moved out before its callbacks run, as they may add to it. What is still
        // queued after 64 rounds waits for the next call.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) destroyComponentNow(*c);
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objs)
            if (Object* o = r.get()) destroyNow(*o);
    }
}

void Engine::destroyComponentNow(Component& c) {
    // Marked dying before refreshLive(), so that the refresh already sees it. Sequences and
    // delayed calls are dropped before onDestroy.
    c.dying_ = true;
    c.refreshLive();
    scheduler_.stopOwnedBy(&c);
    cancelDelayedCalls(c, {});
    if (c.created_) c.onDestroy();
    c.cut();
    auto& list = c.object_->components_;
    // Looked up only now, since onDestroy may have changed the list. `c` must not be used after
    // the erase.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Engine::destroyNow(Object& o) {
    if (o.dying_) return;
    forEachInTree(o, [](Object& x) { x.dying_ = true; });
    o.refreshActive();  // onDisable over the subtree, sequences stopped
    // Collected as Refs before any onDestroy runs: a callback may add or remove components, and
    // one that is gone by its turn reads null.
    std::vector<Ref<Component>> comps;
    forEachInTree(o, [&](Object& x) {
        for (const auto& c : x.components_) comps.emplace_back(c.get());
    });
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c) continue;
        c->dying_ = true;
        scheduler_.stopOwnedBy(c);
        cancelDelayedCalls(*c, {});
        if (c->created_) c->onDestroy();
    }
    // A separate pass after the last onDestroy, so no callback meets a part of the subtree that
    // has already been cut.
    forEachInTree(o, [](Object& x) {
        for (const auto& c : x.components_) c->cut();
        x.cut();
    });
    auto owned = o.detach();  // freed here, with its children and components
}

void Engine::destroySceneObjects(Scene& s) {
    // Copied because destroyNow() detaches each root, which changes the scene's own list during
    // the walk.
    std::vector<Ref<Object>> roots;
    for (const auto& r : s.roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (Object* o = r.get()) destroyNow(*o);
}

namespace {
// Depth first, an object's own component before its children's. Unless inactive ones are included,
// an inactive object ends the search of its whole branch.
Component* findIn(const Object& o, const TypeInfo& type, bool includeInactive) {
    if (!includeInactive && !o.activeInHierarchy()) return nullptr;
    if (Component* c = o.getComponent(type)) return c;
    for (const auto& child : o.children())
        if (Component* c = findIn(*child, type, includeInactive)) return c;
    return nullptr;
}
}  // namespace

Component* Engine::findComponent(const TypeInfo& type, bool includeInactive) const {
    for (Object* r : roots())
        if (Component* c = findIn(*r, type, includeInactive)) return c;
    return nullptr;
}

// ---- scenes ----

void Engine::startScene(Scene& s) {
    // Set before the roots are refreshed, so components waking up find their scene running. Roots
    // they create meanwhile are not in the copied list, but createObjectIn() refreshes those
    // itself.
    s.running_ = true;
    std::vector<Ref<Object>> roots;
    for (const auto& r : s.roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (Object* o = r.get()) o->refreshActive();
}

void Engine::switchScene(std::unique_ptr<Scene> next) {
    std::unique_ptr<Scene> old = std::move(active_);
    // The new scene takes the place first, so whatever the old objects' onDestroy creates in the
    // active scene lands in the new one. The queue is then emptied before the new scene's objects
    // wake.
    active_ = std::move(next);
    destroySceneObjects(*old);
    old->running_ = false;
    processDestroyQueue();
    startScene(*active_);
}

}  // namespace furrow
