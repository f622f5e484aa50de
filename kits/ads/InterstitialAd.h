#pragma once
// A full-screen ad shown at a natural break: the house card of the stand-in
// network, closable after a short delay.
//
//   InterstitialAd::Load(unitId, request, {*this, &Slot::onLoaded});   // (ad, error), later, main thread
//   if (ad->CanShowAd()) ad->Show();
#include <optional>

#include "kits/ads/FullScreenAd.h"

namespace furrow::kits::ads {

class InterstitialAd final : public FullScreenAd {
public:
    using LoadCallback = BoundCall<std::shared_ptr<InterstitialAd>, std::optional<AdError>>;
    static void Load(std::string adUnitId, const AdRequest& request, LoadCallback done);
    void Show() { present({}); }

private:
    InterstitialAd(std::string unitId, ResponseInfo info) : FullScreenAd(AdFormat::Interstitial, std::move(unitId), std::move(info)) {}
};

}  // namespace furrow::kits::ads
