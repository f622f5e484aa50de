/*
 * Adds the component types of the minimap, vehicle, tween, ad, consent and rewards kits to the one
 * global type registry, some directly and some through a kit's own registration function.
 */
#include "kits/Kits.h"

#include "engine/core/TypeRegistry.h"
#include "kits/ads/AdScreen.h"
#include "kits/ads/BannerTile.h"
#include "kits/consent/ConsentFormScreen.h"
#include "kits/minimap/MinimapRoute.h"
#include "kits/minimap/MinimapView.h"
#include "kits/rewards/RewardsKit.h"
#include "kits/tween/TweenAnimation.h"
#include "kits/vehicle/Autopilot.h"
#include "kits/vehicle/EngineAudio.h"
#include "kits/vehicle/HumanDriver.h"
#include "kits/vehicle/VehicleKit.h"

namespace furrow::kits {

void registerKits() {
    auto& r = TypeRegistry::global();
    r.add<MinimapWaypoint>();
    r.add<MinimapRoute>();
    r.add<MinimapView>();
    registerVehicleKit(r);
    r.add<EngineAudio>();
    r.add<Autopilot>();
    r.add<HumanDriver>();
    registerTweenTypes(r);
    // AdNetwork looks for these two with getComponent on the prefabs it instantiates.
    r.add<ads::AdScreen>();
    r.add<ads::BannerTile>();
    r.add<consent::ConsentFormScreen>();
    registerRewardsKit(r);
}

}  // namespace furrow::kits
