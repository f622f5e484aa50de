/*
 * Adds the four component types to the one global registry; it has to run before anything looks
 * them up there by name.
 */
#include "game/analytics/AnalyticsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/analytics/AnalyticsService.h"
#include "game/analytics/FbAnalytics.h"
#include "game/analytics/FireBaseListener.h"
#include "game/analytics/OnEvent.h"

namespace furrow::game {

void registerAnalyticsTypes() {
    auto& r = TypeRegistry::global();
    r.add<OnEvent>();
    r.add<OnEvent_Firebase>();
    r.add<FbAnalytics>();
    r.add<FireBaseListener>();
}

}  // namespace furrow::game
