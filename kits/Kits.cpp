#include "kits/Kits.h"

#include "engine/core/TypeRegistry.h"
#include "kits/minimap/MinimapRoute.h"

namespace furrow::kits {

void registerKits() {
    auto& r = TypeRegistry::global();
    r.add<MinimapWaypoint>();
    r.add<MinimapRoute>();
}

}  // namespace furrow::kits
