/*
 * Synthesizes single drum hits from sine waves and filtered noise into a MixBuffer. playDrum()
 * picks the routine for a hit; the routine sets up filters, phases and envelopes, then gives
 * MixBuffer::add a start frame, a length and a lambda that returns one sample per call. The
 * lambdas carry their state from call to call, so they must run once per frame and in order. Each
 * length spans several time constants of the main decay, so the sound is nearly gone when it is
 * cut off.
 */
#include "engine/audio/synth/Drums.h"

#include "engine/audio/synth/Filters.h"
#include "engine/audio/synth/Oscillators.h"

#include <algorithm>
#include <cmath>

namespace furrow::synth {

namespace {

// Exponential fall with the given time constant, per sample.
float fallPerSample(float tau, int rate) { return std::exp(-1.0f / (tau * static_cast<float>(rate))); }

std::size_t samples(double seconds, int rate) { return static_cast<std::size_t>(seconds * rate); }

// With tune 1 the pitch drops from 135 Hz towards 45 Hz as sweep falls from 1. A 2 ms rise avoids
// a click at the start, and after 0.35 s the 0.09 s decay is down to about 2%.
void kick(MixBuffer& out, const DrumHit& h) {
    const int rate = out.sampleRate();
    const float inv = 1.0f / static_cast<float>(rate);
    float sweep = 1.0f, amp = 0.0f, ampEnv = 1.0f;
    const float sweepFall = fallPerSample(0.03f, rate), ampFall = fallPerSample(0.09f, rate);
    const float attackStep = 1.0f / (0.002f * static_cast<float>(rate));
    Phasor p;
    const float level = 0.75f * h.velocity;
    out.add(out.frameAt(h.start), samples(0.35, rate), [&] {
        const float hz = h.tune * (45.0f + 90.0f * sweep);
        sweep *= sweepFall;
        amp = std::min(1.0f, amp + attackStep);
        ampEnv *= ampFall;
        return SineTable::at(p.advance(hz * inv)) * amp * ampEnv * level;
    });
}

// The tone starts lower than the noise and fades twice as fast, so it colours mainly the attack.
// Its 185 Hz also follows tune.
void snare(MixBuffer& out, const DrumHit& h, Rng& rng) {
    const int rate = out.sampleRate();
    Biquad band(Biquad::Kind::Bandpass, 1800.0f, 0.8f, rate);
    OnePoleLowpass soften(6000.0f, rate);
    float noiseEnv = 1.0f, toneEnv = 0.4f;
    const float noiseFall = fallPerSample(0.06f, rate), toneFall = fallPerSample(0.03f, rate);
    Phasor p;
    const float step = 185.0f * h.tune / static_cast<float>(rate);
    const float level = 0.45f * h.velocity;
    out.add(out.frameAt(h.start), samples(0.27, rate), [&] {
        const float s = noiseEnv * soften.process(band.process(rng.bipolar())) * 1.5f +
                        toneEnv * SineTable::at(p.advance(step));
        noiseEnv *= noiseFall;
        toneEnv *= toneFall;
        return s * level;
    });
}

void shaker(MixBuffer& out, const DrumHit& h, Rng& rng) {
    const int rate = out.sampleRate();
    Biquad high(Biquad::Kind::Highpass, 5000.0f, 0.7f, rate);
    const float attackStep = 1.0f / (0.006f * static_cast<float>(rate));
    const float fall = fallPerSample(0.03f, rate);
    float rise = 0.0f, env = 1.0f;
    const float level = 0.12f * h.velocity;
    out.add(out.frameAt(h.start), samples(0.12, rate), [&] {
        rise = std::min(1.0f, rise + attackStep);
        // The decay waits until the 6 ms rise is complete, so the peak reaches full level.
        if (rise >= 1.0f) env *= fall;
        return high.process(rng.bipolar()) * rise * env * level;
    });
}

void clap(MixBuffer& out, const DrumHit& h, Rng& rng) {
    const int rate = out.sampleRate();
    Biquad band(Biquad::Kind::Bandpass, 1300.0f, 1.2f, rate);
    const float burstTau = 0.004f, tailTau = 0.07f;
    const float inv = 1.0f / static_cast<float>(rate);
    std::size_t n = 0;
    const float level = 0.5f * h.velocity;
    out.add(out.frameAt(h.start), samples(0.4, rate), [&] {
        // Time is counted from n because the envelope restarts; a single per-sample factor
        // couldn't describe it.
        const float t = static_cast<float>(n++) * inv;
        // Three hands a hair apart, then the room.
        const float burst = std::exp(-std::fmod(t, 0.01f) / burstTau) * (t < 0.03f ? 1.0f : 0.0f);
        const float tail = t < 0.02f ? 0.0f : 0.6f * std::exp(-(t - 0.02f) / tailTau);
        return band.process(rng.bipolar()) * std::max(burst, tail) * level * 2.0f;
    });
}

void woodblock(MixBuffer& out, const DrumHit& h, Rng& rng) {
    const int rate = out.sampleRate();
    const float step = 1050.0f * h.tune / static_cast<float>(rate);
    Phasor p1, p2;
    float env = 1.0f, click = 0.3f;
    const float fall = fallPerSample(0.018f, rate), clickFall = fallPerSample(0.001f, rate);
    const float level = 0.5f * h.velocity;
    out.add(out.frameAt(h.start), samples(0.15, rate), [&] {
        // Steps are in cycles per sample, so the cap of 0.45 keeps the upper partial below the
        // limit of half a cycle. At 22050 Hz it takes effect once tune passes 3.5.
        const float s = SineTable::at(p1.advance(step)) + 0.3f * SineTable::at(p2.advance(std::min(step * 2.7f, 0.45f)));
        // The click has its own 1 ms decay and is added outside env, so it marks only the first
        // instant of the hit.
        const float c = click * rng.bipolar();
        click *= clickFall;
        const float v = (s * env + c) * level;
        env *= fall;
        return v;
    });
}

void cymbal(MixBuffer& out, const DrumHit& h, Rng& rng) {
    const int rate = out.sampleRate();
    Biquad high(Biquad::Kind::Highpass, 3500.0f, 0.6f, rate);
    OnePoleLowpass soft(8000.0f, rate);
    const float attackStep = 1.0f / (0.003f * static_cast<float>(rate));
    const float fall = fallPerSample(0.45f, rate);
    float rise = 0.0f, env = 1.0f;
    const float level = 0.14f * h.velocity;
    out.add(out.frameAt(h.start), samples(2.0, rate), [&] {
        rise = std::min(1.0f, rise + attackStep);
        // Unlike the shaker's, this decay runs from the first frame, but against a 0.45 s time
        // constant the 3 ms rise costs almost nothing.
        env *= fall;
        return soft.process(high.process(rng.bipolar())) * rise * env * level;
    });
}

}  // namespace

// The noise drums share the caller's generator, so the order of hits affects the noise each one
// gets; the kick draws none. There is no default case: a new Drum value stays silent until it is
// added here.
void playDrum(MixBuffer& out, const DrumHit& hit, Rng& rng) {
    switch (hit.drum) {
        case Drum::Kick: kick(out, hit); break;
        case Drum::Snare: snare(out, hit, rng); break;
        case Drum::Shaker: shaker(out, hit, rng); break;
        case Drum::Clap: clap(out, hit, rng); break;
        case Drum::Woodblock: woodblock(out, hit, rng); break;
        case Drum::Cymbal: cymbal(out, hit, rng); break;
    }
}

}  // namespace furrow::synth
