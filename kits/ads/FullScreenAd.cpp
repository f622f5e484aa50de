/*
 * Connects a full-screen ad to the current network, which puts it on screen or dismisses it.
 */
#include "kits/ads/FullScreenAd.h"

#include "engine/platform/Log.h"
#include "kits/ads/AdNetwork.h"

namespace furrow::kits::ads {

void FullScreenAd::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (AdNetwork* network = AdNetwork::current()) network->dismiss(*this);
}

void FullScreenAd::present(BoundCall<Reward> reward) {
    AdNetwork* network = AdNetwork::current();
    if (!network) {
        logError("ads: no ad network runs; the ad cannot be shown");
        return;
    }
    // Stored before the network receives the ad; shared_from_this requires a shared_ptr to own it
    // already.
    reward_ = std::move(reward);
    network->present(shared_from_this());
}

}  // namespace furrow::kits::ads
