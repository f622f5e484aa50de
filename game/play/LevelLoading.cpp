/*
 * Runs the loading panel, the opening cut scene and the scene changes as sequences that wait
 * without blocking the frame. The cut scene has two ways out, its time running up or a skip, and
 * both end it first and drop its object after. Whichever comes first takes the stored callback, so
 * the level is activated once per cut scene.
 */
#include "game/play/LevelLoading.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/play/LevelLinks.h"
#include "game/sound/SoundManager.h"
#include "game/state/Progress.h"

namespace furrow::game {

void LevelLoading::reflect(Reflector<LevelLoading>& r) {
    r.field("loadingPanel", &LevelLoading::loadingPanel)
        .field("LoadingSlider", &LevelLoading::LoadingSlider)
        .field("loading_Text", &LevelLoading::loading_Text)
        .field("timeSmoother", &LevelLoading::timeSmoother)
        .field("gameStartCutScene", &LevelLoading::gameStartCutScene)
        .field("cutSceneSkip", &LevelLoading::cutSceneSkip);
    r.op("reloadScene", &LevelLoading::reloadScene)
        .op("goHome", &LevelLoading::goHome)
        .op("skipOpeningCutScene", &LevelLoading::skipOpeningCutScene);
}

bool LevelLoading::loadingShown() const { return loadingPanel && loadingPanel->activeInHierarchy(); }

void LevelLoading::onUpdate() {
    // The bar fills while the loading screen is up (also over a reload's wait) until it is full.
    if (!LoadingSlider || !loadingShown()) return;
    const float value = sliderValue(LoadingSlider);
    if (value >= 99.0f) return;
    setSliderValue(LoadingSlider, value + engine().clock().frameTime() * timeSmoother);
}

void LevelLoading::showLoadingScreen() { startSequence(LoadingScreen()); }
void LevelLoading::hideLoadingScreen() { setActive(loadingPanel, false); }

Sequence LevelLoading::LoadingScreen() {
    setActive(loadingPanel, true);
    co_await wait(timeSmoother);
    setActive(loadingPanel, false);
}

void LevelLoading::playOpeningCutScene(std::function<void()> activateLevel) {
    activateLevel_ = std::move(activateLevel);
    cutScene_ = startSequence(OpeningCutScene());
}

Sequence LevelLoading::OpeningCutScene() {
    level::setTruckControls(false);
    setActive(loadingPanel, false);
    setActive(gameStartCutScene, true);
    co_await wait(kCutSceneSeconds);
    endOpeningCutScene();
    co_await wait(kCutSceneLinger);
    dropOpeningCutScene();
}

void LevelLoading::endOpeningCutScene() {
    setActive(cutSceneSkip, false);
    progress::markInitialCutScenePlayed();
    // The callback is emptied before it runs, so a skip that arrives during the linger finds
    // nothing left to activate.
    if (auto activate = std::exchange(activateLevel_, nullptr)) activate();
}

void LevelLoading::skipOpeningCutScene() {
    // During the 0.3 s linger the sequence still runs but the callback is already gone, so both
    // conditions are needed.
    if (!cutScene_.running() || !activateLevel_) return;
    // Stopped first: otherwise the sequence would wake at 31 s and end the cut scene a second
    // time.
    cutScene_.stop();
    SoundManager::click();
    endOpeningCutScene();
    dropOpeningCutScene();
}

void LevelLoading::dropOpeningCutScene() {
    if (gameStartCutScene) engine().destroy(*gameStartCutScene);
}

void LevelLoading::reloadScene() { startSequence(ReloadScene()); }

Sequence LevelLoading::ReloadScene() {
    setActive(loadingPanel, true);
    // A pause or failed-level hold slows game time to a hundredth, where these 3 s would last 300
    // s.
    co_await waitReal(kReloadWait);
    engine().scenes().loadAsync(engine().scenes().activeName());
}

void LevelLoading::goHome() {
    setActive(loadingPanel, true);
    engine().scenes().loadAsync(kMainMenuScene);
}

}  // namespace furrow::game
