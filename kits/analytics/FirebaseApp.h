#pragma once
// The analytics SDK's app calls: the start-up check of what the SDK needs on
// the device, answered later on the main thread.
//
//   FirebaseApp::CheckAndFixDependenciesAsync({*this, &FbAnalytics::OnDependencies});
#include "engine/core/BoundCall.h"
#include "kits/analytics/AnalyticsTypes.h"

namespace furrow::kits::analytics {

class FirebaseApp {
public:
    // `done` runs once, on the main thread at the start of a frame, only
    // while its owner lives. False (and `done` never runs) where the device
    // has no analytics SDK.
    static bool CheckAndFixDependenciesAsync(BoundCall<DependencyStatus> done);
};

}  // namespace furrow::kits::analytics
