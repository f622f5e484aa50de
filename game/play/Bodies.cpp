/*
 * Applies single physics or controller changes to an object and finds the tractor in play; the
 * setters go through two lookups that give null for a missing object or component.
 */
#include "game/play/Bodies.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicle/DrivingControls.h"
#include "kits/vehicle/VehicleController.h"

namespace furrow::game {

Rigidbody* bodyOf(Object* o) { return o ? o->getComponent<Rigidbody>() : nullptr; }
VehicleController* vehicleOf(Object* o) { return o ? o->getComponent<VehicleController>() : nullptr; }

void setDrag(Object* o, float drag) {
    if (Rigidbody* b = bodyOf(o)) b->setDrag(drag);
}

void setMass(Object* o, float mass) {
    if (Rigidbody* b = bodyOf(o)) b->setMass(mass);
}

// Returns 0 when there is no body, so a caller must not take 0 for a real mass.
float massOf(Object* o) {
    Rigidbody* b = bodyOf(o);
    return b ? b->mass : 0.0f;
}

void setKinematic(Object* o, bool kinematic) {
    if (Rigidbody* b = bodyOf(o)) b->setKinematic(kinematic);
}

void setVehicleEnabled(Object* o, bool enabled) {
    if (VehicleController* v = vehicleOf(o)) v->setEnabled(enabled);
}

void placeAt(Object* o, Object* marker) {
    if (!o || !marker) return;
    o->transform().setPositionAndRotation(marker->transform().position(), marker->transform().rotation());
}

Object* drivenVehicle() {
    Engine* e = Engine::current();
    VehicleController* driven = e ? DrivingControls::activeVehicle(*e) : nullptr;
    return driven ? &driven->object() : nullptr;
}

// Prefers the driven vehicle and otherwise takes a controller the engine finds, so a parked
// tractor can be returned here while drivenVehicle() gives null for it.
Object* activeVehicle() {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    if (VehicleController* driven = DrivingControls::activeVehicle(*e)) return &driven->object();
    VehicleController* any = e->findComponent<VehicleController>();
    return any ? &any->object() : nullptr;
}

}  // namespace furrow::game
