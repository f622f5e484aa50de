/*
 * Loads a new rewarded interstitial for each request and shows it as soon as it arrives, slowing
 * the game clock in between. The clock hold begins with the load and is released by the load's
 * answer or by the watchdog, whichever comes first. awaiting_ marks a request still wanting its
 * ad, and rewardedThisShow_ keeps a repeated report from paying twice. When an arrived ad cannot
 * be shown, control passes to the ad manager for an ordinary interstitial, and the stored reward
 * is not paid.
 */
#include "game/ads/RewardedInterstitialAdsScript.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdFrame.h"
#include "game/ads/AdSettings.h"
#include "game/state/PrefKeys.h"

namespace furrow::game {

namespace ads = kits::ads;

void RewardedInterstitialAdsScript::reflect(Reflector<RewardedInterstitialAdsScript>& r) {
    r.field("_adUnitId", &RewardedInterstitialAdsScript::_adUnitId).field("textHolder", &RewardedInterstitialAdsScript::textHolder);
    r.op("LoadRewardedAd", &RewardedInterstitialAdsScript::LoadRewardedAd)
        .op("ShowRewardedAds", &RewardedInterstitialAdsScript::ShowRewardedAds)
        .op("NoAds", &RewardedInterstitialAdsScript::NoAds)
        .op("RewardedInterstitial_Coins", &RewardedInterstitialAdsScript::RewardedInterstitial_Coins);
}

AdFrame* RewardedInterstitialAdsScript::frame() const { return getComponent<AdFrame>(); }
AdSettings* RewardedInterstitialAdsScript::settings() const { return getComponent<AdSettings>(); }

void RewardedInterstitialAdsScript::onStart() { startSequence(StartUp()); }

Sequence RewardedInterstitialAdsScript::StartUp() {
    co_await waitUntil([this] { return settings() && settings()->IsAdsIntitialized; });
    _adUnitId = settings()->Admob_RewardedInterstital;
}

void RewardedInterstitialAdsScript::showAds(RewardAction action, std::string rewardText) {
    RewardedAction = std::move(action);
    textHolder = std::move(rewardText);
    LoadRewardedAd();
}

void RewardedInterstitialAdsScript::LoadRewardedAd() {
    // Returns before the held ad, the awaiting flag, the countdown or the clock is touched.
    if (Platform::networkReachability() == NetworkReachability::NotReachable) {
        logInfo("Error. Check internet connection!");
        return;
    }
    if (rewardedInterstitialAd) rewardedInterstitialAd->Destroy();
    rewardedInterstitialAd.reset();
    logInfo("Loading the rewarded ad.");
    awaiting_ = true;
    if (AdFrame* f = frame()) {
        // Stops the previous request's countdown, which would otherwise withdraw this one too
        // early.
        watchdog_.stop();
        watchdog_ = startSequence(f->Watchdog(kWatchdogSeconds, [this] {
            awaiting_ = false;
            // The network may not have answered yet, so the hold is released here as well;
            // otherwise the game would go on crawling after the panel is gone.
            loadingHold_.release();
            if (rewardedInterstitialAd) rewardedInterstitialAd->Destroy();
            rewardedInterstitialAd.reset();
        }));
    }
    logInfo("Loading the rewarded interstitial ad.");
    ads::RewardedInterstitialAd::Load(_adUnitId, AdSettings::request(), {*this, &RewardedInterstitialAdsScript::loaded});
    loadingHold_ = engine().clock().hold(ClockHold::Ad, kLoadingSpeed);
}

void RewardedInterstitialAdsScript::loaded(std::shared_ptr<ads::RewardedInterstitialAd> ad, std::optional<ads::AdError> error) {
    // Comes before the error check so that success and failure both give the game its normal speed
    // back.
    loadingHold_.release();
    if (error || !ad) {
        logError("rewarded interstitial ad failed to load an ad with error : {}", error ? error->GetMessage() : "");
        // After the watchdog has given up, the player has already been told, so a late failure is
        // only logged.
        if (!awaiting_) return;
        awaiting_ = false;
        if (AdFrame* f = frame()) {
            f->handleLoadingCanvas(false);
            f->rewardedFailedCanvasPopup(AdFrame::kNoAds);
        }
        return;
    }
    logInfo("Rewarded interstitial ad loaded with response : {}", ad->GetResponseInfo().ToString());
    ad->OnAdFullScreenContentClosed.connect(*this, &RewardedInterstitialAdsScript::onClosed);
    ad->OnAdFullScreenContentFailed.connect(*this, &RewardedInterstitialAdsScript::onFailed);
    rewardedInterstitialAd = std::move(ad);
    // An ad arriving after the watchdog gave up is stored but not shown. A new request does not
    // reuse it, since LoadRewardedAd() destroys the held ad first.
    if (awaiting_) ShowRewardedAds();
}

bool RewardedInterstitialAdsScript::CanShowRewardedInterstitialAd() const {
    return rewardedInterstitialAd && rewardedInterstitialAd->CanShowAd();
}

void RewardedInterstitialAdsScript::ShowRewardedAds() {
    awaiting_ = false;
    if (!CanShowRewardedInterstitialAd()) {
        NoAds();
        return;
    }
    // Reset for each show, because both GetReward() and onClosed() judge the current ad by this
    // flag.
    rewardedThisShow_ = false;
    rewardedInterstitialAd->Show({*this, &RewardedInterstitialAdsScript::GetReward});
}

void RewardedInterstitialAdsScript::NoAds() {
    if (AdFrame* f = frame()) f->DoubleRewardHandler(false, "");
    // The fallback goes through the live manager, not straight to the interstitial component;
    // without a manager no replacement ad is requested.
    if (AdService* manager = AdService::live()) manager->ShowInterstital_1_Ads(BannersHandling::BothBannerShowAfterAd);
}

void RewardedInterstitialAdsScript::GetReward(ads::Reward) {
    if (rewardedThisShow_) {
        logError("ads: the network reported this ad's reward again; it was paid once");
        return;
    }
    rewardedThisShow_ = true;
    if (AdFrame* f = frame()) f->rewardedCanvasPopup(textHolder);
    // Emptying the stored action before paying keeps a reward that the action may store for a new
    // request from being cleared afterwards.
    AdFrame::payReward(std::exchange(RewardedAction, {}));
    // Dropping the ad makes CanShowRewardedInterstitialAd() false until another load succeeds.
    rewardedInterstitialAd.reset();
}

void RewardedInterstitialAdsScript::onClosed() {
    // Once the reward is paid, the reward pop-up has taken over and the panel is left alone here.
    if (rewardedThisShow_) return;
    // Closed before its reward: nothing is paid and the panel comes down.
    if (AdFrame* f = frame(); f && f->loadingPanelUp()) f->handleLoadingCanvas(false);
}

void RewardedInterstitialAdsScript::onFailed(ads::AdError error) {
    logError("rewarded interstitial ad failed to open full screen content with error : {}", error.GetMessage());
    // The panel comes down before NoAds() asks for the replacement interstitial.
    if (AdFrame* f = frame()) f->handleLoadingCanvas(false);
    NoAds();
}

int RewardedInterstitialAdsScript::coinsFor(int selectedLevel) {
    // Evenness is tested first, so it wins for multiples of six: levels 0, 2 and 6 give 750,
    // levels 3 and 9 give 1000, and levels 1 and 5 give 500.
    if (selectedLevel % 2 == 0) return 750;
    return selectedLevel % 3 == 0 ? 1000 : 500;
}

// Uses the stored level index as it is, without the +1 applied to the interstitial event names.
void RewardedInterstitialAdsScript::RewardedInterstitial_Coins() { keys::Coins.add(coinsFor(keys::SelectedLevel.get())); }

}  // namespace furrow::game
