/*
 * Carries one rewarded-video request at a time from asking to payment. The request's reward and
 * text are stored first, then a video is loaded or a held one reused, shown after a delay, and the
 * reward is paid from the network's callback. awaiting_ says that a request still wants its video,
 * so a video that comes too late is kept without being shown. rewardedThisShow_ links the reward
 * and close events: it blocks a second payment and tells onClosed() whether the video ended
 * unpaid.
 */
#include "game/ads/RewardedAdsScript.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "game/ads/AdFrame.h"
#include "game/ads/AdSettings.h"
#include "game/analytics/AnalyticsService.h"

namespace furrow::game {

namespace ads = kits::ads;

void RewardedAdsScript::reflect(Reflector<RewardedAdsScript>& r) {
    r.field("_adUnitId", &RewardedAdsScript::_adUnitId)
        .field("textHolder", &RewardedAdsScript::textHolder)
        .field("_isAdAvailable", &RewardedAdsScript::_isAdAvailable);
    r.op("LoadRewardedAd", &RewardedAdsScript::LoadRewardedAd)
        .op("ShowRewardedAds", &RewardedAdsScript::ShowRewardedAds)
        .op("NoAds", &RewardedAdsScript::NoAds);
}

AdFrame* RewardedAdsScript::frame() const { return getComponent<AdFrame>(); }
AdSettings* RewardedAdsScript::settings() const { return getComponent<AdSettings>(); }

void RewardedAdsScript::onStart() { startSequence(StartUp()); }

Sequence RewardedAdsScript::StartUp() {
    co_await waitUntil([this] { return settings() && settings()->IsAdsIntitialized; });
    _adUnitId = settings()->Admob_RewardedAds;
}

// Common start of both request paths. There is room for one request, so a new one replaces a
// reward still unpaid and restarts the countdown.
void RewardedAdsScript::store(RewardAction action, std::string rewardText) {
    RewardedAction = std::move(action);
    textHolder = std::move(rewardText);
    awaiting_ = true;
    watch();
}

void RewardedAdsScript::LoadAds(RewardAction action, std::string rewardText) {
    store(std::move(action), std::move(rewardText));
    // The two-second path reuses a video left from an earlier request. showAds() below skips this
    // check and loads a new one, discarding whatever is held.
    if (_isAdAvailable) startSequence(ShowWithDelay(2.0f));
    else LoadRewardedAd();
}

void RewardedAdsScript::showAds(RewardAction action, std::string rewardText) {
    store(std::move(action), std::move(rewardText));
    LoadRewardedAd();
}

void RewardedAdsScript::watch() {
    AdFrame* f = frame();
    if (!f) return;
    watchdog_.stop();
    watchdog_ = startSequence(f->Watchdog(kWatchdogSeconds, [this] {
        // Giving up withdraws the request and drops the video together with its flag, so the next
        // LoadAds() starts a new load instead of trying to show an empty pointer.
        awaiting_ = false;
        if (rewardedAd) rewardedAd->Destroy();
        rewardedAd.reset();
        _isAdAvailable = false;
    }));
}

void RewardedAdsScript::LoadRewardedAd() {
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd.reset();
    logInfo("Loading the rewarded ad.");
    ads::RewardedAd::Load(_adUnitId, AdSettings::request(), {*this, &RewardedAdsScript::loaded});
}

void RewardedAdsScript::loaded(std::shared_ptr<ads::RewardedAd> ad, std::optional<ads::AdError> error) {
    if (error || !ad) {
        logError("Rewarded ad failed to load an ad with error : {}", error ? error->GetMessage() : "");
        logError("AD FAILED TO LOAD OR FILL. TRY THIS AD ON VPN. IF STILL NOT WORKING CHECK IMPLEMENTAIONS");
        // Restarts the countdown only for a request still waiting; a failed load without one
        // raises no message.
        if (awaiting_) watch();  // 10 s more behind the panel, then "Ads Not Available"
        _isAdAvailable = false;
        return;
    }
    logInfo("Rewarded ad loaded with response : {}", ad->GetResponseInfo().ToString());
    // The handlers are attached while this pointer still owns the video; the next line moves it
    // away.
    listenTo(*ad);
    rewardedAd = std::move(ad);
    _isAdAvailable = true;
    if (awaiting_) startSequence(ShowWithDelay(0.5f));
}

void RewardedAdsScript::listenTo(ads::RewardedAd& ad) {
    ad.OnAdPaid.connect(*this, &RewardedAdsScript::onPaid);
    ad.OnAdImpressionRecorded.connect(*this, &RewardedAdsScript::onImpression);
    ad.OnAdClicked.connect(*this, &RewardedAdsScript::onClicked);
    ad.OnAdFullScreenContentOpened.connect(*this, &RewardedAdsScript::onOpened);
    ad.OnAdFullScreenContentClosed.connect(*this, &RewardedAdsScript::onClosed);
    ad.OnAdFullScreenContentFailed.connect(*this, &RewardedAdsScript::onFailed);
}

Sequence RewardedAdsScript::ShowWithDelay(float seconds) {
    co_await waitReal(seconds);
    // Checked after the wait because the watchdog or a direct ShowRewardedAds() call may have
    // settled the request meanwhile.
    if (awaiting_) ShowRewardedAds();
}

void RewardedAdsScript::ShowRewardedAds() {
    // Cleared before the outcome is known, so a delayed show still pending cannot start a second
    // attempt.
    awaiting_ = false;
    if (!rewardedAd || !_isAdAvailable) {
        NoAds();
        return;
    }
    // Reset just before showing, so this video can pay even if the previous one already did.
    rewardedThisShow_ = false;
    rewardedAd->Show({*this, &RewardedAdsScript::GetReward});
}

void RewardedAdsScript::GetReward(ads::Reward) {
    if (rewardedThisShow_) {
        logError("ads: the network reported this video's reward again; it was paid once");
        return;
    }
    // Set before the pop-up and the payment, so a repeated report is turned away at the check
    // above.
    rewardedThisShow_ = true;
    AdFrame* f = frame();
    if (!textHolder.empty() && f) f->rewardedCanvasPopup(textHolder);
    // Without a pop-up to end it, the panel comes down now (and gives the game its clock and sound back).
    if (f) {
        // With a reward text only the panel object is switched off, as the pop-up is now in front
        // of the player and ends the pause itself.
        if (textHolder.empty()) f->handleLoadingCanvas(false);
        else setActive(f->ShowLoadingAdsPanel, false);
    }
    // The stored action is emptied before it is paid. If the action itself starts a new request,
    // the reward stored by that request is not wiped afterwards.
    AdFrame::payReward(std::exchange(RewardedAction, {}));
}

void RewardedAdsScript::NoAds() {
    if (AdFrame* f = frame()) f->rewardedFailedCanvasPopup(AdFrame::kNoAds);
}

void RewardedAdsScript::onPaid(ads::AdValue value) { logInfo("Rewarded ad paid {} {}.", value.Value, value.CurrencyCode); }

void RewardedAdsScript::onImpression() {
    logInfo("Rewarded ad recorded an impression.");
    logAnalyticsEvent("Rewarded_ADImpression");
}

void RewardedAdsScript::onClicked() {
    logInfo("Rewarded ad was clicked.");
    logAnalyticsEvent("Rewarded_AD_Clicked");
}

void RewardedAdsScript::onOpened() { logInfo("Rewarded ad full screen content opened."); }

void RewardedAdsScript::onClosed() {
    logInfo("Rewarded ad full screen content closed.");
    // A video is good for one show, so the next LoadAds() must fetch another.
    _isAdAvailable = false;
    // Closed before its end: nothing is paid and the player is not left behind the panel.
    if (!rewardedThisShow_)
        if (AdFrame* f = frame(); f && f->loadingPanelUp()) f->handleLoadingCanvas(false);
}

void RewardedAdsScript::onFailed(ads::AdError error) {
    logError("Rewarded ad failed to open full screen content with error : {}", error.GetMessage());
    // The failed video stays in rewardedAd until the next load destroys it; the cleared flag keeps
    // it from being shown.
    _isAdAvailable = false;
    NoAds();
}

}  // namespace furrow::game
