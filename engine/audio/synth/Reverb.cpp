/*
 * Feeds each scaled-down input sample to four parallel combs, sums their delayed outputs and
 * passes the sum through two all-passes in turn. The delay lines and their indices persist between
 * calls, so samples must arrive in order, and one Reverb serves one stream.
 */
#include "engine/audio/synth/Reverb.h"

namespace furrow::synth {

namespace {
// Freeverb's tunings (in samples at 44.1 kHz), scaled to the clip's rate:
// mutually prime, so the combs' echoes do not pile up on one pitch.
constexpr std::array<int, 4> kCombTunings = {1116, 1188, 1277, 1356};
constexpr std::array<int, 2> kAllpassTunings = {556, 441};
constexpr double kTuningRate = 44100.0;
constexpr float kInputGain = 0.12f;
constexpr float kAllpassFeedback = 0.5f;

// At 22050 Hz a tuning of 1116 becomes 558 samples. The result must be at least 1, since process()
// reads a line before checking its index.
std::size_t scaled(int tuning, int sampleRate) {
    return static_cast<std::size_t>(tuning * (sampleRate / kTuningRate));
}
}  // namespace

Reverb::Reverb(int sampleRate, float roomSize, float damping) : feedback_(roomSize), damping_(damping) {
    for (std::size_t i = 0; i < combs_.size(); ++i) combs_[i].line.assign(scaled(kCombTunings[i], sampleRate), 0.0f);
    for (std::size_t i = 0; i < allpasses_.size(); ++i)
        allpasses_[i].line.assign(scaled(kAllpassTunings[i], sampleRate), 0.0f);
}

float Reverb::process(float x) {
    const float in = x * kInputGain;
    float out = 0.0f;
    for (Comb& c : combs_) {
        const float y = c.line[c.index];
        // A low-pass inside the feedback path: higher damping takes more treble off on each trip
        // round.
        c.store = y * (1.0f - damping_) + c.store * damping_;
        c.line[c.index] = in + c.store * feedback_;
        if (++c.index == c.line.size()) c.index = 0;
        out += y;
    }
    for (Allpass& a : allpasses_) {
        const float delayed = a.line[a.index];
        a.line[a.index] = out + delayed * kAllpassFeedback;
        if (++a.index == a.line.size()) a.index = 0;
        out = delayed - out;
    }
    return out;
}

}  // namespace furrow::synth
