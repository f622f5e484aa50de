#pragma once
// The vehicle kit: drivable tractors, their follow camera and the on-screen
// driving controls.
namespace furrow {
class TypeRegistry;
// Registers VehicleController, FollowCamera and DrivingControls for scene data.
void registerVehicleKit(TypeRegistry& r);
}  // namespace furrow
