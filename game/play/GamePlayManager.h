#pragma once
// The controller of the gameplay scene's task-chain levels (the first three
// modes): it prepares screen and sound, opens the chosen level (after the
// one-time opening cut scene), owns the gameplay buttons and the objective
// dialogue, and keeps the operations the level screen binds to. The work
// behind them lives in the pieces on the same object, each owning its fields:
//   LevelLoading    loading screen, opening cut scene, restart and home
//   LevelPause      pause panel, volume sliders, music buttons
//   LevelResults    status sequence, result dialogues, rewards, coin counters
//   VehicleActions  ride, dismount, reset, attach and release
//   SeedShop        the in-level seed shop
// The pieces reach the controller only through the LevelController interface.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderComponents.h"
#include "game/play/LevelController.h"
#include "game/state/GameEnums.h"
#include "game/util/SingletonRef.h"
#include "game/util/Ui.h"
#include "kits/minimap/MinimapRoute.h"

namespace furrow {
class Input;
}

namespace furrow::game {

class TimerScript;
class LevelLoading;
class LevelPause;
class LevelResults;
class VehicleActions;
class SeedShop;

class GamePlayManager : public LevelController {
public:
    static inline SingletonRef<GamePlayManager> Ins;

    bool TestGamePlay = false;
    int selectedMode = 0;
    int selectedLevel = 0;  // the level being played, from the player's choice
    Ref<Object> coinStoreManager;
    Ref<Object> envoirment;
    VehicleControl ref_VehicleControl = VehicleControl::Buttons;
    // The level container of the chosen mode, handed over by the controller switch.
    Ref<Object> currentLevelsParent;
    std::vector<Ref<Object>> allLevels;
    std::vector<Ref<Object>> gpButtons;
    Ref<Text> objText;
    Ref<Object> objDialoug;
    Ref<Object> joystick;
    Ref<Object> joyStickArrow;
    Ref<Object> coinsTopBar;
    Ref<Canvas> uiCanvas;
    Ref<Camera> uiCamera;
    Ref<MinimapRoute> _minimapRoutes;
    Ref<Slider> fuelSlider;
    bool primaryObjectives = false;
    std::string seedToBuy;
    Ref<TimerScript> timerScript;

    // The pieces; found on this object when the scene does not name them.
    Ref<LevelLoading> loading;
    Ref<LevelPause> pause;
    Ref<LevelResults> results;
    Ref<VehicleActions> actions;
    Ref<SeedShop> shop;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    // ---- the level controller ----
    void hideButtons() override;
    void ShowControls() override;
    void levelFail_CompleteStatusEvent(bool won) override;
    void showActionButton(ActionButton which, bool shown) override;
    TimerScript* levelTimer() override;
    void levelStarted() override;
    void routeTo(Object* destination) override;
    std::optional<glm::vec3> routeHeading() const override;
    std::vector<glm::vec3> route() const override;
    void playJoystickHint() override;
    void OpenShopPanel() override;
    void delayedCoinAdder(int coins) override;
    void HandleTimer() override;
    void useLevels(Object* container) override { currentLevelsParent = Ref<Object>(container); }
    int levelIndex() const override { return selectedLevel; }
    int levelCount() const override { return static_cast<int>(allLevels.size()); }

    // ---- the controller's own operations ----
    void restartGame();
    void home();
    void DisableObjectivePanel();
    void ObjectiveDialoug();
    void ChangeCanvasToScreenSpaceOverLay();
    void ChangeCanvasToScreenSpaceCamera();
    void AllAudiosOff_RCC(bool action);
    void playButtonSound();

    static void reflect(Reflector<GamePlayManager>& r);

private:
    void findPieces();
    // Gives back the level's own holds on the clock (pause panel, failed dialogue).
    void releaseClock();
    void handleKeys(Input& in);
    void activateLevel(int index);
};

}  // namespace furrow::game
