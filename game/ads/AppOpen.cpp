/*
 * Keeps one app-open ad ready and shows it when the player returns after a long enough absence.
 * Start-up waits for the settings and the SDK and then loads; the loaded callback stores the ad in
 * appOpenAd, the update loop watches the platform's count of returns and shows it, and closing it
 * loads the next. appOpenAd is null from the start of a load until that load succeeds.
 */
#include "game/ads/AppOpen.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdFrame.h"
#include "game/ads/AdSettings.h"
#include "game/analytics/AnalyticsService.h"

namespace furrow::game {

namespace ads = kits::ads;

void AppOpen::reflect(Reflector<AppOpen>& r) {
    r.field("_adUnitId", &AppOpen::_adUnitId).field("awaySeconds", &AppOpen::awaySeconds);
    r.op("LoadAppOpenAd", &AppOpen::LoadAppOpenAd).op("OnLoadAds", &AppOpen::OnLoadAds).op("ShowAppOpenAd", &AppOpen::ShowAppOpenAd);
}

AdSettings* AppOpen::settings() const { return getComponent<AdSettings>(); }

void AppOpen::onStart() {
    // Takes the present count as the baseline, so returns from before this component started do
    // not bring up an ad.
    returnsSeen_ = Platform::foregroundReturns();
    startSequence(StartUp());
}

Sequence AppOpen::StartUp() {
    co_await waitUntil([this] { return settings() && settings()->show_AppOpen; });
    co_await waitUntil([this] { return settings()->IsAdsIntitialized; });
    _adUnitId = settings()->Admob_AppOpen;
    co_await endOfFrame();
    LoadAppOpenAd();
}

void AppOpen::onUpdate() {
    if (Platform::foregroundReturns() == returnsSeen_) return;
    // Marked as seen before the tests below, so a return that is too short or blocked is dropped
    // for good, not tried again on the next frame. With awaySeconds at 30, an absence of 12
    // seconds shows nothing and one of exactly 30 passes.
    returnsSeen_ = Platform::foregroundReturns();
    if (Platform::secondsAwayLastTime() < awaySeconds) return;
    // Not over another ad, nor over a request the player is waiting for.
    const AdFrame* frame = getComponent<AdFrame>();
    if (AdFrame::adOnScreen() || (frame && frame->holding())) return;
    ShowAppOpenAd();
}

void AppOpen::LoadAppOpenAd() {
    // Tested before the old ad is given up, so a load asked for while offline leaves an ad already
    // held in place.
    if (Platform::networkReachability() == NetworkReachability::NotReachable) {
        logInfo("Error. Check internet connection!");
        return;
    }
    // From here until loaded() stores a new ad, ShowAppOpenAd finds none and only logs.
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd.reset();
    logInfo("Loading the app open ad.");
    ads::AppOpenAd::Load(_adUnitId, ads::ScreenOrientation::LandscapeLeft, AdSettings::request(), {*this, &AppOpen::loaded});
}

void AppOpen::loaded(std::shared_ptr<ads::AppOpenAd> ad, std::optional<ads::AdError> error) {
    // A missing ad counts as a failure even without an error, and is then logged with an empty
    // message. appOpenAd is left as it was.
    if (error || !ad) {
        logError("app open ad failed to load an ad with error : {}", error ? error->GetMessage() : "");
        return;
    }
    logInfo("App open ad loaded with response : {}", ad->GetResponseInfo().ToString());
    // Must come before the move, which leaves `ad` null. The handlers belong to the ad and not to
    // this component, so each newly loaded ad needs them connected again.
    listenTo(*ad);
    appOpenAd = std::move(ad);
}

void AppOpen::listenTo(ads::AppOpenAd& ad) {
    ad.OnAdPaid.connect(*this, &AppOpen::onPaid);
    ad.OnAdImpressionRecorded.connect(*this, &AppOpen::onImpression);
    ad.OnAdClicked.connect(*this, &AppOpen::onClicked);
    ad.OnAdFullScreenContentOpened.connect(*this, &AppOpen::onOpened);
    ad.OnAdFullScreenContentClosed.connect(*this, &AppOpen::onClosed);
    ad.OnAdFullScreenContentFailed.connect(*this, &AppOpen::onFailed);
}

void AppOpen::ShowAppOpenAd() {
    // Holding an ad is not enough: the ad itself must also say that it can still be shown.
    if (!appOpenAd || !appOpenAd->CanShowAd()) {
        logError("App open ad is not ready yet.");
        return;
    }
    logInfo("Showing app open ad.");
    appOpenAd->Show();
}

void AppOpen::onPaid(ads::AdValue value) { logInfo("App open ad paid {} {}.", value.Value, value.CurrencyCode); }
void AppOpen::onImpression() {
    logInfo("App open ad recorded an impression.");
    logAdImpression("app_open", _adUnitId);
}
void AppOpen::onClicked() { logInfo("App open ad was clicked."); }
void AppOpen::onOpened() { logInfo("App open ad full screen content opened."); }

void AppOpen::onClosed() {
    logInfo("App open ad full screen content closed.");
    LoadAppOpenAd();  // ready for the next return
}

void AppOpen::onFailed(ads::AdError error) {
    logError("App open ad failed to open full screen content with error : {}", error.GetMessage());
}

}  // namespace furrow::game
