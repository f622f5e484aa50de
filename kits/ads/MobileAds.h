#pragma once
// The ad SDK's entry point: initialisation, answered later on the main
// thread with the state of each adapter.
//
//   MobileAds::Initialize({*this, &AdsManager::onInitialized});
#include "engine/core/BoundCall.h"
#include "kits/ads/AdTypes.h"

namespace furrow::kits::ads {

class MobileAds {
public:
    // Starts the initialisation; false (and `done` never runs) where no ad network is installed.
    static bool Initialize(BoundCall<InitializationStatus> done);
    // The network has answered an initialisation.
    static bool IsInitialized();
    // This device has an ad network at all.
    static bool available();
};

}  // namespace furrow::kits::ads
