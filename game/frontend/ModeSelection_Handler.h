#pragma once
// The mode panel of the selection scene (scene 2): four mode cards with
// their locks and highlight, the unlock-by-video offer for a locked mode,
// the coin balance and the free-coins offer. Choosing an unlocked mode
// stores it, hands it to the hub and opens that mode's level panel; a
// locked mode is highlighted and offers its unlock instead. Coming back
// from the vehicle store opens the stored mode's level panel at once.
//
// Mode numbers run from 1 to 4 here; entry n - 1 of each list belongs to mode n.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/state/LevelChoice.h"
#include "game/util/Ui.h"

namespace furrow::game {

class ModeSelection_Handler : public Component {
public:
    static constexpr int kModes = LevelChoice::kModes;

    std::vector<Ref<Object>> AllModesLevelSelections;
    std::vector<Ref<Object>> AllModesFlairs;
    std::vector<Ref<Object>> AllModesLocks;
    Ref<Object> ModeSelectionPanel;
    Ref<Object> freeCoinsPanel;
    Ref<Object> unlockCurrentModeWatchVideoBtn;
    Ref<Object> selectModeBtn;
    Ref<Text> UserCoinsText;
    bool isLoading = false;
    float timeSmoother = 1.0f;
    Ref<Object> loadingPanel;
    Ref<Slider> loadingBar;
    bool timerCompleted = false;
    int currentMode = 1;
    float openDelay = 0.2f;  // game seconds between the tap and the level panel

    static constexpr float kThreshold = 99.0f;

    void onStart() override;
    void onUpdate() override;

    void SelectMode(int modeIndex);
    // Opens the highlighted mode (the select button under the cards).
    void OpenSelectedMode();
    void WatchVideoToUnlockMode();
    void UnlockLevelReward();
    void ShowCoinsRewardVideo();
    void RewardFreeCoins();
    void FreeCOINS_Panel_Status(bool temp);
    void BackBtn();
    void PlayButtonClickSound();
    void updateCoins();

    static void reflect(Reflector<ModeSelection_Handler>& r);

private:
    void showCoins(int coins);
    void HighLightModeButton();
    void SelectBtnPressed();
    Sequence ModeLoadingDelay();
    Sequence OpenAfterTap();
    void openLevelPanel(int mode);
    SequenceHandle opening_;
};

}  // namespace furrow::game
