#include "app/Runtime.h"

#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneLoader.h"
#include "engine/script/Scenario.h"
#include "engine/settings/SettingsStore.h"
#include "game/Game.h"

namespace furrow {

struct Runtime::Impl {
    RuntimeOptions options;
    std::unique_ptr<Engine> engine;
    SceneLoader* loader = nullptr;
    std::unique_ptr<Scenario> scenario;
    SettingsStore* store = nullptr;
};

Runtime::Runtime(const RuntimeOptions& options, std::ostream& out) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
    if (!options.dataDir.empty()) Platform::setDataFolder(options.dataDir);
    if (!options.assetDir.empty()) Platform::setAssetFolder(options.assetDir);
    Platform::clearQuit();
    Log::openFile(Platform::dataFolder() / Log::kFileName);

    static bool registered = false;
    if (!registered) {
        game::registerGame();
        registered = true;
    }

    impl_->engine = std::make_unique<Engine>();
    Engine& e = *impl_->engine;
    PhysicsSystem::install(e);
    impl_->store = &e.setService(std::make_shared<SettingsStore>(Platform::dataFolder() / "settings.db"));
    impl_->loader = &e.setService(std::make_shared<SceneLoader>(e, Platform::assetFolder().string()));
    e.scenes().setBuilder([loader = impl_->loader](const SceneEntry& entry, Scene& scene) {
        return loader->loadScene(entry.file, scene);
    });
    impl_->scenario = std::make_unique<Scenario>(e, out);
    impl_->scenario->frameTime = static_cast<float>(options.frameTime);
}

Runtime::~Runtime() {
    impl_->scenario.reset();
    impl_->engine.reset();
    Log::closeFile();
}

bool Runtime::start() {
    std::vector<SceneEntry> list;
    if (auto error = impl_->loader->loadBuildList(list)) {
        logError("cannot read the scene list: {}", *error);
        return false;
    }
    Engine& e = *impl_->engine;
    e.scenes().setBuildList(std::move(list));
    const std::string& first = impl_->options.scene;
    bool asked = false;
    if (first.empty()) asked = e.scenes().load(0);
    else if (first.find_first_not_of("0123456789") == std::string::npos) asked = e.scenes().load(std::stoi(first));
    else asked = e.scenes().load(std::string_view(first));
    if (!asked) return false;
    e.runFrames(1, impl_->options.frameTime);
    if (e.scenes().loading()) return false;
    return true;
}

Engine& Runtime::engine() { return *impl_->engine; }
SettingsStore& Runtime::store() { return *impl_->store; }
SceneLoader& Runtime::loader() { return *impl_->loader; }
Scenario& Runtime::scenario() { return *impl_->scenario; }

void Runtime::runHeadless(double seconds) {
    Engine& e = *impl_->engine;
    const double dt = impl_->options.frameTime;
    for (double t = 0; t < seconds && !Platform::quitRequested(); t += dt) e.frame(dt);
}

}  // namespace furrow
