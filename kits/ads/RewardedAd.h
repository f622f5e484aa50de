#pragma once
// A rewarded video: the player watches it to the end (a countdown shows how
// long) and the reward callback given to Show runs; closing it before the
// end pays nothing.
#include <optional>

#include "kits/ads/FullScreenAd.h"

namespace furrow::kits::ads {

class RewardedAd final : public FullScreenAd {
public:
    using LoadCallback = BoundCall<std::shared_ptr<RewardedAd>, std::optional<AdError>>;
    static void Load(std::string adUnitId, const AdRequest& request, LoadCallback done);
    void Show(BoundCall<Reward> onUserEarnedReward) { present(std::move(onUserEarnedReward)); }

private:
    RewardedAd(std::string unitId, ResponseInfo info) : FullScreenAd(AdFormat::Rewarded, std::move(unitId), std::move(info)) {}
};

}  // namespace furrow::kits::ads
