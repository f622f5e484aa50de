/*
 * Loads a scene by name behind a progress bar that lasts at least minimumSeconds. A splash starts
 * by itself towards the profile scene, and other uses come in through the two operations. All of
 * them pass through LoadAsynchronously, which drops a request while a load is running, so one
 * Loading sequence at a time drives the bar.
 */
#include "game/frontend/Load_Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "game/frontend/LoadingPanels.h"
#include "game/state/SceneNumbers.h"

namespace furrow::game {

void Load_Scene::reflect(Reflector<Load_Scene>& r) {
    r.field("Loadingbar", &Load_Scene::Loadingbar)
        .field("LoadingText", &Load_Scene::LoadingText)
        .field("isSplash", &Load_Scene::isSplash)
        .field("mainMenuSceneName", &Load_Scene::mainMenuSceneName)
        .field("minimumSeconds", &Load_Scene::minimumSeconds);
    r.op("LoadAsynchronously", &Load_Scene::LoadAsynchronously).op("LoadMainMenu", &Load_Scene::LoadMainMenu);
}

void Load_Scene::onStart() {
    if (isSplash) LoadAsynchronously(scenes::kProfileName);
}

void Load_Scene::LoadAsynchronously(std::string _name) {
    if (loading()) return;
    load_ = startSequence(Loading(std::move(_name)));
}

void Load_Scene::LoadMainMenu() { LoadAsynchronously(mainMenuSceneName); }

// The scene is built at the end of the frame that asks for it and held back
// (progress 0.9) until the minimum time has passed on the real clock.
Sequence Load_Scene::Loading(std::string name) {
    auto op = engine().scenes().loadAsync(name);
    // Must be set before the first wait, or the new scene could take over before the minimum time
    // is up.
    op->allowActivation = false;
    const double start = engine().clock().realTime();
    for (;;) {
        if (op->isDone()) {
            if (op->failed()) logError("loading: scene \"{}\" did not load", name);
            co_return;
        }
        const float elapsed = static_cast<float>(engine().clock().realTime() - start);
        const float progress = std::clamp(op->progress() / 0.9f, 0.0f, 1.0f);
        const float timeShare = minimumSeconds > 0.0f ? std::clamp(elapsed / minimumSeconds, 0.0f, 1.0f) : 1.0f;
        // The slower of the two shares is shown. With a 4 second minimum and a scene ready after 1
        // second, the bar stands at 0.25 and fills evenly until activation is allowed at 4.
        const float shown = std::min(progress, timeShare);
        setSliderValue(Loadingbar, shown);
        setText(LoadingText, percentText(shown));
        if (progress >= 1.0f && elapsed >= minimumSeconds) op->allowActivation = true;
        co_await nextFrame();
    }
}

}  // namespace furrow::game
