#pragma once
// The main menu (scene 1): the coin balance and the player's name, the
// menu's panels (settings, free coins, spin wheel, exit question), the
// rewards kit's daily screen, free coins for a rewarded video, the web links,
// the music switch, and PLAY, which leads to mode selection (scene 2) through
// the loading panel's timed fill. (The reward box opens and closes itself.)
//
// Other screens reach the menu of the running scene through `msh`; the
// vehicle store leaves one bit for mode selection in `backFromPlayerSelection`.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Hold.h"
#include "engine/core/Ref.h"
#include "game/util/SingletonRef.h"
#include "game/util/Ui.h"

namespace furrow::game {

class MainMenu_Manager : public Component {
public:
    // The menu that registered first (a destroyed one counts as absent).
    static inline SingletonRef<MainMenu_Manager> msh;
    // Set when the player leaves the vehicle store by its Back button; read
    // and cleared by mode selection, which then opens the stored mode's levels.
    static inline bool backFromPlayerSelection = false;

    Ref<Text> UserCoinsText;
    Ref<Text> playerNameText;
    Ref<Object> mainMenu;
    Ref<Object> spinWheelPanel;
    Ref<Object> spinWheelClaimPanel;
    Ref<Object> settingsPanel;
    Ref<Object> exitPanel;
    Ref<Object> freeCoinsPanel;
    Ref<Object> shopPanel;
    Ref<Object> soundButton;
    Ref<Object> soundOn;   // the sound button's face while sound is on
    Ref<Object> SoundOff;  // ... and while it is off
    bool soundState = true;
    bool isLoading = true;
    float timeSmoother = 1.0f;
    Ref<Object> loadingPanel;
    Ref<Slider> loadingBar;
    bool timerCompleted = false;
    // The app store's page address; the app's own identifier is appended.
    std::string storePageAddress = "https://play.google.com/store/apps/details?id=";

    static constexpr float kThreshold = 99.0f;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    void Play();
    void Setting_Panel_Status(bool temp);
    void SoundToggle();
    void ShowCoinsRewardVideo();
    void RewardFreeCoins();
    void OpenExitDialouge();
    void QuitYesbtn();
    void QuitNobtn();
    void FreeCOINS_Panel_Status(bool temp);
    void Shop_Panel_Status(bool temp);
    void SpinWheel_Panel_Status(bool temp);
    void ClaimSpinReward();
    void Open_DailyReward_Panel();
    void Close_DailyReward_Panel();
    void OpenPrivacyLink(std::string url);
    void OpenMoreapps(std::string url);
    void rateUsApp();
    void ShowInterstial_2();
    void updateCoins();
    void OnStart();
    void PlayButtonClickSound();

    static void reflect(Reflector<MainMenu_Manager>& r);

private:
    void showSoundState();
    void showCoins(int coins);
    // The sound switch's mute. The choice is not stored but outlives the
    // menu: the game stays silent through the levels until it is switched on.
    static inline Hold soundOff_;
};

}  // namespace furrow::game
