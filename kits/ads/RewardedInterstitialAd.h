#pragma once
// A rewarded interstitial: shown at a break without being asked for, it
// pays like a rewarded video when watched to the end.
#include <optional>

#include "kits/ads/FullScreenAd.h"

namespace furrow::kits::ads {

class RewardedInterstitialAd final : public FullScreenAd {
public:
    using LoadCallback = BoundCall<std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>>;
    static void Load(std::string adUnitId, const AdRequest& request, LoadCallback done);
    void Show(BoundCall<Reward> onUserEarnedReward) { present(std::move(onUserEarnedReward)); }

private:
    RewardedInterstitialAd(std::string unitId, ResponseInfo info)
        : FullScreenAd(AdFormat::RewardedInterstitial, std::move(unitId), std::move(info)) {}
};

}  // namespace furrow::kits::ads
