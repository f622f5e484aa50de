/*
 * Keeps one medium-rectangle banner view, which StartUp() creates hidden once the settings allow
 * it and the ad SDK is ready. Showing and hiding then only toggle that view, and do nothing while
 * none exists.
 */
#include "game/ads/RectBannerScript.h"

#include "engine/platform/Log.h"
#include "game/ads/AdSettings.h"
#include "game/analytics/AnalyticsService.h"

namespace furrow::game {

namespace ads = kits::ads;

void RectBannerScript::reflect(Reflector<RectBannerScript>& r) {
    r.field("_adUnitId", &RectBannerScript::_adUnitId);
    r.op("ShowRectBanner", &RectBannerScript::ShowRectBanner)
        .op("HideRectBanner", &RectBannerScript::HideRectBanner)
        .op("DestroyRectBannerAd", &RectBannerScript::DestroyRectBannerAd);
}

AdSettings* RectBannerScript::settings() const { return getComponent<AdSettings>(); }

void RectBannerScript::onStart() { startSequence(StartUp()); }

Sequence RectBannerScript::StartUp() {
    co_await waitUntil([this] { return settings() && settings()->show_RectBanner; });
    // The first wait has established that settings() is not null, which this one relies on.
    co_await waitUntil([this] { return settings()->IsAdsIntitialized; });
    _adUnitId = settings()->Admob_RectBanner;
    CreateBannerView(ads::AdSize::MediumRectangle(), settings()->rectBannerAdPosition);
}

void RectBannerScript::CreateBannerView(ads::AdSize size, ads::AdPosition position) {
    logInfo("Creating banner view");
    _bannerView = std::make_unique<ads::BannerView>(_adUnitId, size, position);
    // A lambda is used so that the event can pass on the ad-unit identifier, read when the
    // impression happens.
    _bannerView->OnAdImpressionRecorded.connect(*this, [this] { logAdImpression("medium_rectangle", _adUnitId); });
    _bannerView->LoadAd(AdSettings::request());
    // Hidden right after the load request, so the banner does not appear by itself when its
    // content arrives.
    _bannerView->Hide();
}

void RectBannerScript::ShowRectBanner() {
    if (_bannerView) _bannerView->Show();
}

void RectBannerScript::HideRectBanner() {
    if (_bannerView) _bannerView->Hide();
}

// Resetting the pointer turns later show and hide calls into no-ops. StartUp() does not run again
// for this, so a new banner needs another CreateBannerView() call.
void RectBannerScript::DestroyRectBannerAd() {
    if (!_bannerView) return;
    logInfo("Destroying banner ad.");
    _bannerView->Destroy();
    _bannerView.reset();
}

}  // namespace furrow::game
