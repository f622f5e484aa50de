#pragma once

#include "engine/audio/synth/MixBuffer.h"
#include "engine/audio/synth/Rng.h"

namespace furrow::synth {

// Light percussion, mostly filtered noise, kept soft and short.
enum class Drum {
    Kick,       // soft sine thump with a falling pitch
    Snare,      // band-passed noise with a little tone: a brushed snare
    Shaker,     // high, very short noise
    Clap,       // three quick noise bursts and a short tail
    Woodblock,  // dry wooden tock (clock ticks, typing)
    Cymbal,     // airy, quiet crash for the big moments
};

struct DrumHit {
    Drum drum = Drum::Kick;
    double start = 0.0;  // seconds into the buffer
    float velocity = 1.0f;
    float tune = 1.0f;  // pitch factor for the tuned ones (kick, woodblock)
};

void playDrum(MixBuffer& out, const DrumHit& hit, Rng& rng);

}  // namespace furrow::synth
