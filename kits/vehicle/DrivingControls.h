#pragma once
// The on-screen driving controls: one switch for the whole game, the
// operations the pedal and wheel buttons are bound to, and a way to find the
// vehicle the player is driving.
//
// Put one on the object holding the control widgets (`controls`). Every
// frame the widgets are shown while the switch is on and a vehicle is being
// driven. The button operations write the shared DriveInput. While the switch
// is off the player has no controls at all: the widgets are hidden and
// vehicles reading the shared input get none (keys and pads write the same
// input as the pedals, so a hidden pedal cannot be pressed from a keyboard).
#include "engine/core/Component.h"
#include "kits/vehicle/DriveInput.h"

namespace furrow {

class Engine;
class VehicleController;

class DrivingControls : public Component {
public:
    Ref<Object> controls;  // the pedal and wheel widgets

    static void reflect(Reflector<DrivingControls>& r);

    // The global switch (on unless turned off), kept per engine.
    static void setOnScreenControls(Engine& engine, bool on);
    static bool onScreenControls(Engine& engine);
    // The vehicle being driven: the first active, enabled VehicleController of the scene.
    static VehicleController* activeVehicle(Engine& engine);
    // The shared input, created on first use.
    static DriveInput& sharedInput(Engine& engine);

    // Bound to the buttons (pressed = 1, released = 0; the wheel -1..1).
    void setThrottle(float v);
    void setBrake(float v);
    void setSteer(float v);
    void setHandbrake(bool on);
    void releaseAll();
    void showControls(bool on);  // the switch, for a settings button

    void onUpdate() override;
    void onDisable() override;
};

}  // namespace furrow
