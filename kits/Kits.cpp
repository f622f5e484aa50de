#include "kits/Kits.h"

#include "engine/core/TypeRegistry.h"
#include "kits/minimap/MinimapRoute.h"
#include "kits/vehicle/VehicleKit.h"

namespace furrow::kits {

void registerKits() {
    auto& r = TypeRegistry::global();
    r.add<MinimapWaypoint>();
    r.add<MinimapRoute>();
    registerVehicleKit(r);
}

}  // namespace furrow::kits
