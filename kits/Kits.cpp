#include "engine/core/TypeRegistry.h"
#include "kits/vehicle/VehicleKit.h"

namespace furrow::kits {
void registerKits() { registerVehicleKit(TypeRegistry::global()); }
}
