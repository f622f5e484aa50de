#pragma once

#include "engine/audio/synth/Rng.h"

#include <vector>

namespace furrow::synth {

// A plucked string (Karplus-Strong): a burst of noise circulating in a tuned
// delay line, softened a little on every pass, so the tone starts bright and
// mellows as it rings, like a guitar or ukulele.
class KarplusString {
public:
    // brightness in (0, 1]: how much of the pick's noise high end survives.
    // sustain: per-pass loss; 1 rings forever, 0.99 dies quickly.
    KarplusString(float frequencyHz, int sampleRate, float brightness, float sustain, Rng& rng);
    float next();

private:
    std::vector<float> line_;
    std::size_t index_ = 0;
    float previous_ = 0.0f;
    float allpassCoef_;  // tunes the fractional part of the period
    float allpassIn_ = 0.0f;
    float allpassOut_ = 0.0f;
    float sustain_;
};

}  // namespace furrow::synth
