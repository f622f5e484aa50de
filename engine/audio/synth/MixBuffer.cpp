/*
 * Sizes the buffer and turns seconds into frames, rounding to the nearest: 0.5 s at 22050 Hz is
 * frame 11025. Start times before zero land on frame 0.
 */
#include "engine/audio/synth/MixBuffer.h"

#include <cmath>

namespace furrow::synth {

MixBuffer::MixBuffer(double seconds, int sampleRate, bool loops)
    : rate_(sampleRate), loops_(loops), samples_(framesFor(seconds, sampleRate), 0.0f) {}

std::size_t MixBuffer::framesFor(double seconds, int sampleRate) {
    return static_cast<std::size_t>(std::lround(seconds * sampleRate));
}

std::size_t MixBuffer::frameAt(double seconds) const {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * rate_));
}

}  // namespace furrow::synth
