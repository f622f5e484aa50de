/*
 * Runs one full-width banner from start-up to removal. A start-up sequence waits for the settings
 * and the ad SDK, copies the ad unit id and creates the view, which begins loading at once. Show,
 * hide and destroy then act on that single view and do nothing while there is none, so a show
 * asked for too early is not remembered.
 */
#include "game/ads/AnchoredBanner.h"

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdSettings.h"
#include "game/analytics/AnalyticsService.h"
#include "kits/ads/BannerPlacement.h"

namespace furrow::game {

namespace ads = kits::ads;

void AnchoredBanner::reflect(Reflector<AnchoredBanner>& r) {
    r.field("_adUnitId", &AnchoredBanner::_adUnitId);
    r.op("ShowAnchoredBanner", &AnchoredBanner::ShowAnchoredBanner)
        .op("HideAnchoredBanner", &AnchoredBanner::HideAnchoredBanner)
        .op("DestroyAnchoredAd", &AnchoredBanner::DestroyAnchoredAd)
        .op("CreateBannerView", &AnchoredBanner::CreateBannerView);
}

AdSettings* AnchoredBanner::settings() const { return getComponent<AdSettings>(); }

void AnchoredBanner::onStart() { startSequence(StartUp()); }

Sequence AnchoredBanner::StartUp() {
    co_await waitUntil([this] { return settings() && settings()->show_AdaptiveBanner; });
    // Reads settings() without a null test because the first wait ends only once the component
    // exists.
    co_await waitUntil([this] { return settings()->IsAdsIntitialized; });
    // Replaces whatever the scene data put in the field, and has to come before CreateBannerView,
    // which builds the view from it.
    _adUnitId = settings()->Admob_AdaptiveBanner;
    logError("Time To Show Adaptive Banner");
    CreateBannerView();
}

void AnchoredBanner::CreateBannerView() {
    // Assigning the new view would release the old one only after the new one was built, so the
    // old banner is destroyed first.
    if (_bannerView) _bannerView->Destroy();
    const glm::ivec2 screen = Platform::screenSize();
    // The ad size is asked for in density-independent units, not pixels: a screen 1920 pixels wide
    // at 2.5 pixels per unit gives 768. The cast drops any fraction.
    const int widthDp = static_cast<int>(static_cast<float>(screen.x) / ads::BannerPlacement::pixelsPerDp(screen));
    const AdSettings* s = settings();
    _bannerView = std::make_unique<ads::BannerView>(_adUnitId, ads::AdSize::AnchoredAdaptive(widthDp),
                                                    s ? s->adaptiveBannerAdPosition : ads::AdPosition::Bottom);
    // The handlers are connected before LoadAd so that no early result is missed.
    _bannerView->OnBannerAdLoadFailed.connect(*this, &AnchoredBanner::loadFailed);
    _bannerView->OnAdImpressionRecorded.connect(*this, [this] { logAdImpression("adaptive_banner", _adUnitId); });
    _bannerView->LoadAd(AdSettings::request());
}

void AnchoredBanner::loadFailed(ads::AdError error) {
    logError("Banner view failed to load an ad with error : {}", error.GetMessage());
}

void AnchoredBanner::ShowAnchoredBanner() {
    if (_bannerView) _bannerView->Show();
}

void AnchoredBanner::HideAnchoredBanner() {
    if (_bannerView) _bannerView->Hide();
}

void AnchoredBanner::DestroyAnchoredAd() {
    if (!_bannerView) return;
    logInfo("Destroying banner ad.");
    _bannerView->Destroy();
    _bannerView.reset();
}

}  // namespace furrow::game
