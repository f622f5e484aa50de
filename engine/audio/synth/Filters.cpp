/*
 * Turns cutoffs in Hz into the coefficients that the process() methods in the header apply to each
 * sample. Retuning replaces the coefficients and leaves the filter memory alone, so a cutoff can
 * move in the middle of a note.
 */
#include "engine/audio/synth/Filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace furrow::synth {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
}

OnePoleLowpass::OnePoleLowpass(float cutoffHz, int sampleRate) : rate_(static_cast<float>(sampleRate)) {
    setCutoff(cutoffHz);
}

void OnePoleLowpass::setCutoff(float cutoffHz) {
    coef_ = 1.0f - std::exp(-kTwoPi * std::clamp(cutoffHz, 1.0f, rate_ * 0.49f) / rate_);
}

Biquad::Biquad(Kind kind, float cutoffHz, float q, int sampleRate) : rate_(static_cast<float>(sampleRate)) {
    set(kind, cutoffHz, q);
}

void Biquad::set(Kind kind, float cutoffHz, float q) {
    // Staying under half the sample rate keeps w below pi, so sin(w) and, for a positive q, alpha
    // stay above zero. q must not be zero.
    const float w = kTwoPi * std::clamp(cutoffHz, 10.0f, rate_ * 0.45f) / rate_;
    const float cw = std::cos(w);
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    float b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
        case Kind::Lowpass: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = b0; break;
        case Kind::Highpass: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = b0; break;
        case Kind::Bandpass: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    // Dividing by a0 here spares process() a division per sample.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0f * cw / a0;
    a2_ = (1.0f - alpha) / a0;
}

}  // namespace furrow::synth
