#pragma once
// The gameplay scene's loading screen and opening cut scene, and leaving the
// scene: restart and next level reload it after a wait on the real clock,
// home opens the main menu. The loading bar fills while the loading screen
// is up, until it is full.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/util/Ui.h"

namespace furrow::game {

class LevelLoading : public Component {
public:
    static constexpr float kCutSceneSeconds = 31.0f;
    static constexpr float kCutSceneLinger = 0.3f;
    static constexpr float kReloadWait = 3.0f;  // real seconds before a reload
    static constexpr int kMainMenuScene = 1;

    Ref<Object> loadingPanel;
    Ref<Slider> LoadingSlider;
    Ref<Text> loading_Text;
    // Loading-bar speed in bar units per second, and the loading screen's length in seconds.
    float timeSmoother = 2.0f;
    Ref<Object> gameStartCutScene;
    // The fly-over's skip control: gone the moment the fly-over ends, so it
    // never takes a tap meant for the level's first instruction.
    Ref<Object> cutSceneSkip;

    void onUpdate() override;

    // The loading screen, up for timeSmoother seconds of game time.
    void showLoadingScreen();
    void hideLoadingScreen();
    bool loadingShown() const;
    // The one-time opening cut scene: `activateLevel` runs when it ends (after
    // kCutSceneSeconds), the cut scene object goes kCutSceneLinger later.
    void playOpeningCutScene(std::function<void()> activateLevel);
    bool cutScenePlaying() const { return cutScene_.running(); }
    // The player tapped through the fly-over: it ends now, as if its time were up.
    void skipOpeningCutScene();
    // Seen before: the cut scene object goes at once.
    void dropOpeningCutScene();
    // The loading screen, then the active scene again after kReloadWait real seconds.
    void reloadScene();
    // The loading screen, then the main menu.
    void goHome();

    static void reflect(Reflector<LevelLoading>& r);

private:
    Sequence LoadingScreen();
    Sequence OpeningCutScene();
    Sequence ReloadScene();
    void endOpeningCutScene();
    SequenceHandle cutScene_;
    std::function<void()> activateLevel_;
};

}  // namespace furrow::game
