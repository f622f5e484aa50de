/*
 * Takes a level from its end to the next scene. A status sequence marks the level won or failed
 * and opens a dialogue: the complete one unlocks the next level, pays the reward and then plays
 * stars and counters, the failed one slows the clock until releaseClock. Watched videos come back
 * through the reward methods, which work on the same reward, total and hold. The wallet keeps the
 * money; totalCoins is a copy for the counter, taken again after each payment of the level reward.
 */
#include "game/play/LevelResults.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdService.h"
#include "game/ads/FreeCoins.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLoading.h"
#include "game/play/TimerScript.h"
#include "game/sound/SoundManager.h"
#include "game/state/LevelChoice.h"
#include "game/state/PrefKeys.h"
#include "game/state/Prefs.h"
#include "game/state/Progress.h"
#include "game/state/StoreScriptHandler.h"

namespace furrow::game {

namespace {
StoreScriptHandler* wallet() { return StoreScriptHandler::storeScript.get(); }
SoundManager* sound() { return SoundManager::Get(); }
}  // namespace

void LevelResults::reflect(Reflector<LevelResults>& r) {
    using R = LevelResults;
    r.field("completeScreen", &R::completeScreen)
        .field("failedScreen", &R::failedScreen)
        .field("victoryScreen", &R::victoryScreen)
        .field("rateUsScreen", &R::rateUsScreen)
        .field("completeStarAnimations", &R::completeStarAnimations)
        .field("coinsParticalAnimations", &R::coinsParticalAnimations)
        .field("levelRewardEarned", &R::levelRewardEarned)
        .field("totalCoinsEarned", &R::totalCoinsEarned)
        .field("gameOverAllCoins", &R::gameOverAllCoins)
        .field("doubleRewardBtn", &R::doubleRewardBtn)
        .field("skipLevelBtn", &R::skipLevelBtn)
        .field("failedReviveOffer", &R::failedReviveOffer)
        .field("storePageUrl", &R::storePageUrl)
        .field("totalLevelsUnlocked", &R::totalLevelsUnlocked)
        .field("levelRewardCoins", &R::levelRewardCoins)
        .field("totalCoins", &R::totalCoins);
    // LevelCompleted and AddCheckPointCoins are second names for levelCompleteDialoug and
    // delayedCoinAdder, so both names of a pair must be kept in step.
    r.op("levelFail_CompleteStatusEvent", &R::levelFail_CompleteStatusEvent)
        .op("levelCompleteDialoug", &R::levelCompleteDialoug)
        .op("LevelCompleted", &R::levelCompleteDialoug)
        .op("levelFailedDialoug", &R::levelFailedDialoug)
        .op("next", &R::next)
        .op("ShowDoubleCoinsRewardVideo", &R::ShowDoubleCoinsRewardVideo)
        .op("ShowSkipLevelRewardedVideo", &R::ShowSkipLevelRewardedVideo)
        .op("ShowReviveRewardedVideo", &R::ShowReviveRewardedVideo)
        .op("ShowRewardedCoinsVideo", &R::ShowRewardedCoinsVideo)
        .op("RateNow", &R::RateNow)
        .op("RateCancleBtnPressed", &R::RateCancleBtnPressed)
        .op("OpenMoreapps", &R::OpenMoreapps)
        .op("StartCompletePanelAnimations", &R::StartCompletePanelAnimations)
        .op("delayedCoinAdder", &R::delayedCoinAdder)
        .op("AddCheckPointCoins", &R::delayedCoinAdder)
        .op("delayedTotalCoinAdder", &R::delayedTotalCoinAdder)
        .op("updateCoins", &R::updateCoins)
        .op("DoubleTheReward", &R::DoubleTheReward)
        .op("SkipLevelReward", &R::SkipLevelReward)
        .op("ReviveReward", &R::ReviveReward)
        .op("RewardFreeCoins", &R::RewardFreeCoins);
}

LevelLoading* LevelResults::loading() const { return object().getComponent<LevelLoading>(); }

void LevelResults::onStart() {
    totalLevelsUnlocked = progress::highestUnlockedLevel(currentChoice().levelKey);
    // Subscribed here so that the coin bar follows payments made elsewhere, not just those of this
    // class.
    StoreScriptHandler::watchBalance(*this, &LevelResults::showCoins);
}

void LevelResults::updateCoins() {
    if (StoreScriptHandler* w = wallet()) showCoins(w->getTotalEarnedCoins());
}

void LevelResults::showCoins(int coins) {
    // A checkpoint's coins count up on the bar themselves.
    if (!coinCount_.running()) setText(gameOverAllCoins, std::to_string(coins));
}

// ---- the status sequence ----

void LevelResults::levelFail_CompleteStatusEvent(bool won) { startSequence(StatusSequence(won)); }

Sequence LevelResults::StatusSequence(bool won) {
    LevelController* c = levelController();
    if (c) c->hideButtons();
    co_await wait(0.1f);
    // Counted for won and failed levels alike.
    keys::LevelsPlayed.add(1);
    // Looked up again because the controller may have gone during the wait; the pointer from
    // before it must not be reused.
    c = levelController();
    if (!won) {
        if (c) c->markFailed();
        if (SoundManager* s = sound()) s->playLevelFailedSound();
        levelFailedDialoug();
        co_return;
    }
    if (c) c->markCompleted();
    setActive(victoryScreen, true);
    if (SoundManager* s = sound()) {
        s->PauseGamePlaySongsTrack();
        s->playLevelVictorySound();
    }
    // On the real clock, so the banner stays three seconds whatever speed the game runs at.
    co_await waitReal(3.0f);
    // What the ad manager could do at this moment, for reading the log after a session.
    AdService* ads = AdService::live();
    logInfo("ads: {}", ads ? "Not Null" : "NULL");
    if (ads) logInfo("ads: {}", ads->IsAdsIntitialized() ? "Initialized" : "Not Initialized");
    co_await waitReal(0.03f);
    setActive(victoryScreen, false);
    levelCompleteDialoug();
}

// ---- complete ----

void LevelResults::unlockNextLevel() {
    LevelController* c = levelController();
    // Without a controller the level count is unknown, so nothing is unlocked.
    if (!c) return;
    totalLevelsUnlocked = progress::unlockAfterPlaying(currentChoice().levelKey, c->levelIndex(), c->levelCount());
}

// Reached from the status sequence and from both answers to the rating panel. Each call pays the
// level reward where there is a wallet, so it is not a plain way to show the screen again.
void LevelResults::levelCompleteDialoug() {
    setActive(completeScreen, true);
    if (AdService* ads = AdService::live()) ads->ShowInterstital_3_Ads(BannersHandling::BothBannerShowAfterAd);
    if (SoundManager* s = sound()) {
        s->PauseGamePlaySongsTrack();
        s->playLevelCompleteSound();
    }
    // The next level opens and the reward is paid in one transaction: a kill
    // between them would keep one and lose the other.
    auto completion = Prefs::transaction();
    unlockNextLevel();
    StoreScriptHandler* w = wallet();
    if (!w) {
        // The unlock is kept even though no reward can be paid.
        completion.commit();
        return;
    }
    LevelController* c = levelController();
    levelRewardCoins = w->getRewardOfLevel(c ? c->levelIndex() : currentChoice().level);
    w->AddRandomCoins(levelRewardCoins);
    completion.commit();
    // Read after the payment so that the total includes the reward.
    totalCoins = w->getTotalEarnedCoins();
    startSequence(StarSequence());
}

void LevelResults::StartCompletePanelAnimations() { startSequence(StarSequence()); }

Sequence LevelResults::StarSequence() {
    co_await wait(0.5f);
    setActive(completeStarAnimations, true);
    co_await wait(2.0f);
    // Started side by side: neither counter waits for the other, and the offer to double comes at
    // the same moment, 2.5 s of game time into the sequence.
    startSequence(CountUp(levelRewardEarned, levelRewardCoins));
    delayedTotalCoinAdder();
    offerToDouble();
}

// While the reward is not yet doubled, the count-down offers to double it
// with a rewarded interstitial (the player may turn it down).
void LevelResults::offerToDouble() {
    AdService* ads = AdService::live();
    // A visible button stands for a reward not yet doubled, as DoubleTheReward hides it.
    if (!ads || !doubleRewardBtn || !doubleRewardBtn->activeInHierarchy()) return;
    ads->LevelCompleteAdController({*this, &LevelResults::DoubleTheReward}, "YOU HAVE DOUBLED YOUR CURRENT LEVEL REWARD",
                                   BannersHandling::BothBannerShowAfterAd);
}

Sequence LevelResults::CountUp(Ref<Text> label, int upTo) {
    // An upTo of 100 shows 0, 25, 50, 75 and 100, with a wait of 0.01 s before each; a negative
    // one shows nothing.
    for (int i = 0; i <= upTo; i += kCounterStep) {
        co_await wait(0.01f);
        setText(label, std::to_string(i));
    }
}

void LevelResults::delayedTotalCoinAdder() { startSequence(CountUp(totalCoinsEarned, totalCoins)); }

// ---- failed ----

void LevelResults::levelFailedDialoug() {
    LevelController* c = levelController();
    const TimerScript* t = c ? c->levelTimer() : nullptr;
    // A revive gives time, so it is offered when the level has a timer that ran out; after another
    // kind of failure the offer is hidden.
    setActive(failedReviveOffer, t && t->ranOut());
    setActive(failedScreen, true);
    if (AdService* ads = AdService::live()) ads->ShowInterstital_3_Ads(BannersHandling::BothBannerShowAfterAd);
    // The hold lives in a member so that the slowdown outlasts this call; releaseClock gives it
    // back on a revive or on the way to the next level.
    failedHold_ = engine().clock().hold(ClockHold::Results, kFailedSpeed);
}

// ---- coins of checkpoints ----

void LevelResults::delayedCoinAdder(int rewardAmount) { coinCount_ = startSequence(CoinAdder(rewardAmount)); }

Sequence LevelResults::CoinAdder(int n) {
    co_await wait(0.01f);
    setActive(coinsParticalAnimations, true);
    co_await wait(1.8f);
    StoreScriptHandler* w = wallet();
    // Read before the payment so that the bar counts from the old balance: with 100 coins and n =
    // 15 it shows 100 to 115, sixteen steps of 0.05 s. The wallet is paid before the count starts,
    // so leaving the level midway loses no coins.
    const int c = w ? w->getTotalEarnedCoins() : 0;
    if (w) w->AddRandomCoins(n);
    for (int i = c; i <= c + n; ++i) {
        co_await wait(0.05f);
        setText(gameOverAllCoins, std::to_string(i));
    }
    co_await wait(2.0f);
    setActive(coinsParticalAnimations, false);
    // With whatever else was paid while the bar counted.
    if (StoreScriptHandler* now = wallet()) setText(gameOverAllCoins, std::to_string(now->getTotalEarnedCoins()));
}

// ---- next level ----

void LevelResults::next() {
    releaseClock();
    SoundManager::click();
    LevelController* c = levelController();
    const int count = c ? c->levelCount() : 1;
    // Stored before the reload, so the new scene finds the next level already selected.
    keys::SelectedLevel.set(progress::nextLevelIndex(keys::SelectedLevel.get(), count));
    if (LevelLoading* l = loading()) l->reloadScene();
}

// ---- rewarded offers ----

namespace {
void offer(RewardAction reward, std::string text) {
    SoundManager::click();
    // Without an ad service the tap clicks and nothing more happens.
    if (AdService* ads = AdService::live()) ads->ShowRewardedAds(std::move(reward), std::move(text), BannersHandling::None);
}
}  // namespace

void LevelResults::ShowDoubleCoinsRewardVideo() {
    offer({*this, &LevelResults::DoubleTheReward}, "YOU HAVE DOUBLED YOUR CURRENT LEVEL REWARD");
}
void LevelResults::ShowSkipLevelRewardedVideo() { offer({*this, &LevelResults::SkipLevelReward}, ""); }
void LevelResults::ShowReviveRewardedVideo() {
    offer({*this, &LevelResults::ReviveReward}, "YOU ARE REWARDED WITH BONUS TIME");
}
void LevelResults::ShowRewardedCoinsVideo() {
    SoundManager::click();
    offerFreeCoins("result screens", {*this, &LevelResults::RewardFreeCoins}, kLevelFreeCoinsText, BannersHandling::None);
}

// Pays the reward once more, then doubles the figure for display. A reward of 100 on a balance of
// 600 pays 100, shows 200 and totals 700; doubling first would pay 200 on top of the first 100.
void LevelResults::DoubleTheReward() {
    StoreScriptHandler* w = wallet();
    if (!w) return;
    setActive(doubleRewardBtn, false);
    w->AddRandomCoins(levelRewardCoins);
    levelRewardCoins *= 2;
    totalCoins = w->getTotalEarnedCoins();
    startSequence(CountUp(levelRewardEarned, levelRewardCoins));
    delayedTotalCoinAdder();  // the screen's total is the balance with the second payment
}

// The skipped level opens the next one and selects it, both or neither.
void LevelResults::SkipLevelReward() {
    setActive(skipLevelBtn, false);
    auto skip = Prefs::transaction();
    unlockNextLevel();
    // The reload started here waits 3 real seconds before it loads, so the commit below is done
    // before the scene goes.
    next();
    skip.commit();
}

void LevelResults::ReviveReward() {
    LevelController* c = levelController();
    if (!c) return;
    // A level still in play skips this step and takes only the timer's bonus.
    if (c->GameOver()) continueFailedLevel(*c);
    if (TimerScript* t = c->levelTimer()) t->VideoRewarded();
}

// The level that failed for time goes on where it stopped: the failed screen
// goes, the world runs at full speed again and the controls come back.
void LevelResults::continueFailedLevel(LevelController& c) {
    // A refused revival leaves the failed screen and its slow clock as they are.
    if (!c.reviveFromFailure()) return;
    setActive(failedScreen, false);
    releaseClock();
    c.ShowControls();
    // The failed screen's banners go with it, as when play resumes after a pause.
    if (AdService* ads = AdService::live()) ads->HideAllBanners();
}

void LevelResults::RewardFreeCoins() { payFreeCoins(); }

// ---- rating and links ----

void LevelResults::RateNow() {
    SoundManager::click();
    Platform::openUrl(storePageUrl + std::string(Platform::kAppId));
    keys::RateUs.set(1);
    startSequence(RateThenComplete());
}

Sequence LevelResults::RateThenComplete() {
    co_await waitReal(0.2f);
    setActive(rateUsScreen, false);
    levelCompleteDialoug();
}

// Declining stores nothing in RateUs, and leads to the same complete dialogue as rating.
void LevelResults::RateCancleBtnPressed() {
    SoundManager::click();
    setActive(rateUsScreen, false);
    levelCompleteDialoug();
}

void LevelResults::OpenMoreapps(std::string url) {
    SoundManager::click();
    Platform::openUrl(url);
}

}  // namespace furrow::game
