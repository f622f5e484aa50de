#pragma once

#include <array>

namespace furrow::synth {

// Waveforms by phase in cycles, [0, 1). The sine is a lookup table: clip
// generation runs tens of millions of oscillator steps at start-up.
class SineTable {
public:
    static float at(float phase) {
        const float x = phase * kSize;
        const int whole = static_cast<int>(x);
        const float frac = x - static_cast<float>(whole);
        const int i = whole & (kSize - 1);  // a phase that rounds up to 1.0 reads as 0
        const auto& t = table();
        return t[i] + (t[i + 1] - t[i]) * frac;
    }

private:
    static constexpr int kSize = 2048;
    static const std::array<float, kSize + 1>& table();
};

// Phase of a harmonic: phase * k folded back into [0, 1) (phase >= 0).
inline float wrapPhase(float phase) { return phase - static_cast<float>(static_cast<int>(phase)); }

inline float triangle(float phase) { return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase; }

// Sawtooth with PolyBLEP smoothing of its jump, so notes up in the treble do
// not alias into harsh inharmonic tones at a 22 kHz sample rate.
float softSaw(float phase, float phaseStep);

// Keeps a phase running in [0, 1).
struct Phasor {
    float phase = 0.0f;
    float advance(float step) {
        phase += step;
        phase -= static_cast<float>(static_cast<int>(phase));
        return phase;
    }
};

}  // namespace furrow::synth
