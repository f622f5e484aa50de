#pragma once
// The engine: owns the clocks, the scenes and their objects, the sequence
// scheduler and the subsystems (physics, rendering, audio, input, platform).
//
// One frame, in order (Engine::frame):
//   1. clocks advance by the real frame time (capped), input is gathered
//   2. pending onStart calls
//   3. physics steps due this frame: onFixedUpdate, the world step, trigger callbacks
//   4. pending onStart calls (for components enabled during the steps)
//   5. onUpdate
//   6. sequences whose wait is over, delayed calls
//   7. onLateUpdate, then subsystems that follow movement (cameras, audio)
//   8. rendering
//   9. end-of-frame sequences
//  10. destruction of everything destroyed during the frame
//  11. a requested scene switch takes effect
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace furrow {

class SceneManager;
class Platform;
class SettingsStore;

// A subsystem driven by the main loop. Each hook runs at its point of the frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void frameStart() {}
    virtual void fixedStep(float /*dt*/) {}
    virtual void afterLateUpdate() {}
    virtual void render() {}
    virtual void frameEnd() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (one at a time); null when none exists.
    static Engine* current();

    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return *sceneManager_; }

    // ---- objects ----
    // A new active object at the root of the active scene, or under `parent`.
    Object& createObject(std::string name, Object* parent = nullptr);
    // A new object in a scene that is still loading (its components wake when it starts).
    Object& createObjectIn(Scene& scene, std::string name, Object* parent = nullptr);
    // Destroyed at the end of the frame; children go with their parent.
    void destroy(Object& o);
    void destroy(Component& c);
    // Moves the object's root into the kept scene, which outlives scene loads.
    void keepAcrossScenes(Object& o);

    Scene& activeScene() { return *active_; }
    Scene& keptScene() { return *kept_; }
    // Object by path from a scene root ("/Canvas/PausePanel"); the active scene
    // first, then the kept one.
    Object* find(std::string_view path) const;
    Object* findWithTag(std::string_view tag) const;  // active objects only
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findComponent(bool includeInactive = false) const;
    template <class T> std::vector<T*> findComponents(bool includeInactive = false) const;
    // The first component of a type known only by its description (a name from data).
    Component* findComponent(const TypeInfo& type, bool includeInactive = false) const;
    // Every root of every running scene, active scene first.
    std::vector<Object*> roots() const;

    // ---- loop ----
    // The most frames advance() or runFrames() run in one call: an hour of
    // play at 60 frames a second.
    static constexpr int kMaxFramesPerCall = 60 * 60 * 60;

    void frame(double realSeconds);
    // Runs frames of `frameTime` real seconds until `seconds` of game time
    // (or real time) have passed; returns the number of frames run. A
    // request that is not a number, negative, or would take more than
    // kMaxFramesPerCall frames (at the speed the game clock runs when it is
    // made) is refused with an error line and runs nothing; if the game slows
    // its clock on the way, it stops at that many frames.
    int advance(double seconds, bool realTime = false, double frameTime = 1.0 / 60.0);
    // Runs n frames; refused like advance() past kMaxFramesPerCall or for a
    // frame time that is not a positive number.
    void runFrames(int n, double frameTime = 1.0 / 60.0);
    // Why advance() or runFrames() would refuse such a request as things
    // stand (at the game clock's present speed); nothing when it would run.
    std::optional<std::string> refusalToAdvance(double seconds, bool realTime, double frameTime) const;
    std::optional<std::string> refusalToRunFrames(int n, double frameTime) const;

    void addSystem(std::shared_ptr<EngineSystem> s, std::type_index key);
    template <class T> T* system() const;
    template <class T> void addSystem(std::shared_ptr<T> s) { addSystem(std::move(s), typeid(T)); }

    // Services found by type: the one lookup for process-wide helpers.
    // Either owned by the engine (setService: the settings store, the
    // platform), or provided by a live component that implements the
    // service's interface (provide: the ad manager, the analytics client),
    // in which case the service reads as absent once that component is
    // destroyed. Null when nobody provides T.
    template <class T> T* service() const;
    template <class T> T& setService(std::shared_ptr<T> s);
    // Makes `provider` (a component implementing T) the service T for as long
    // as it lives. The first live provider keeps the place: false when
    // another live component already provides T (the newcomer then usually
    // removes itself).
    template <class T, class C>
        requires std::is_base_of_v<T, C> && std::is_base_of_v<Component, C>
    bool provide(C& provider);

    // ---- scene plumbing used by SceneManager ----
    std::unique_ptr<Scene> makeScene(std::string name, int buildIndex);
    // Ends the active scene (its objects are destroyed) and starts `next`.
    void switchScene(std::unique_ptr<Scene> next);
    void startScene(Scene& s);

    // Delayed calls by name (Component::invoke).
    void addDelayedCall(Component& c, std::string op, Value arg, float delay);
    void cancelDelayedCalls(const Component& c, std::string_view op);
    bool hasDelayedCall(const Component& c, std::string_view op) const;

