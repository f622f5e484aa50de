/*
 * Builds the shared sine table on first use and shapes a sawtooth whose jump is smoothed.
 */
#include "engine/audio/synth/Oscillators.h"

#include <cmath>
#include <numbers>

namespace furrow::synth {

const std::array<float, SineTable::kSize + 1>& SineTable::table() {
    static const auto t = [] {
        std::array<float, kSize + 1> values{};
        for (int i = 0; i <= kSize; ++i)
            values[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSize));
        return values;
    }();
    return t;
}

namespace {
// Correction within one step of the wrap. At t = 0 it is -1 and just below t = 1 it nears 1, so
// softSaw() meets at 0 from both sides.
float polyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}
}  // namespace

float softSaw(float phase, float phaseStep) { return 2.0f * phase - 1.0f - polyBlep(phase, phaseStep); }

}  // namespace furrow::synth
