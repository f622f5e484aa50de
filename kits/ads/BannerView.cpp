/*
 * Keeps a banner's settings and load results in a State block that it hands to the current
 * network, if there is one, when the view is built. LoadAd sends a request whose callback holds
 * the block only weakly, then records the answer and emits the view's signals. Show, Hide and
 * SetPosition just write fields there, and the getters read them back.
 */
#include "kits/ads/BannerView.h"

#include "kits/ads/AdNetwork.h"
#include "kits/ads/BannerState.h"

namespace furrow::kits::ads {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position) : state_(std::make_shared<State>()) {
    state_->view = this;
    state_->unitId = std::move(adUnitId);
    state_->size = size;
    state_->position = position;
    if (AdNetwork* network = AdNetwork::current()) network->addBanner(state_);
}

BannerView::~BannerView() {
    // Cleared before Destroy, so nothing that still holds the state can emit signals on a view
    // being torn down.
    state_->view = nullptr;
    Destroy();
}

void BannerView::LoadAd(const AdRequest& request) {
    if (state_->destroyed) return;
    // A newer LoadAd raises the serial, so the answer to an earlier request no longer matches and
    // is ignored.
    const std::uint64_t serial = ++state_->loadSerial;
    std::weak_ptr<State> weak = state_;
    AdNetwork::requestAd(AdFormat::Banner, state_->unitId, request, [weak, serial](std::optional<AdError> error, ResponseInfo info) {
        auto s = weak.lock();
        if (!s || s->destroyed || s->loadSerial != serial) return;
        if (error) {
            if (s->view) s->view->OnBannerAdLoadFailed.emit(*error);
            // A failed reload leaves loaded and response untouched, so an ad loaded earlier stays.
            return;
        }
        s->loaded = true;
        s->impressed = false;
        s->response = std::move(info);
        if (s->view) s->view->OnBannerAdLoaded.emit();
    });
}

void BannerView::Show() { state_->shown = true; }
void BannerView::Hide() { state_->shown = false; }
void BannerView::SetPosition(AdPosition position) { state_->position = position; }

void BannerView::Destroy() {
    if (state_->destroyed) return;
    state_->destroyed = true;
    state_->loaded = false;
    if (AdNetwork* network = AdNetwork::current()) network->dropBanner(*state_);
}

const std::string& BannerView::adUnitId() const { return state_->unitId; }
AdSize BannerView::GetAdSize() const { return state_->size; }
AdPosition BannerView::position() const { return state_->position; }
bool BannerView::loaded() const { return state_->loaded; }
bool BannerView::shown() const { return state_->shown; }
bool BannerView::destroyed() const { return state_->destroyed; }
std::optional<Rect> BannerView::onScreen() const { return state_->drawn; }
const ResponseInfo& BannerView::GetResponseInfo() const { return state_->response; }

}  // namespace furrow::kits::ads
