#pragma once
// The vehicle store (scene 3), reached after choosing a level: the tractors
// one at a time on the turntable, browsed left and right, each with its
// speed, brakes and sensitivity bars. A locked tractor shows its lock, its
// price and a buy button (and, with an ad manager, an unlock-by-video
// offer); an owned one a select button, which stores it as the tractor to
// drive and opens the gameplay (scene 4). Back returns to the level panel of
// the stored mode. Tractor 0 is always owned.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/frontend/TractorDetails.h"
#include "game/util/Ui.h"

namespace furrow::game {

class SelectionStoreHandler : public Component {
public:
    std::vector<TractorDetails> AllBusses;
    int currentSelected = 0;
    Ref<Slider> speedSlider;
    Ref<Text> speedPercentage;
    Ref<Slider> brakesSlider;
    Ref<Text> brakesPercentage;
    Ref<Slider> sensitivitySlider;
    Ref<Text> sensitivityPercentage;
    Ref<Text> tractorNameText;
    Ref<Object> leftButton;
    Ref<Object> rightButton;
    Ref<Object> watchAdToUnlockCurrentPlayerBtn;
    Ref<Object> watchAdToUnlockNextPlayerBtn;
    Ref<Object> selectPlayer;
    Ref<Object> buyPlayer;
    Ref<Object> unlockPlayerByAdBtn;
    Ref<Object> lockImage;
    Ref<Object> freeCoinsPanel;
    Ref<Object> unlockBusPanel;
    Ref<Object> notEnoughCoins;
    Ref<Text> costOfPlayerText;
    Ref<Text> UserCoinsText;
    bool isLoading = true;
    Ref<Slider> LoadingSlider;
    Ref<Object> loadingPanel;
    float timeSmoother = 1.0f;
    int nextSceneIndex = 0;
    int previousSceneIndex = 0;
    float notEnoughCoinsSeconds = 3.0f;  // game seconds the pop-up stays by itself
    float loadDelay = 3.0f;              // real seconds of the loading panel before the level loads

    static constexpr float kFull = 100.0f;

    void onStart() override;
    void onUpdate() override;

    void leftRightState(bool temp);
    void buyProduct();
    void selectedPlayer();
    void UnlockBusByAdBtn_Panel_Status(bool temp);
    void WatchVideoToUnlockCurrentPlayer();
    void UnlockCurrentPlayerRewarded();
    void WatchVideoToUnlockNextPlayer();
    void FreeCOINS_Panel_Status(bool temp);
    void ShowCoinsRewardVideo();
    void RewardFreeCoins();
    void CloseNotEnoughPanel();
    void BackBtn();
    void updateCoins();
    void PlayButtonClickSound();

    static void reflect(Reflector<SelectionStoreHandler>& r);

private:
    void showCoins(int coins);
    void checkUnlockedState();
    void PlayerDetails(int modelNo);
    void showModel();
    Sequence DisableAfterDelay();
    Sequence LoadScene(int sceneNO);
    bool valid(int tractor) const { return tractor >= 0 && static_cast<size_t>(tractor) < AllBusses.size(); }
    SequenceHandle notEnough_;
    int videoFor_ = -1;  // the tractor an unlock video was asked for
    bool leaving_ = false;
};

}  // namespace furrow::game
