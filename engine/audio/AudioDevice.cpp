/*
 * Tries OpenAL only when asked, and both a failed open and a Simulated request end at the same
 * simulated device, so callers always get one.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/OpenALDevice.h"
#include "engine/audio/SimulatedAudioDevice.h"

#include <spdlog/spdlog.h>

namespace furrow {

std::unique_ptr<AudioDevice> createAudioDevice(AudioBackend kind) {
    if (kind == AudioBackend::OpenAL) {
        if (auto device = OpenALDevice::open()) return device;
        spdlog::error("audio: no sound output; playing silently");
    }
    return std::make_unique<SimulatedAudioDevice>();
}

}  // namespace furrow
