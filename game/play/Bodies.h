#pragma once
// What the farm tasks do to a tractor's body: drag, mass, the kinematic flag,
// its vehicle controller, and placing it at a marker. Each accepts an absent
// tractor and then does nothing.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace furrow {
class Rigidbody;
class VehicleController;
}

namespace furrow::game {

Rigidbody* bodyOf(Object* o);
VehicleController* vehicleOf(Object* o);
void setDrag(Object* o, float drag);
void setMass(Object* o, float mass);
float massOf(Object* o);
void setKinematic(Object* o, bool kinematic);
void setVehicleEnabled(Object* o, bool enabled);
// Gives `o` the marker's world position and rotation (its body follows).
void placeAt(Object* o, Object* marker);
// The object of the scene's active drivable vehicle, or null.
Object* activeVehicle();
// The vehicle being driven right now (its controller enabled), or null: a
// parked, frozen tractor is not driven.
Object* drivenVehicle();

}  // namespace furrow::game
