#pragma once
// The engine note of a tractor: the AudioSource on the same object follows
// the VehicleController above it, rising in pitch and a little in volume
// with the engine's speed and load.
//
//   { "type": "AudioSource", "clip": "EngineHum", "loop": true }, { "type": "EngineAudio" }
#include "engine/core/Component.h"

namespace furrow {

class EngineAudio : public Component {
public:
    float idleVolume = 0.25f;  // share of the source's volume at idle
    void onStart() override;
    void onLateUpdate() override;
    static void reflect(Reflector<EngineAudio>& r);

private:
    float baseVolume_ = 1.0f;
};

}  // namespace furrow
