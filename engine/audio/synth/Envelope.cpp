/*
 * Turns the ADSR times into per-sample steps, decay factors and sample boundaries once, so that
 * next() just picks the stage by its counter and updates one running level. Each stage carries on
 * from the level the one before it left.
 */
#include "engine/audio/synth/Envelope.h"

#include <algorithm>
#include <cmath>

namespace furrow::synth {

namespace {
constexpr float kLnOnePercent = 4.6f;        // e^-4.6 ~ 0.01
constexpr float kLnMinus60Db = 6.9f;         // e^-6.9 ~ 0.001
}

Envelope::Envelope(const Adsr& shape, double holdSeconds, int sampleRate) : sustain_(shape.sustain) {
    const float rate = static_cast<float>(sampleRate);
    const float attackSamples = std::max(1.0f, shape.attack * rate);
    attackStep_ = 1.0f / attackSamples;
    decayCoef_ = std::exp(-kLnOnePercent / std::max(1.0f, shape.decay * rate));
    releaseCoef_ = std::exp(-kLnMinus60Db / std::max(1.0f, shape.release * rate));
    attackEnd_ = static_cast<std::size_t>(attackSamples);
    // A hold shorter than the attack is stretched to match it: 0.01 s held with a 0.04 s attack at
    // 1000 Hz releases from sample 40, not 10.
    holdEnd_ = std::max(attackEnd_, static_cast<std::size_t>(std::max(0.0, holdSeconds) * sampleRate));
    total_ = holdEnd_ + static_cast<std::size_t>(std::max(1.0f, shape.release * rate));
}

float Envelope::next() {
    if (n_ < attackEnd_) {
        level_ = std::min(1.0f, level_ + attackStep_);
    } else if (n_ < holdEnd_) {
        level_ = sustain_ + (level_ - sustain_) * decayCoef_;
    } else {
        level_ *= releaseCoef_;
    }
    ++n_;
    return level_;
}

}  // namespace furrow::synth
