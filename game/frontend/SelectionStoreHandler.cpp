/*
 * Runs the vehicle store: the player pages through the tractors, sees their ratings, and selects
 * an owned one or gets a locked one with coins or a rewarded video. Nearly everything hangs on
 * currentSelected, and each change of it or of ownership is followed by checkUnlockedState, which
 * rebuilds the details and buttons from the stored flags. Coins are spent through the wallet,
 * whose balance watcher keeps the shown figure current. Leaving, forwards to the level or back to
 * the menu, happens once per visit, guarded by leaving_.
 */
#include "game/frontend/SelectionStoreHandler.h"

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
#include "game/state/PrefKeys.h"
#include "game/state/Prefs.h"
#include "game/state/Progress.h"
#include "game/state/StoreScriptHandler.h"

namespace furrow::game {

namespace {
// Fetched afresh at each use and may be null, so callers test it first.
StoreScriptHandler* wallet() { return StoreScriptHandler::storeScript.get(); }

// Owned tractors read 1; anything else is locked (and a value of another
// type says so in the log).
bool owned(int tractor) { return storedFlag(keys::UnlockedPlayer(tractor), false); }
}  // namespace

void SelectionStoreHandler::reflect(Reflector<SelectionStoreHandler>& r) {
    using S = SelectionStoreHandler;
    r.field("AllBusses", &S::AllBusses)
        .field("currentSelected", &S::currentSelected)
        .field("speedSlider", &S::speedSlider)
        .field("speedPercentage", &S::speedPercentage)
        .field("brakesSlider", &S::brakesSlider)
        .field("brakesPercentage", &S::brakesPercentage)
        .field("sensitivitySlider", &S::sensitivitySlider)
        .field("sensitivityPercentage", &S::sensitivityPercentage)
        .field("tractorNameText", &S::tractorNameText)
        .field("leftButton", &S::leftButton)
        .field("rightButton", &S::rightButton)
        .field("watchAdToUnlockCurrentPlayerBtn", &S::watchAdToUnlockCurrentPlayerBtn)
        .field("watchAdToUnlockNextPlayerBtn", &S::watchAdToUnlockNextPlayerBtn)
        .field("selectPlayer", &S::selectPlayer)
        .field("buyPlayer", &S::buyPlayer)
        .field("unlockPlayerByAdBtn", &S::unlockPlayerByAdBtn)
        .field("lockImage", &S::lockImage)
        .field("freeCoinsPanel", &S::freeCoinsPanel)
        .field("unlockBusPanel", &S::unlockBusPanel)
        .field("notEnoughCoins", &S::notEnoughCoins)
        .field("costOfPlayerText", &S::costOfPlayerText)
        .field("UserCoinsText", &S::UserCoinsText)
        .field("isLoading", &S::isLoading)
        .field("LoadingSlider", &S::LoadingSlider)
        .field("loadingPanel", &S::loadingPanel)
        .field("timeSmoother", &S::timeSmoother)
        .field("nextSceneIndex", &S::nextSceneIndex)
        .field("previousSceneIndex", &S::previousSceneIndex)
        .field("notEnoughCoinsSeconds", &S::notEnoughCoinsSeconds)
        .field("loadDelay", &S::loadDelay);
    r.op("leftRightState", &S::leftRightState)
        .op("buyProduct", &S::buyProduct)
        .op("selectedPlayer", &S::selectedPlayer)
        .op("UnlockBusByAdBtn_Panel_Status", &S::UnlockBusByAdBtn_Panel_Status)
        .op("WatchVideoToUnlockCurrentPlayer", &S::WatchVideoToUnlockCurrentPlayer)
        .op("UnlockCurrentPlayerRewarded", &S::UnlockCurrentPlayerRewarded)
        .op("WatchVideoToUnlockNextPlayer", &S::WatchVideoToUnlockNextPlayer)
        .op("FreeCOINS_Panel_Status", &S::FreeCOINS_Panel_Status)
        .op("ShowCoinsRewardVideo", &S::ShowCoinsRewardVideo)
        .op("RewardFreeCoins", &S::RewardFreeCoins)
        .op("CloseNotEnoughPanel", &S::CloseNotEnoughPanel)
        .op("BackBtn", &S::BackBtn)
        .op("updateCoins", &S::updateCoins)
        .op("PlayButtonClickSound", &S::PlayButtonClickSound);
}

void SelectionStoreHandler::onStart() {
    if (AdService* ads = AdService::live()) {
        ads->HideRectBanner();
        ads->ShowSimpleBannerAds();
    }
    // The neighbouring scenes follow from this scene's place in the build order, replacing
    // whatever the scene data set: at index 2, next is 3 and previous is 1.
    const int here = engine().activeScene().buildIndex();
    nextSceneIndex = here + 1;
    previousSceneIndex = here - 1;
    // Has to come before checkUnlockedState, which reads the ownership flags to choose the
    // buttons.
    progress::ownFirstTractor();
    // The index comes from scene data and may not fit the list; later code uses it to index
    // AllBusses directly.
    if (!valid(currentSelected)) currentSelected = 0;
    showModel();
    checkUnlockedState();
    StoreScriptHandler::watchBalance(*this, &SelectionStoreHandler::showCoins);
}

void SelectionStoreHandler::onUpdate() {
    // The result is empty when there is no new bar value; once the bar reaches kFull the flag is
    // cleared, which ends the timed fill.
    const std::optional<float> value =
        timedFillStep(isLoading, loadingPanel, LoadingSlider, timeSmoother, engine().clock().frameTime());
    if (value && *value >= kFull) isLoading = false;
}

void SelectionStoreHandler::PlayButtonClickSound() { SoundManager::click(); }

// Switches every model, not just two, so whatever the scene left visible is put right at the
// start.
void SelectionStoreHandler::showModel() {
    for (size_t i = 0; i < AllBusses.size(); ++i) setActive(AllBusses[i].model, static_cast<int>(i) == currentSelected);
}

void SelectionStoreHandler::PlayerDetails(int modelNo) {
    if (!valid(modelNo)) return;
    const TractorDetails& t = AllBusses[static_cast<size_t>(modelNo)];
    setSliderValue(speedSlider, t.speed);
    setText(speedPercentage, ratingText(t.speed));
    setSliderValue(brakesSlider, t.brakes);
    setText(brakesPercentage, ratingText(t.brakes));
    setSliderValue(sensitivitySlider, t.sensitivity);
    setText(sensitivityPercentage, ratingText(t.sensitivity));
    setText(tractorNameText, t.name);
}

// Hides all the choice-dependent buttons first and then shows the set that fits, so nothing is
// left over from the tractor shown before.
void SelectionStoreHandler::checkUnlockedState() {
    PlayerDetails(currentSelected);
    for (const auto* o : {&lockImage, &buyPlayer, &selectPlayer, &watchAdToUnlockCurrentPlayerBtn, &unlockPlayerByAdBtn})
        setActive(*o, false);
    if (owned(currentSelected)) {
        setActive(selectPlayer, true);
    } else {
        for (const auto* o : {&lockImage, &buyPlayer, &watchAdToUnlockCurrentPlayerBtn, &unlockPlayerByAdBtn})
            setActive(*o, true);
        // The price comes from the wallet; without one the text keeps what it last showed.
        if (StoreScriptHandler* w = wallet()) setText(costOfPlayerText, std::to_string(w->returnCostOfProduct(currentSelected)));
    }
    // Starts at 1 because tractor 0 is given to the player in onStart. With nothing left to
    // unlock, the video offers are hidden whichever tractor is on show.
    bool allOwned = true;
    for (int i = 1; i < static_cast<int>(AllBusses.size()); ++i) allOwned = allOwned && owned(i);
    if (allOwned)
        for (const auto* o : {&watchAdToUnlockNextPlayerBtn, &watchAdToUnlockCurrentPlayerBtn, &unlockPlayerByAdBtn})
            setActive(*o, false);
}

// True steps to the next tractor, false to the previous one, wrapping at both ends.
void SelectionStoreHandler::leftRightState(bool temp) {
    if (AllBusses.empty()) return;
    const int count = static_cast<int>(AllBusses.size());
    setActive(AllBusses[static_cast<size_t>(currentSelected)].model, false);
    // Adding count before the modulo keeps the left step from going negative: with 5 tractors,
    // left from 0 gives (0 + 5 - 1) % 5 = 4, and right from 4 gives 5 % 5 = 0.
    currentSelected = temp ? (currentSelected + 1) % count : (currentSelected + count - 1) % count;
    setActive(AllBusses[static_cast<size_t>(currentSelected)].model, true);
    checkUnlockedState();
}

// The coins and the tractor change together, in one transaction: a kill at
// any moment leaves the player with both as before or with the tractor paid
// for. The wallet takes the price from the stored balance (never from the
// figure this screen shows), so a balance that changed meanwhile is the one
// charged, and a short one buys nothing.
void SelectionStoreHandler::buyProduct() {
    StoreScriptHandler* w = wallet();
    // A second tap after a purchase ends here, so an owned tractor is not charged again.
    if (!w || owned(currentSelected)) return;
    auto purchase = Prefs::transaction();
    // The coins are asked for only if the first check agrees. Either refusal returns before the
    // commit and before ownership is written.
    if (!w->buyCurrentProduct(currentSelected) || !w->spend(w->returnCostOfProduct(currentSelected))) {
        setActive(notEnoughCoins, true);
        // Stops the countdown of an earlier refusal, which would otherwise close the notice too
        // soon after this one.
        notEnough_.stop();
        notEnough_ = startSequence(DisableAfterDelay());
        return;
    }
    progress::ownTractor(currentSelected);
    purchase.commit();
    checkUnlockedState();
}

Sequence SelectionStoreHandler::DisableAfterDelay() {
    co_await wait(notEnoughCoinsSeconds);
    CloseNotEnoughPanel();
}

// Serves both the close button and the end of the delay; stopping the countdown keeps an old one
// from closing a notice shown later.
void SelectionStoreHandler::CloseNotEnoughPanel() {
    notEnough_.stop();
    setActive(notEnoughCoins, false);
}

void SelectionStoreHandler::selectedPlayer() {
    // A second tap while the scene is changing would otherwise show another ad and start another
    // load.
    if (leaving_) return;
    if (!owned(currentSelected)) {
        logError("vehicle store: tractor {} is not owned; buy it first", currentSelected);
        return;
    }
    if (AdService* ads = AdService::live()) ads->ShowInterstital_2_Ads(BannersHandling::SimpleBannerShowAfterAd);
    // Stored before the load starts, so the choice is in place when the next scene opens. leaving_
    // is set only past the ownership check, so a tap on a locked tractor leaves the screen usable.
    keys::currentSelectedPlayer.set(currentSelected);
    leaving_ = true;
    startSequence(LoadScene(nextSceneIndex));
}

// The bar fills on its own over the wait; once the level is loading it shows
// the load's progress on the same scale.
Sequence SelectionStoreHandler::LoadScene(int sceneNO) {
    setActive(loadingPanel, true);
    // Waits in real time, so a paused or slowed game clock does not hold up the load.
    co_await waitReal(loadDelay);
    auto op = engine().scenes().loadAsync(sceneNO);
    while (!op->isDone()) {
        // Maps the load's 0 to 1 progress onto the bar's own range: on a bar from 0 to 100,
        // progress 0.25 gives 25. The bar is looked up on every pass, so the load goes on without
        // one.
        if (Slider* bar = LoadingSlider.get()) bar->SetValue(bar->minValue + op->progress() * (bar->maxValue - bar->minValue));
        co_await nextFrame();
    }
}

void SelectionStoreHandler::UnlockBusByAdBtn_Panel_Status(bool temp) {
    PlayButtonClickSound();
    setActive(unlockBusPanel, temp);
}

void SelectionStoreHandler::WatchVideoToUnlockCurrentPlayer() {
    PlayButtonClickSound();
    AdService* ads = AdService::live();
    if (!ads) {
        logError("vehicle store: unlocking a tractor needs an ad manager; not offered");
        return;
    }
    if (owned(currentSelected)) return;
    // Remembered because the reward arrives later through a callback, and the player may have
    // paged to another tractor by then.
    videoFor_ = currentSelected;
    ads->ShowRewardedAds(RewardAction(*this, &SelectionStoreHandler::UnlockCurrentPlayerRewarded),
                         "You have successfully unlocked a new Bus", BannersHandling::None);
}

// Pays the tractor the video was asked for, whichever one is on show now.
void SelectionStoreHandler::UnlockCurrentPlayerRewarded() {
    // With no remembered tractor, as when the operation is triggered directly, the one on show is
    // unlocked. The memory is then cleared so that it serves one reward only.
    const int tractor = valid(videoFor_) ? videoFor_ : currentSelected;
    videoFor_ = -1;
    progress::ownTractor(tractor);
    setActive(unlockBusPanel, false);
    // Redraws the buttons for the tractor on show, which need not be the one just unlocked.
    checkUnlockedState();
}

void SelectionStoreHandler::WatchVideoToUnlockNextPlayer() { PlayButtonClickSound(); }

void SelectionStoreHandler::FreeCOINS_Panel_Status(bool temp) {
    PlayButtonClickSound();
    setActive(freeCoinsPanel, temp);
}

void SelectionStoreHandler::ShowCoinsRewardVideo() {
    // Only makes the offer; the coins are paid in RewardFreeCoins, the action handed over here.
    offerFreeCoins("vehicle store", {*this, &SelectionStoreHandler::RewardFreeCoins}, kMenuFreeCoinsText,
                   BannersHandling::SimpleBannerShowAfterAd);
}

void SelectionStoreHandler::RewardFreeCoins() {
    // The coin figure is not touched here, since the balance watcher set in onStart calls
    // showCoins.
    payFreeCoins();
    setActive(freeCoinsPanel, false);
}

void SelectionStoreHandler::BackBtn() {
    if (leaving_) return;
    leaving_ = true;
    // A static flag, so it outlives this scene and the main menu can tell that the player came
    // back from here. It is set before the load is requested.
    MainMenu_Manager::backFromPlayerSelection = true;
    engine().scenes().loadAsync(previousSceneIndex);
}

// Refreshes the figure on request from the wallet's total; without a wallet the text stays as it
// was.
void SelectionStoreHandler::updateCoins() {
    if (StoreScriptHandler* w = wallet()) showCoins(w->getTotalEarnedCoins());
}

void SelectionStoreHandler::showCoins(int coins) { setText(UserCoinsText, std::to_string(coins)); }

}  // namespace furrow::game
