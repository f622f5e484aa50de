/*
 * Loads rewarded interstitials through the shared full-screen path, which calls the builder below
 * only when the network answers without an error.
 */
#include "kits/ads/RewardedInterstitialAd.h"

#include "kits/ads/LoadFullScreen.h"

namespace furrow::kits::ads {

void RewardedInterstitialAd::Load(std::string adUnitId, const AdRequest& request, LoadCallback done) {
    detail::loadFullScreen<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, adUnitId, request, std::move(done), [adUnitId](ResponseInfo info) {
            return std::shared_ptr<RewardedInterstitialAd>(new RewardedInterstitialAd(adUnitId, std::move(info)));
        });
}

}  // namespace furrow::kits::ads
