/*
 * Hands the dependency check to the current SDK object and reports whether there was one to ask.
 */
#include "kits/analytics/FirebaseApp.h"

#include "kits/analytics/AnalyticsSdk.h"

namespace furrow::kits::analytics {

bool FirebaseApp::CheckAndFixDependenciesAsync(BoundCall<DependencyStatus> done) {
    AnalyticsSdk* sdk = AnalyticsSdk::current();
    if (!sdk) return false;
    sdk->checkDependencies(std::move(done));
    return true;
}

}  // namespace furrow::kits::analytics
