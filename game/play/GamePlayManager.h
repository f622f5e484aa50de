#pragma once
// The controller of the gameplay scene: prepares screen and sound, opens the
// chosen level (after the one-time opening cut scene), owns the on-screen
// buttons, pause, restart and home, the boarding and tool actions, and turns
// a won or failed level into the result screens and the coin reward.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderComponents.h"
#include "game/state/GameEnums.h"
#include "kits/minimap/MinimapRoute.h"
#include "game/util/Ui.h"

namespace furrow {
class Input;
}

namespace furrow::game {

class TimerScript;

class GamePlayManager : public Component {
public:
    static inline Ref<GamePlayManager> Ins;

    bool TestGamePlay = false;
    int selectedMode = 0;
    int selectedLevel = 0;
    Ref<Object> coinStoreManager;
    Ref<Object> envoirment;
    Ref<Object> gameStartCutScene;
    VehicleControl ref_VehicleControl = VehicleControl::Buttons;
    Ref<Object> currentLevelsParent;
    std::vector<Ref<Object>> allLevels;
    std::vector<Ref<Object>> gpButtons;
    Ref<Text> objText;
    Ref<Object> objDialoug;
    Ref<Text> levelRewardEarned;
    Ref<Text> totalCoinsEarned;
    Ref<Text> gameOverAllCoins;
    Ref<Object> resetBtn;
    Ref<Object> rideTractorBtn;
    Ref<Object> dismountTractorBtn;
    Ref<Object> attachToolBtn;
    Ref<Object> releaseToolBtn;
    Ref<Object> skipLevelBtn;
    Ref<Object> doubleRewardBtn;
    Ref<Object> joystick;
    Ref<Object> joyStickArrow;
    Ref<Object> coinsParticalAnimations;
    Ref<Object> completeStarAnimations;
    Ref<Object> coinsTopBar;
    Ref<Object> pauseScreen;
    Ref<Object> failedScreen;
    Ref<Object> completeScreen;
    Ref<Object> victoryScreen;
    Ref<Object> rateUsScreen;
    Ref<Object> shopPanel;
    Ref<Object> notEnoughCoinsPanel;
    Ref<Canvas> uiCanvas;
    Ref<Camera> uiCamera;
    Ref<MinimapRoute> _minimapRoutes;
    Ref<Slider> soundSlider;
    Ref<Slider> musicSlider;
    Ref<Slider> fuelSlider;
    bool isLoading = true;
    Ref<Slider> LoadingSlider;
    Ref<Text> loading_Text;
    Ref<Object> loadingPanel;
    float timeSmoother = 2.0f;
    bool displayAdOnce = false;
    bool levelCompleteTest = false;
    bool levelFailedTest = false;
    bool primaryObjectives = false;
    int totalLevelsUnlocked = 0;
    int levelRewardCoins = 0;
    int totalCoins = 0;
    std::string seedToBuy;
    Ref<TimerScript> timerScript;
    bool GameOver = false;
    bool GameCompleted = false;
    bool moveLifterUp = false;
    bool moveLifterDown = false;

    // The store page the rate button opens; the app's identifier is appended.
    std::string storePageUrl = "https://play.google.com/store/apps/details?id=";

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    // Pause panel and screen.
    void pauseGameDialoug();
    void resumeGameplay();
    void restartGame();
    void home();
    void DisableObjectivePanel();
    void ObjectiveDialoug();
    void HandleSound();
    void HandleMusic();
    void ChangeCanvasToScreenSpaceOverLay();
    void ChangeCanvasToScreenSpaceCamera();
    void AllAudiosOff_RCC(bool action);

    // Called by the level's pieces.
    void levelFail_CompleteStatusEvent(bool temp);
    void hideButtons();
    void ShowControls();
    void playButtonSound();
    void updateCoins();
    void HandleTimer();

    // Boarding and tool actions.
    void RideTractor();
    void DismountTractor();
    void ResetCurrentVehicle();
    void PlayAttachAnim();
    void PlayDettachAnim();
    void EnableTool();
    void DisableTool();
    void AttachDettachTool(bool status);

    // Results and rewards.
    void levelCompleteDialoug();
    void LevelCompleted() { levelCompleteDialoug(); }
    void levelFailedDialoug();
    void next();
    void ShowDoubleCoinsRewardVideo();
    void ShowSkipLevelRewardedVideo();
    void ShowReviveRewardedVideo();
    void ShowRewardedCoinsVideo();
    void RateNow();
    void RateCancleBtnPressed();
    void OpenMoreapps(std::string url);
    void StartCompletePanelAnimations();
    void delayedCoinAdder(int rewardAmount);
    void AddCheckPointCoins(int amount) { delayedCoinAdder(amount); }
    void delayedTotalCoinAdder();
    void DoubleTheReward();
    void SkipLevelReward();
    void ReviveReward();
    void RewardFreeCoins();

    static void reflect(Reflector<GamePlayManager>& r);

private:
    void handleKeys(Input& in);
    Sequence LoadingScreen();
    Sequence OpeningCutScene();
    Sequence StatusSequence(bool temp);
    Sequence ReloadScene();
    Sequence Ride();
    Sequence Dismount();
    Sequence EnableToolSteps();
    Sequence ResetLock();
    Sequence StarSequence();
    Sequence CountUp(Ref<Text> label, int upTo);
    Sequence CoinAdder(int n);
    Sequence RateThenComplete();
    void activateLevel(int index);
    void unlockNextLevel();
    void rewardedOffer(const char* rewardOp, std::string text);
};

}  // namespace furrow::game
