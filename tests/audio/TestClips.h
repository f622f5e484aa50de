#pragma once

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace furrow::testclips {

constexpr int kRate = 22050;

// A full-scale sine whose period divides the clip, so its RMS over any whole
// number of periods is exactly 1/sqrt(2) of the amplitude.
inline AudioClipPtr sine(double seconds, double hz = 441.0, SampleFormat format = SampleFormat::Float32) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRate));
    if (format == SampleFormat::Float32) return AudioClip::fromFloat("sine", kRate, 1, std::move(samples));
    std::vector<std::int16_t> ints(frames);
    for (std::size_t i = 0; i < frames; ++i) ints[i] = static_cast<std::int16_t>(std::lround(samples[i] * 32767.0f));
    return AudioClip::fromInt16("sine16", kRate, 1, std::move(ints));
}

inline AudioClipPtr silence(double seconds) {
    return AudioClip::fromFloat("silence", kRate, 1, std::vector<float>(static_cast<std::size_t>(seconds * kRate)));
}

}  // namespace furrow::testclips
