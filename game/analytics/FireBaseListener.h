#pragma once
// The screens' and the level's analytics events. Each method logs one event
// whose name carries everything (there are no parameters); scene data binds
// the methods to the opening and closing of the screens their names state,
// through the OnEvent_Firebase relays on those screens. One listener per
// scene, at "/ScreenEvents" (prefab analytics/screen_events).
//
// M is the stored "CurrentMode", L the stored "SelectedLevel" + 1. "now"
// names read the store at the moment of the call; the level's panels
// (objective, pause, complete, failed) and the garage's name the mode and
// level the listener saw when it was last shown (cached), so a level that
// unlocks the next one still reports its own number when its panel closes.
//
//   Mode_2_Level_5_Started, Mode_2_Level_5_Objective_Shown, Mode_2Level_5_Interstitial_AD_Requested
//
// An event is dropped unless the analytics client has started.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace furrow::game {

class FireBaseListener : public Component {
public:
    void onEnable() override { SetModeAndLevelNo(); }
    void SetModeAndLevelNo();

    void MenuScreenOpen();
    void MenuScreenClose();
    void Exit_Panel_Opened();
    void Exit_Panel_Closed();
    void ModeSelectionOpen();
    void ModeSelectionClose();
    void LevelSelectionOpen();
    void LevelSelectionClose();
    void PlayerSelectionOpen();
    void PlayerSelectionClose();
    void GamePlay_Scene_Opened();
    void GamePlay_Scene_Closed() {}  // no event
    void Objective_Panel_Opened();
    void Objective_Panel_Closed();
    void Pause_Panel_Opened();
    void Pause_Panel_Closed();
    void LevelComplete_Panel_Opened();
    void LevelComplete_Panel_Closed();
    void LevelFailed_Panel_Opened();
    void LevelFailed_Panel_Closed();
    void Interstitial_AD_Requested();
    void Interstitial_AD_Loaded();

    // The numbers the cached names use.
    int cachedMode() const { return currentModeIndex; }
    int cachedLevel() const { return currentLevelIndex; }

    static void reflect(Reflector<FireBaseListener>& r);

private:
    // "Mode_<M>_Level_<L>_<what>" with the cached numbers.
    std::string cachedLevelEvent(std::string_view what) const;

    int currentModeIndex = 0;
    int currentLevelIndex = 1;
};

}  // namespace furrow::game
