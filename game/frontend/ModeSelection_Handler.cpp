/*
 * Keeps the highlighted mode both in currentMode and in the stored CurrentMode key, and opens its
 * levels in stages: SelectMode stores and highlights, OpenAfterTap waits, SelectBtnPressed tells
 * the hub, and ModeLoadingDelay swaps the panels. None of these stages checks the lock.
 * HighLightModeButton derives locks and buttons from the stored flags on each call, so an unlock
 * has to store its flag first and redraw afterwards. Apart from that, onUpdate runs the loading
 * bar and requests gameplay once when it is full enough.
 */
#include "game/frontend/ModeSelection_Handler.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "game/ads/AdService.h"
#include "game/ads/FreeCoins.h"
#include "game/frontend/LoadingPanels.h"
#include "game/frontend/MainMenu_Manager.h"
#include "game/frontend/MenuPrefs.h"
#include "game/sound/SoundManager.h"
#include "game/state/Game_Controller.h"
#include "game/state/PrefKeys.h"
#include "game/state/Prefs.h"
#include "game/state/Progress.h"
#include "game/state/SceneNumbers.h"
#include "game/state/StoreScriptHandler.h"

namespace furrow::game {

void ModeSelection_Handler::reflect(Reflector<ModeSelection_Handler>& r) {
    using M = ModeSelection_Handler;
    r.field("AllModesLevelSelections", &M::AllModesLevelSelections)
        .field("AllModesFlairs", &M::AllModesFlairs)
        .field("AllModesLocks", &M::AllModesLocks)
        .field("ModeSelectionPanel", &M::ModeSelectionPanel)
        .field("freeCoinsPanel", &M::freeCoinsPanel)
        .field("unlockCurrentModeWatchVideoBtn", &M::unlockCurrentModeWatchVideoBtn)
        .field("selectModeBtn", &M::selectModeBtn)
        .field("UserCoinsText", &M::UserCoinsText)
        .field("isLoading", &M::isLoading)
        .field("timeSmoother", &M::timeSmoother)
        .field("loadingPanel", &M::loadingPanel)
        .field("loadingBar", &M::loadingBar)
        .field("timerCompleted", &M::timerCompleted)
        .field("currentMode", &M::currentMode)
        .field("openDelay", &M::openDelay);
    r.op("SelectMode", &M::SelectMode)
        .op("OpenSelectedMode", &M::OpenSelectedMode)
        .op("WatchVideoToUnlockMode", &M::WatchVideoToUnlockMode)
        .op("UnlockLevelReward", &M::UnlockLevelReward)
        .op("ShowCoinsRewardVideo", &M::ShowCoinsRewardVideo)
        .op("RewardFreeCoins", &M::RewardFreeCoins)
        .op("FreeCOINS_Panel_Status", &M::FreeCOINS_Panel_Status)
        .op("BackBtn", &M::BackBtn)
        .op("PlayButtonClickSound", &M::PlayButtonClickSound)
        .op("updateCoins", &M::updateCoins);
}

void ModeSelection_Handler::onStart() {
    if (AdService* ads = AdService::live()) {
        ads->HideRectBanner();
        ads->ShowSimpleBannerAds();
    }
    // Written as one transaction ahead of the reads below, so a first run cannot end up with a
    // current mode but no open first mode.
    auto opening = Prefs::transaction();
    if (!keys::CurrentMode.present()) keys::CurrentMode.set(1);
    progress::openFirstMode();
    opening.commit();
    // From here on the checked number is used instead of the raw key: a stored 9 is logged and
    // becomes mode 1, which keeps the list indices valid.
    const int stored = storedInt(keys::CurrentMode, 1, kModes, 1);
    currentMode = stored;
    if (MainMenu_Manager::backFromPlayerSelection) {
        // The flag is static and outlives the scene. Left set, it would make the next visit from
        // the main menu skip the mode cards too.
        MainMenu_Manager::backFromPlayerSelection = false;
        // The hub learns the mode before its level panel is shown, the same order a tap follows.
        if (Game_Controller* hub = Game_Controller::Instance()) hub->setModeFromNumber(stored);
        openLevelPanel(stored);
    } else {
        // Any other way in starts over at mode 1, in the store as well: a stored 3 becomes 1. The
        // stored mode thus survives only a return from the vehicle store.
        keys::CurrentMode.set(1);
        currentMode = 1;
    }
    // Runs after both branches because it draws from currentMode, which they have settled by now.
    HighLightModeButton();
    StoreScriptHandler::watchBalance(*this, &ModeSelection_Handler::showCoins);
}

void ModeSelection_Handler::onUpdate() {
    // isLoading starts false here, unlike in the main menu, so showing the panel is not enough;
    // the flag has to be set as well before the bar moves.
    const std::optional<float> value =
        timedFillStep(isLoading, loadingPanel, loadingBar, timeSmoother, engine().clock().frameTime());
    if (value && *value >= kThreshold && !timerCompleted) {
        // Set before the request, so the frames that still run during the load do not ask for
        // gameplay again.
        timerCompleted = true;
        engine().scenes().loadAsync(scenes::kGameplay);
    }
}

void ModeSelection_Handler::PlayButtonClickSound() { SoundManager::click(); }

void ModeSelection_Handler::HighLightModeButton() {
    // List entries count from 0 and modes from 1: entry 2 shows the lock of mode 3.
    for (size_t i = 0; i < AllModesLocks.size(); ++i)
        setActive(AllModesLocks[i], !modeOpen(static_cast<int>(i) + 1));
    for (const auto& flair : AllModesFlairs) setActive(flair, false);
    // All highlights are off by now; a mode without an entry in the list simply gets none, instead
    // of an index past the end.
    if (currentMode >= 1 && static_cast<size_t>(currentMode) <= AllModesFlairs.size())
        setActive(AllModesFlairs[static_cast<size_t>(currentMode - 1)], true);
    const bool unlocked = modeOpen(currentMode);
    // The select button and the video offer exclude each other, both following the one flag read
    // above.
    setActive(selectModeBtn, unlocked);
    setActive(unlockCurrentModeWatchVideoBtn, !unlocked);
}

// A mode's lock is its video offer: a locked mode is highlighted with the
// unlock offer in place of the select button, and its levels open like an
// unlocked mode's (the offer stays until a video has paid).
void ModeSelection_Handler::SelectMode(int modeIndex) {
    PlayButtonClickSound();
    // Checked before anything is stored, so a bad number from a binding leaves the key, the
    // highlight and a pending opening untouched.
    if (modeIndex < 1 || modeIndex > kModes) {
        logError("mode selection: there is no mode {}", modeIndex);
        return;
    }
    keys::CurrentMode.set(modeIndex);
    currentMode = keys::CurrentMode.get();
    HighLightModeButton();
    // The latest tap wins. With openDelay 0.2, tapping mode 2 and then mode 3 after 0.1 s drops
    // the first wait, and only mode 3 opens, 0.2 s after the second tap.
    opening_.stop();
    opening_ = startSequence(OpenAfterTap());
}

// Takes the same route as a tap on the card, including the store, the redraw and the delay.
void ModeSelection_Handler::OpenSelectedMode() { SelectMode(currentMode); }

Sequence ModeSelection_Handler::OpenAfterTap() {
    co_await wait(openDelay);
    SelectBtnPressed();
}

// The sequence is started first but suspends before it opens anything, so the hub already has the
// mode when the level panel appears.
void ModeSelection_Handler::SelectBtnPressed() {
    startSequence(ModeLoadingDelay());
    if (Game_Controller* hub = Game_Controller::Instance()) hub->setModeFromNumber(currentMode);
}

Sequence ModeSelection_Handler::ModeLoadingDelay() {
    // Real time, unlike openDelay: this wait also ends while game time stands still.
    co_await waitReal(0.01f);
    openLevelPanel(currentMode);
}

void ModeSelection_Handler::openLevelPanel(int mode) {
    // A mode without a level panel changes nothing, so the mode cards stay up rather than leaving
    // an empty screen.
    if (mode < 1 || static_cast<size_t>(mode) > AllModesLevelSelections.size()) return;
    // The other panels are hidden first, so two modes' levels are never active together. For mode
    // 2, entries 0, 2 and 3 go off, then entry 1 comes on and the cards disappear.
    for (size_t i = 0; i < AllModesLevelSelections.size(); ++i)
        if (static_cast<int>(i) != mode - 1) setActive(AllModesLevelSelections[i], false);
    setActive(AllModesLevelSelections[static_cast<size_t>(mode - 1)], true);
    setActive(ModeSelectionPanel, false);
}

void ModeSelection_Handler::WatchVideoToUnlockMode() {
    PlayButtonClickSound();
    // Keeps the player from watching a video for a mode that is already open.
    if (modeOpen(currentMode)) {
        logError("mode selection: mode {} is already unlocked", currentMode);
        return;
    }
    AdService* ads = AdService::live();
    if (!ads) {
        logError("mode selection: unlocking a mode needs an ad manager; not offered");
        return;
    }
    ads->ShowRewardedAds(RewardAction(*this, &ModeSelection_Handler::UnlockLevelReward), "YOU HAVE UNLOCKED A NEW MODE",
                         BannersHandling::SimpleBannerShowAfterAd);
}

// The callback carries no mode number: it unlocks currentMode as it stands when the reward
// arrives. The redraw then removes the lock and puts the select button in place of the offer.
void ModeSelection_Handler::UnlockLevelReward() {
    progress::unlockMode(currentMode);
    HighLightModeButton();
}

void ModeSelection_Handler::ShowCoinsRewardVideo() {
    offerFreeCoins("mode selection", {*this, &ModeSelection_Handler::RewardFreeCoins}, kMenuFreeCoinsText,
                   BannersHandling::SimpleBannerShowAfterAd);
}

void ModeSelection_Handler::RewardFreeCoins() {
    payFreeCoins();
    setActive(freeCoinsPanel, false);
}

void ModeSelection_Handler::FreeCOINS_Panel_Status(bool temp) {
    PlayButtonClickSound();
    setActive(freeCoinsPanel, temp);
}

// Back from the mode cards leads home to the main menu.
void ModeSelection_Handler::BackBtn() {
    PlayButtonClickSound();
    engine().scenes().loadAsync(scenes::kMainMenu);
}

// Without a wallet the shown balance is left alone.
void ModeSelection_Handler::updateCoins() {
    if (StoreScriptHandler* wallet = StoreScriptHandler::storeScript.get()) showCoins(wallet->getTotalEarnedCoins());
}

void ModeSelection_Handler::showCoins(int coins) { setText(UserCoinsText, std::to_string(coins)); }

}  // namespace furrow::game
