/*
 * Passes initialisation and status queries to the current network, looked up afresh on each call.
 */
#include "kits/ads/MobileAds.h"

#include "engine/platform/Log.h"
#include "kits/ads/AdNetwork.h"

namespace furrow::kits::ads {

bool MobileAds::Initialize(BoundCall<InitializationStatus> done) {
    AdNetwork* network = AdNetwork::current();
    if (!network) {
        logError("ads: this device has no ad network; ads stay off");
        return false;
    }
    network->initialize(std::move(done));
    return true;
}

bool MobileAds::IsInitialized() {
    AdNetwork* network = AdNetwork::current();
    // False both where there is no network and while its first answer is still due, so available()
    // tells the two apart.
    return network && network->initialized();
}

}  // namespace furrow::kits::ads

namespace furrow::kits::ads {

bool MobileAds::available() { return AdNetwork::current() != nullptr; }

}  // namespace furrow::kits::ads
