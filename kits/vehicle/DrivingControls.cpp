/*
 * Passes control values from scene operations into one DriveInput shared through the engine, and
 * shows or hides the on-screen widgets. The widgets appear while the engine-wide switch is on and
 * there is an active vehicle. Disabling the component resets the shared input.
 */
#include "kits/vehicle/DrivingControls.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "kits/vehicle/VehicleController.h"

namespace furrow {

namespace {
// Kept as an engine service, so one setting holds for all components of the same engine.
struct DrivingControlsSwitch {
    bool on = true;
};
}  // namespace

void DrivingControls::reflect(Reflector<DrivingControls>& r) {
    r.field("controls", &DrivingControls::controls)
        .op("setThrottle", &DrivingControls::setThrottle)
        .op("setBrake", &DrivingControls::setBrake)
        .op("setSteer", &DrivingControls::setSteer)
        .op("setHandbrake", &DrivingControls::setHandbrake)
        .op("releaseAll", &DrivingControls::releaseAll)
        .op("showControls", &DrivingControls::showControls);
}

void DrivingControls::setOnScreenControls(Engine& engine, bool on) {
    auto* s = engine.service<DrivingControlsSwitch>();
    if (!s) s = &engine.setService(std::make_shared<DrivingControlsSwitch>());
    s->on = on;
}

bool DrivingControls::onScreenControls(Engine& engine) {
    const auto* s = engine.service<DrivingControlsSwitch>();
    // Reading does not create the service; until someone sets the switch, the controls count as
    // on.
    return !s || s->on;
}

VehicleController* DrivingControls::activeVehicle(Engine& engine) { return VehicleController::firstLive(engine); }

DriveInput& DrivingControls::sharedInput(Engine& engine) {
    // The first caller creates the input and later ones get that same object.
    if (auto* in = engine.service<DriveInput>()) return *in;
    return engine.setService(std::make_shared<DriveInput>());
}

// Unlike the brake, the throttle keeps its negative range, which stands for braking.
void DrivingControls::setThrottle(float v) { sharedInput(engine()).throttle = std::clamp(v, -1.0f, 1.0f); }
void DrivingControls::setBrake(float v) { sharedInput(engine()).brake = std::clamp(v, 0.0f, 1.0f); }
void DrivingControls::setSteer(float v) { sharedInput(engine()).steer = std::clamp(v, -1.0f, 1.0f); }
void DrivingControls::setHandbrake(bool on) { sharedInput(engine()).handbrake = on; }
void DrivingControls::releaseAll() { sharedInput(engine()) = DriveInput{}; }
void DrivingControls::showControls(bool on) { setOnScreenControls(engine(), on); }

void DrivingControls::onUpdate() {
    Object* widgets = controls.get();
    // Widgets that contain this component are left alone: hiding them would deactivate it too, and
    // it could not show them again.
    if (!widgets || widgets == &object() || object().isDescendantOf(*widgets)) return;
    const bool show = onScreenControls(engine()) && activeVehicle(engine()) != nullptr;
    if (widgets->activeSelf() != show) widgets->setActive(show);
}

// Hidden controls hold no pedal down.
void DrivingControls::onDisable() {
    // Looks the service up directly, because sharedInput() would create one just to reset it.
    if (auto* in = engine().service<DriveInput>()) *in = DriveInput{};
}

}  // namespace furrow