private:
    friend class Object;
    friend class Component;

    enum List { UpdateList, LateList, FixedList };
    void enlist(Component& c);
    void delist(Component& c);
    void queueStart(Component& c);
    void runStarts();
    template <class F> void forEachLive(List l, F&& fn);
    void compactLists();
    void runDelayedCalls();
    void processDestroyQueue();
    void destroyNow(Object& o);
    void destroyComponentNow(Component& c);
    void destroySceneObjects(Scene& s);

    Clock clock_;
    Scheduler scheduler_;
    std::unique_ptr<SceneManager> sceneManager_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::vector<Component*> lists_[3];
    bool listsDirty_[3] = {false, false, false};
    int iterating_ = 0;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    struct DelayedCall {
        Ref<Component> target;
        std::string op;
        Value arg;
        double due;
        uint64_t earliestFrame;
    };
    std::vector<DelayedCall> delayed_;
    std::vector<std::pair<std::type_index, std::shared_ptr<EngineSystem>>> systems_;
    struct ServiceEntry {
        std::shared_ptr<void> owned;  // set by setService
        Ref<Component> provider;      // set by provide: the entry lives while it does
        void* impl = nullptr;         // the T inside `owned` or `provider`
    };
    std::unordered_map<std::type_index, ServiceEntry> services_;
};

template <class T>
T* Engine::system() const {
    // Looked up every frame by audio sources and cameras: the same type's
    // name is the same pointer within one program, so that is tried first
    // and the string compare only when it misses.
    const char* name = typeid(T).name();
    for (const auto& [k, s] : systems_)
        if (k.name() == name) return static_cast<T*>(s.get());
    for (const auto& [k, s] : systems_)
        if (k == typeid(T)) return static_cast<T*>(s.get());
    return nullptr;
}

template <class T>
T* Engine::service() const {
    auto it = services_.find(typeid(T));
    if (it == services_.end()) return nullptr;
    const ServiceEntry& e = it->second;
    return e.owned || e.provider ? static_cast<T*>(e.impl) : nullptr;
}

template <class T>
T& Engine::setService(std::shared_ptr<T> s) {
    T& ref = *s;
    services_[typeid(T)] = ServiceEntry{std::move(s), {}, &ref};
    return ref;
}

template <class T, class C>
    requires std::is_base_of_v<T, C> && std::is_base_of_v<Component, C>
bool Engine::provide(C& provider) {
    if (T* current = service<T>(); current && current != static_cast<T*>(&provider)) return false;
    services_[typeid(T)] = ServiceEntry{nullptr, Ref<Component>(&provider), static_cast<T*>(&provider)};
    return true;
}

// The service T of the current engine, or null (no engine, or nobody provides it).
template <class T>
T* findService() {
    Engine* e = Engine::current();
    return e ? e->service<T>() : nullptr;
}

template <class T>
T* Engine::findComponent(bool includeInactive) const {
    for (Object* r : roots())
        if (auto* t = r->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::findComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (Object* r : roots())
        for (auto* t : r->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

}  // namespace furrow
