/*
 * Looks after two standard-size banners that are shown, hidden and destroyed as a pair. Start-up
 * waits for the settings and the SDK, copies both ad unit ids and creates the views one after the
 * other, each loaded and then hidden until a show is asked for. Either view may be null at any
 * time, so the shared methods test each one separately.
 */
#include "game/ads/BannerScript.h"

#include "engine/platform/Log.h"
#include "game/ads/AdSettings.h"
#include "game/analytics/AnalyticsService.h"

namespace furrow::game {

namespace ads = kits::ads;

void BannerScript::reflect(Reflector<BannerScript>& r) {
    r.field("_adUnitId_1", &BannerScript::_adUnitId_1).field("_adUnitId_2", &BannerScript::_adUnitId_2);
    r.op("ShowSimpleBanner", &BannerScript::ShowSimpleBanner)
        .op("HideSimpleBanner", &BannerScript::HideSimpleBanner)
        .op("DestroyBannerAd", &BannerScript::DestroyBannerAd);
}

AdSettings* BannerScript::settings() const { return getComponent<AdSettings>(); }

void BannerScript::onStart() { startSequence(StartUp()); }

Sequence BannerScript::StartUp() {
    co_await waitUntil([this] { return settings() && settings()->show_Banner; });
    // Relies on the wait before it for settings() not being null.
    co_await waitUntil([this] { return settings()->IsAdsIntitialized; });
    // Read after the last wait, so the ids and positions are the ones in force once the SDK is up.
    const AdSettings& s = *settings();
    _adUnitId_1 = s.Admob_Banner_1;
    _adUnitId_2 = s.Admob_Banner_2;
    CreateBanner_1_View(ads::AdSize::Banner(), s.bannerAdPosition_1);
    CreateBanner_2_View(ads::AdSize::Banner(), s.bannerAdPosition_2);
}

void BannerScript::CreateBanner_1_View(ads::AdSize size, ads::AdPosition position) {
    logInfo("Creating banner 1 view");
    _bannerView_1 = std::make_unique<ads::BannerView>(_adUnitId_1, size, position);
    _bannerView_1->OnAdImpressionRecorded.connect(*this, [this] { logAdImpression("banner", _adUnitId_1); });
    _bannerView_1->LoadAd(AdSettings::request());
    // Called after LoadAd so that the banner does not appear by itself when its ad arrives. During
    // start-up the second view does not exist yet at this point, which the null tests in
    // HideSimpleBanner allow for.
    HideSimpleBanner();
}

void BannerScript::CreateBanner_2_View(ads::AdSize size, ads::AdPosition position) {
    logInfo("Creating banner 2 view");
    _bannerView_2 = std::make_unique<ads::BannerView>(_adUnitId_2, size, position);
    _bannerView_2->OnAdImpressionRecorded.connect(*this, [this] { logAdImpression("banner", _adUnitId_2); });
    _bannerView_2->LoadAd(AdSettings::request());
    HideSimpleBanner();
}

void BannerScript::ShowSimpleBanner() {
    const AdSettings* s = settings();
    if (_bannerView_1) {
        _bannerView_1->Show();
        // Positions are read again on every show, so a change in the settings takes effect at the
        // next one. Without settings the banner stays where it is.
        if (s) _bannerView_1->SetPosition(s->bannerAdPosition_1);
    }
    if (_bannerView_2) {
        _bannerView_2->Show();
        if (s) _bannerView_2->SetPosition(s->bannerAdPosition_2);
    }
}

void BannerScript::HideSimpleBanner() {
    if (_bannerView_1) _bannerView_1->Hide();
    if (_bannerView_2) _bannerView_2->Hide();
}

// Resetting each pointer after Destroy turns later show and hide calls into no-ops and makes
// view() return null until the banner is created again.
void BannerScript::DestroyBannerAd() {
    if (_bannerView_1) {
        logInfo("Destroying banner 1  ad.");
        _bannerView_1->Destroy();
        _bannerView_1.reset();
    }
    if (_bannerView_2) {
        logInfo("Destroying banner 2 ad.");
        _bannerView_2->Destroy();
        _bannerView_2.reset();
    }
}

}  // namespace furrow::game
