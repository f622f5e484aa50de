/*
 * Adds the kit's five types to the registry it is handed, in a single call, and keeps no state of
 * its own.
 */
#include "kits/vehicle/VehicleKit.h"

#include "engine/core/TypeRegistry.h"
#include "kits/vehicle/DrivingControls.h"
#include "kits/vehicle/FollowCamera.h"
#include "kits/vehicle/SpeedReadout.h"
#include "kits/vehicle/TrampledCrop.h"
#include "kits/vehicle/VehicleController.h"

namespace furrow {

void registerVehicleKit(TypeRegistry& r) {
    r.add<VehicleController>();
    r.add<FollowCamera>();
    r.add<DrivingControls>();
    r.add<SpeedReadout>();
    r.add<TrampledCrop>();
}

}  // namespace furrow
