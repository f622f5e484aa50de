/*
 * Turns button taps into panel switches, and leaves the menu by a timer rather than by the tap
 * itself. Play only shows the loading panel; onUpdate fills the bar while that panel is visible
 * and requests mode selection once the bar reaches kThreshold. OnStart hands showCoins to a
 * balance watch, so the reward callback pays coins without touching the text. The sound switch
 * holds its mute in a static, and each opening menu reads its button's face back from the
 * listener.
 */
#include "game/frontend/MainMenu_Manager.h"

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdService.h"
#include "game/ads/FreeCoins.h"
#include "game/frontend/LoadingPanels.h"
#include "game/frontend/MenuPrefs.h"
#include "game/sound/SoundManager.h"
#include "game/state/PrefKeys.h"
#include "game/state/Prefs.h"
#include "game/state/SceneNumbers.h"
#include "game/state/StoreScriptHandler.h"
#include "kits/rewards/DailyRewards.h"

namespace furrow::game {

// Fields and operations are registered under the members' exact names, odd spellings included;
// data that refers to one of them stops matching if its string changes here.
void MainMenu_Manager::reflect(Reflector<MainMenu_Manager>& r) {
    using M = MainMenu_Manager;
    r.field("UserCoinsText", &M::UserCoinsText)
        .field("playerNameText", &M::playerNameText)
        .field("mainMenu", &M::mainMenu)
        .field("spinWheelPanel", &M::spinWheelPanel)
        .field("spinWheelClaimPanel", &M::spinWheelClaimPanel)
        .field("settingsPanel", &M::settingsPanel)
        .field("exitPanel", &M::exitPanel)
        .field("freeCoinsPanel", &M::freeCoinsPanel)
        .field("shopPanel", &M::shopPanel)
        .field("soundButton", &M::soundButton)
        .field("soundOn", &M::soundOn)
        .field("SoundOff", &M::SoundOff)
        .field("soundState", &M::soundState)
        .field("isLoading", &M::isLoading)
        .field("timeSmoother", &M::timeSmoother)
        .field("loadingPanel", &M::loadingPanel)
        .field("loadingBar", &M::loadingBar)
        .field("timerCompleted", &M::timerCompleted)
        .field("storePageAddress", &M::storePageAddress);
    r.op("Play", &M::Play)
        .op("Setting_Panel_Status", &M::Setting_Panel_Status)
        .op("SoundToggle", &M::SoundToggle)
        .op("ShowCoinsRewardVideo", &M::ShowCoinsRewardVideo)
        .op("RewardFreeCoins", &M::RewardFreeCoins)
        .op("OpenExitDialouge", &M::OpenExitDialouge)
        .op("QuitYesbtn", &M::QuitYesbtn)
        .op("QuitNobtn", &M::QuitNobtn)
        .op("FreeCOINS_Panel_Status", &M::FreeCOINS_Panel_Status)
        .op("Shop_Panel_Status", &M::Shop_Panel_Status)
        .op("SpinWheel_Panel_Status", &M::SpinWheel_Panel_Status)
        .op("ClaimSpinReward", &M::ClaimSpinReward)
        .op("Open_DailyReward_Panel", &M::Open_DailyReward_Panel)
        .op("Close_DailyReward_Panel", &M::Close_DailyReward_Panel)
        .op("OpenPrivacyLink", &M::OpenPrivacyLink)
        .op("OpenMoreapps", &M::OpenMoreapps)
        .op("rateUsApp", &M::rateUsApp)
        .op("ShowInterstial_2", &M::ShowInterstial_2)
        .op("updateCoins", &M::updateCoins)
        .op("OnStart", &M::OnStart)
        .op("PlayButtonClickSound", &M::PlayButtonClickSound);
}

void MainMenu_Manager::onCreate() {
    msh.registerFirst(*this);
}

void MainMenu_Manager::onStart() {
    // The ad service may be absent; the menu then opens without touching the banners.
    if (AdService* ads = AdService::live()) {
        ads->HideRectBanner();
        ads->ShowSimpleBannerAds();
    }
    OnStart();
}

// Separate from onStart because it is also registered as an operation: a binding can refresh the
// menu without repeating the banner calls.
void MainMenu_Manager::OnStart() {
    if (SoundManager* s = SoundManager::Get()) s->playMainMenuSounds(1.0f);
    // Only an exact 1 is cleared. An absent key reads as 0 quietly; a stored 7 is logged, reads as
    // 0 and stays in the store as it is.
    if (storedInt(keys::ComingFromGP, 0, 1, 0) == 1) keys::ComingFromGP.set(0);
    // A menu opened after switching sound off starts off too.
    soundState = !AudioListener::held(VolumeHold::SoundOff);
    showSoundState();
    const std::string name = keys::PlayerName.get();
    // "Farmer" is only displayed; the stored name stays empty.
    setText(playerNameText, name.empty() ? std::string("Farmer") : name);
    StoreScriptHandler::watchBalance(*this, &MainMenu_Manager::showCoins);
}

void MainMenu_Manager::onUpdate() {
    // isLoading is true by default, so the panel's visibility is what really starts the fill. With
    // timeSmoother 40 a bar starting at 0 reaches 99 after about 2.5 s; with the default of 1 it
    // takes 99 s.
    const std::optional<float> value =
        timedFillStep(isLoading, loadingPanel, loadingBar, timeSmoother, engine().clock().frameTime());
    // The bar stays past the threshold on the frames that follow while the scene loads in the
    // background; without timerCompleted each of them would request the load again.
    if (value && *value >= kThreshold && !timerCompleted) {
        timerCompleted = true;
        engine().scenes().loadAsync(scenes::kSelection);
    }
}

void MainMenu_Manager::PlayButtonClickSound() { SoundManager::click(); }

// Requests no scene: the visible panel lets timedFillStep run from the next update on. Both the
// panel and its bar must be assigned, or the fill never advances and the menu stays.
void MainMenu_Manager::Play() {
    PlayButtonClickSound();
    setActive(loadingPanel, true);
}

void MainMenu_Manager::Setting_Panel_Status(bool temp) {
    PlayButtonClickSound();
    setActive(settingsPanel, temp);
}

// Shows exactly one of the two faces, so call it after every change of soundState.
void MainMenu_Manager::showSoundState() {
    setActive(soundOn, soundState);
    setActive(SoundOff, !soundState);
}

void MainMenu_Manager::SoundToggle() {
    PlayButtonClickSound();
    soundState = !soundState;
    // Sound comes back by ending the hold, not by setting a volume. Because the hold is static, a
    // menu opened later can release the mute an earlier one took.
    if (soundState) soundOff_.release();
    else soundOff_ = AudioListener::hold(VolumeHold::SoundOff, 0.0f);
    showSoundState();
}

// Pays nothing itself: RewardFreeCoins goes along as the reward callback, and the free-coins panel
// stays open until that runs.
void MainMenu_Manager::ShowCoinsRewardVideo() {
    PlayButtonClickSound();
    offerFreeCoins("main menu", {*this, &MainMenu_Manager::RewardFreeCoins}, kMenuFreeCoinsText,
                   BannersHandling::SimpleBannerShowAfterAd);
}

void MainMenu_Manager::RewardFreeCoins() {
    payFreeCoins();
    setActive(freeCoinsPanel, false);
}

void MainMenu_Manager::OpenExitDialouge() {
    PlayButtonClickSound();
    setActive(exitPanel, true);
}

void MainMenu_Manager::QuitYesbtn() {
    PlayButtonClickSound();
    // Saved before quitting, since nothing after the quit can be relied on to write the
    // preferences.
    Prefs::save();
    Platform::quit();
}

void MainMenu_Manager::QuitNobtn() {
    PlayButtonClickSound();
    setActive(exitPanel, false);
}

void MainMenu_Manager::FreeCOINS_Panel_Status(bool temp) {
    PlayButtonClickSound();
    setActive(freeCoinsPanel, temp);
}

void MainMenu_Manager::Shop_Panel_Status(bool temp) {
    PlayButtonClickSound();
    setActive(shopPanel, temp);
}

// The wheel takes the menu's place, unlike the settings, shop, exit and free-coins panels, which
// leave mainMenu as it is. Opening and closing therefore switch the two in opposite directions.
void MainMenu_Manager::SpinWheel_Panel_Status(bool temp) {
    PlayButtonClickSound();
    setActive(mainMenu, !temp);
    setActive(spinWheelPanel, temp);
}

// Only leads back to the menu, closing the wheel and its claim panel together; no coins are paid
// here.
void MainMenu_Manager::ClaimSpinReward() {
    PlayButtonClickSound();
    setActive(mainMenu, true);
    setActive(spinWheelPanel, false);
    setActive(spinWheelClaimPanel, false);
}

void MainMenu_Manager::Open_DailyReward_Panel() {
    PlayButtonClickSound();
    // A missing rewards kit is logged when opening, where the tap would otherwise show no effect;
    // closing stays quiet, as there is then nothing to hide.
    if (kits::DailyRewards* daily = kits::DailyRewards::shared()) daily->ShowScreen();
    else logError("main menu: no daily rewards to show");
}

void MainMenu_Manager::Close_DailyReward_Panel() {
    PlayButtonClickSound();
    if (kits::DailyRewards* daily = kits::DailyRewards::shared()) daily->HideScreen();
}

void MainMenu_Manager::OpenPrivacyLink(std::string url) {
    PlayButtonClickSound();
    Platform::openUrl(url);
}

void MainMenu_Manager::OpenMoreapps(std::string url) {
    PlayButtonClickSound();
    Platform::openUrl(url);
}

void MainMenu_Manager::rateUsApp() {
    PlayButtonClickSound();
    // The two parts are joined with nothing between them, so storePageAddress has to end right
    // where the identifier begins, as the default does with "id=".
    Platform::openUrl(storePageAddress + std::string(Platform::kAppId));
}

void MainMenu_Manager::ShowInterstial_2() {
    logInfo("ShowInterstial_2");
    if (AdService* ads = AdService::live()) ads->ShowInterstital_2_Ads(BannersHandling::SimpleBannerShowAfterAd);
}

// Repaints on request from the wallet's total; without a wallet the text keeps what it showed.
void MainMenu_Manager::updateCoins() {
    if (StoreScriptHandler* wallet = StoreScriptHandler::storeScript.get()) showCoins(wallet->getTotalEarnedCoins());
}

void MainMenu_Manager::showCoins(int coins) { setText(UserCoinsText, std::to_string(coins)); }

}  // namespace furrow::game
