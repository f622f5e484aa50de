/*
 * Loads interstitials through the shared full-screen path, adding only the format and a builder.
 */
#include "kits/ads/InterstitialAd.h"

#include "kits/ads/LoadFullScreen.h"

namespace furrow::kits::ads {

void InterstitialAd::Load(std::string adUnitId, const AdRequest& request, LoadCallback done) {
    detail::loadFullScreen<InterstitialAd>(AdFormat::Interstitial, adUnitId, request, std::move(done), [adUnitId](ResponseInfo info) {
        // Plain new, because make_shared cannot reach the private constructor.
        return std::shared_ptr<InterstitialAd>(new InterstitialAd(adUnitId, std::move(info)));
    });
}

}  // namespace furrow::kits::ads
