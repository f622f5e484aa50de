#pragma once
// The level-model controller: the fourth mode's timed free-roam levels. It
// shows the chosen level behind a loading screen, plays the level's opening
// cut scene (the skip button from half its length), shows the objective once,
// handles pause, restart, home and next, and turns the level's end (its goal
// met, its time run out, the water) into the complete or failed screen,
// paying the level's reward and opening the next level ("TotalLevelsUnlocked").
// It has no checkpoint chain: the farm-task volumes ask runsTaskChain() and
// report their work through volumeDone(), which the level's goal counts.
//
// Its levels are the children of the container the controller switch hands
// it (`Levels`, index = level); each carries a LevelModel_Handler and a
// LevelGoal. Its screens are its own (prefabs/ui/model_level_ui.json).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Hold.h"
#include "engine/core/Ref.h"
#include "game/play/LevelController.h"
#include "game/tasks/LevelModel_Handler.h"
#include "game/util/SingletonRef.h"
#include "game/util/Ui.h"
#include "kits/minimap/MinimapRoute.h"

namespace furrow {
class Input;
class SceneLoad;
}

namespace furrow::game {

class LevelGoal;

class GameplayScript_Handler : public LevelController {
public:
    static constexpr float kPausedSpeed = 0.01f;  // pause and the failed screen slow the world, never stop it
    static constexpr float kResultDelay = 2.0f;     // seconds from the level's end to its screen
    static constexpr float kSliderStep = 0.006f;    // the loading bar, per physics step
    static constexpr int kCountStep = 25;           // the coin count-up counts in 25s
    static constexpr float kCountSeconds = 0.01f;   // between two numbers of the count-up
    static constexpr int kMainMenuScene = 1;

    // The first controller created in the scene (empty again once its scene is gone).
    static inline SingletonRef<GameplayScript_Handler> gsh;

    Ref<Object> objDialoug;
    Ref<Text> objText;
    std::vector<Ref<Object>> gpButtons;
    Ref<Object> pauseScreen;
    Ref<Object> failedScreen;
    Ref<Object> completeScreen;
    std::vector<Ref<Object>> Levels;
    int selectedLevel = 0;
    int unlockedLevel = 0;
    Ref<Object> skipCutScene;     // the skip button of the opening cut scene
    Ref<Text> totalCoinsEarned;   // the coin count-up on the complete screen
    Ref<Text> levelReward;        // the level's reward on the complete screen
    Ref<Text> timerText;
    Ref<Object> rewardedAd;       // the offer of more time for a video
    Ref<Image> spinnerImage;      // the offer's countdown ring
    float timeToBeAlotedAfterRewardedVideo = 30.0f;
    Ref<Object> timeBar;
    bool Isloading = true;
    Ref<Slider> LoadingSlider;    // 0 to 1
    Ref<Text> loading_Text;
    Ref<Object> loadingScreen;
    float loadingScreenDisplayTime = 2.0f;
    Ref<Text> levelTitle;         // the level's number and name on the loading screen
    Ref<Text> goalText;           // the HUD's count of the goal ("2 / 5")
    Ref<MinimapRoute> _minimapRoutes;

    void onCreate() override;
    void onStart() override;
    void onFixedUpdate() override;
    void onLateUpdate() override;

    // ---- the operations its screens bind to ----
    void ObjectiveDialoug();
    void DisableObjectivePanel();
    void playButtonSound();
    void skipButtonPressed();
    // The skip button: a click, and the level's cut scene ends now.
    void SkipCutScene();
    void showButtons();
    void displayTimerScript();
    void VideoRewarded();
    void ShowReviveRewardedVideo();
    void pauseGameDialoug();
    void resumeGameplay();
    void restartGame();
    void home();
    void next();
    LevelModel_Handler* returnLevelModelHandler() const { return currentLevelModel.get(); }
    LevelGoal* goal() const;
    // The count-up's numbers: 0, 25, 50 ... while below `total`, then `total`
    // itself, so the label ends on the balance the wallet holds.
    static std::vector<int> countUpNumbers(int total);

    // ---- the level controller ----
    void hideButtons() override;
    void ShowControls() override { showButtons(); }
    void levelFail_CompleteStatusEvent(bool won) override;
    TimerScript* levelTimer() override;
    void routeTo(Object* destination) override;
    std::optional<glm::vec3> routeHeading() const override;
    int levelIndex() const override { return selectedLevel; }
    int levelCount() const override { return static_cast<int>(Levels.size()); }
    bool runsTaskChain() const override { return false; }
    void volumeDone(Object& volume) override;
    std::vector<Object*> goalTargets() const override;
    std::string goalProgress() const override;
    void useLevels(Object* container) override;

    static void reflect(Reflector<GameplayScript_Handler>& r);

private:
    void showLevel();
    void handleKeys(Input& in);
    void leave(bool toMainMenu);
    void completeDialog();
    void failedDialog();
    Sequence LoadingSequence();
    Sequence ResultSequence(bool won);
    Sequence ReloadSequence(std::shared_ptr<SceneLoad> load);
    Sequence CountUp(int total);

    Ref<LevelModel_Handler> currentLevelModel;
    // The game clock held slow while the pause screen / the failed screen is
    // up; leaving the level lets both go.
    Hold pauseHold_;
    Hold resultHold_;
    // The world waits while the objective is read: its countdown starts at GO.
    Hold objectiveHold_;
    bool primaryObjectives = false;
    bool resultStarted_ = false;
    int totalCoins = 0;
};

}  // namespace furrow::game
