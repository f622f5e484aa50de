#include "engine/audio/synth/KarplusString.h"

#include <algorithm>
#include <cmath>

namespace furrow::synth {

KarplusString::KarplusString(float frequencyHz, int sampleRate, float brightness, float sustain, Rng& rng)
    : sustain_(sustain) {
    // The two-tap average in the loop delays by half a sample.
    const float period = static_cast<float>(sampleRate) / frequencyHz - 0.5f;
    const auto whole = static_cast<std::size_t>(std::max(2.0f, std::floor(period - 0.1f)));
    const float frac = std::clamp(period - static_cast<float>(whole), 0.1f, 1.1f);
    allpassCoef_ = (1.0f - frac) / (1.0f + frac);
    line_.resize(whole);
    // Low-passed noise: a soft pick rather than a sharp one.
    float smooth = 0.0f;
    float mean = 0.0f;
    for (float& s : line_) {
        smooth += brightness * (rng.bipolar() - smooth);
        s = smooth;
        mean += smooth;
    }
    mean /= static_cast<float>(line_.size());
    float power = 0.0f;
    for (float& s : line_) {
        s -= mean;  // no DC thump
        power += s * s;
    }
    // The same loudness whatever the brightness: a soft pick is duller, not quieter.
    const float rms = std::sqrt(power / static_cast<float>(line_.size()));
    if (rms > 0.0f)
        for (float& s : line_) s *= 0.5f / rms;
}

float KarplusString::next() {
    const float out = line_[index_];
    const float averaged = 0.5f * (out + previous_) * sustain_;
    previous_ = out;
    const float tuned = allpassCoef_ * averaged + allpassIn_ - allpassCoef_ * allpassOut_;
    allpassIn_ = averaged;
    allpassOut_ = tuned;
    line_[index_] = tuned;
    if (++index_ == line_.size()) index_ = 0;
    return out;
}

}  // namespace furrow::synth
