/*
 * Loads rewarded videos through the shared full-screen path.
 */
#include "kits/ads/RewardedAd.h"

#include "kits/ads/LoadFullScreen.h"

namespace furrow::kits::ads {

void RewardedAd::Load(std::string adUnitId, const AdRequest& request, LoadCallback done) {
    detail::loadFullScreen<RewardedAd>(AdFormat::Rewarded, adUnitId, request, std::move(done), [adUnitId](ResponseInfo info) {
        // Uses the captured copy of the unit id, since Load may have returned by now.
        return std::shared_ptr<RewardedAd>(new RewardedAd(adUnitId, std::move(info)));
    });
}

}  // namespace furrow::kits::ads
