/*
 * Ties a looping sound to the VehicleController above it, reading its pitch and load after the
 * frame's updates.
 */
#include "kits/vehicle/EngineAudio.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "kits/vehicle/VehicleController.h"

namespace furrow {

void EngineAudio::reflect(Reflector<EngineAudio>& r) { r.field("idleVolume", &EngineAudio::idleVolume); }

void EngineAudio::onStart() {
    // Kept apart because onLateUpdate overwrites the source's volume; scaling the live value would
    // compound every frame.
    if (auto* source = object().getComponent<AudioSource>()) baseVolume_ = source->volume;
}

void EngineAudio::onLateUpdate() {
    auto* source = object().getComponent<AudioSource>();
    auto* vehicle = object().getComponentInParent<VehicleController>();
    if (!source || !vehicle) return;
    // A disabled vehicle counts as no load.
    const float load = vehicle->isActiveAndEnabled() ? vehicle->engineLoad() : 0.0f;
    source->setPitch(vehicle->isActiveAndEnabled() ? vehicle->enginePitch() : 1.0f);
    // With idleVolume 0.25 and load 0.5 the factor is 0.25 + 0.75 * 0.5 = 0.625.
    source->setVolume(baseVolume_ * std::clamp(idleVolume + (1.0f - idleVolume) * load, 0.0f, 1.0f));
}

}  // namespace furrow
