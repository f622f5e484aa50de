#pragma once

#include <cstddef>

namespace furrow::synth {

// Attack-decay-sustain-release amplitude envelope, stepped once per sample.
// Attack rises linearly (a soft, click-free onset when a few ms long); decay
// and release fall exponentially, which is how struck and plucked things fade.
struct Adsr {
    float attack = 0.005f;   // seconds to full level
    float decay = 0.2f;      // seconds to come within 1% of the sustain level
    float sustain = 0.7f;    // level held while the note is down
    float release = 0.2f;    // seconds to fade to -60 dB after the note is let go
};

class Envelope {
public:
    // holdSeconds: how long the note is held before its release begins.
    Envelope(const Adsr& shape, double holdSeconds, int sampleRate);

    float next();
    // Samples until the release has faded out: how long to render the note.
    std::size_t length() const { return total_; }

private:
    float level_ = 0.0f;
    float attackStep_;
    float decayCoef_;
    float releaseCoef_;
    float sustain_;
    std::size_t attackEnd_;
    std::size_t holdEnd_;
    std::size_t total_;
    std::size_t n_ = 0;
};

}  // namespace furrow::synth
