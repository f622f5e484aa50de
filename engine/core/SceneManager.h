#pragma once
// The numbered list of the game's scenes and their loading. A load asked for
// during a frame takes effect at the end of that frame; an asynchronous load
// builds the scene, reports 0.9 while its activation is held back, and
// switches at the end of the frame in which activation is allowed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Engine;
class Scene;

struct SceneEntry {
    int index;
    std::string name;
    std::string file;  // scene data, relative to the asset folder
};

class SceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    bool allowActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager {
public:
    // Fills a scene that is not running yet; returns an error text on failure.
    using Builder = std::function<std::optional<std::string>(const SceneEntry&, Scene&)>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void setBuildList(std::vector<SceneEntry> list) { list_ = std::move(list); }
    const std::vector<SceneEntry>& buildList() const { return list_; }
    const SceneEntry* entry(int index) const;
    const SceneEntry* entry(std::string_view name) const;
    void setBuilder(Builder b) { builder_ = std::move(b); }

    // Requests; false (and an error line) for an unknown scene.
    bool load(int index);
    bool load(std::string_view name);
    std::shared_ptr<SceneLoad> loadAsync(int index);
    std::shared_ptr<SceneLoad> loadAsync(std::string_view name);

    int activeIndex() const;
    std::string activeName() const;
    bool loading() const { return pending_.has_value(); }
    // How many scenes have started so far: a new value means a new scene,
    // even when the same scene was loaded again.
    unsigned long long switches() const { return switches_; }

    // Called by the engine at the end of every frame.
    void endOfFrame();

private:
    struct Pending {
        SceneEntry entry;
        std::shared_ptr<SceneLoad> op;
        std::unique_ptr<Scene> built;
    };
    bool request(const SceneEntry* e, std::shared_ptr<SceneLoad> op);

    Engine& engine_;
    std::vector<SceneEntry> list_;
    Builder builder_;
    std::optional<Pending> pending_;
    unsigned long long switches_ = 0;
};

}  // namespace furrow
