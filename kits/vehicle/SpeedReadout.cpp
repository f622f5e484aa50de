/*
 * Turns a vehicle's speed into text late in the frame and touches the Text only when the wording
 * differs.
 */
#include "kits/vehicle/SpeedReadout.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "kits/vehicle/DrivingControls.h"
#include "kits/vehicle/VehicleController.h"

namespace furrow {

void SpeedReadout::reflect(Reflector<SpeedReadout>& r) {
    r.field("text", &SpeedReadout::text).field("vehicle", &SpeedReadout::vehicle).field("suffix", &SpeedReadout::suffix);
}

std::string SpeedReadout::reading() const {
    auto* self = const_cast<SpeedReadout*>(this);
    const VehicleController* v = vehicle ? vehicle.get() : DrivingControls::activeVehicle(self->engine());
    // Rounds to the nearest whole number, so 22.6 reads 23; a pinned vehicle that is disabled
    // reads 0, as does having none.
    const long kmh = v && v->isActiveAndEnabled() ? std::lround(v->speedKmh()) : 0;
    return std::to_string(kmh) + suffix;
}

void SpeedReadout::onLateUpdate() {
    ui::Text* out = text ? text.get() : getComponent<ui::Text>();
    if (!out) return;
    std::string now = reading();
    // At a steady speed the string is equal and SetText is skipped.
    if (out->text != now) out->SetText(std::move(now));
}

}  // namespace furrow
