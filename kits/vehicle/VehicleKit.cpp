#include "kits/vehicle/VehicleKit.h"

#include "engine/core/TypeRegistry.h"
#include "kits/vehicle/DrivingControls.h"
#include "kits/vehicle/FollowCamera.h"
#include "kits/vehicle/VehicleController.h"

namespace furrow {

void registerVehicleKit(TypeRegistry& r) {
    r.add<VehicleController>();
    r.add<FollowCamera>();
    r.add<DrivingControls>();
}

}  // namespace furrow
