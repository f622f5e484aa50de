/*
 * Renders one note at a time into the mix. playNote() turns the pitch into Hz and picks a voice
 * function, which sets up its oscillators, filters and envelopes as locals and hands
 * MixBuffer::add() a lambda that yields one sample per call. The lambdas hold those locals by
 * reference, which works because add() has finished calling them when it returns. A voice's output
 * is its waveform times its envelope times a level scaled by velocity.
 */
#include "engine/audio/synth/Instruments.h"

#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Filters.h"
#include "engine/audio/synth/KarplusString.h"
#include "engine/audio/synth/Oscillators.h"

#include <algorithm>
#include <cmath>

namespace furrow::synth {

namespace {

constexpr double kMaxRingSeconds = 3.0;  // nothing rings longer than this past its start

// Per-sample decay factor that falls by 60 dB over `seconds`.
float decayPerSample(float seconds, int rate) { return std::exp(-6.9f / (seconds * static_cast<float>(rate))); }

// Limits the struck and plucked voices to 3 s. The marimba's partials are down 60 dB after at most
// 1.4 s and the bell's after at most 1.6 s, well inside that. The sustained voices use
// env.length() directly, since a held note must last until its release.
std::size_t ringLength(const Envelope& env, int rate) {
    return std::min(env.length(), static_cast<std::size_t>(kMaxRingSeconds * rate));
}

void pluck(MixBuffer& out, const Note& n, float hz, Rng& rng) {
    const int rate = out.sampleRate();
    // Velocity shapes the tone as well as the loudness: brightness runs from 0.25 for the softest
    // pick to 0.6 at velocity 1.
    KarplusString string(hz, rate, 0.25f + 0.35f * n.velocity, 0.997f, rng);
    // A sustain of 1.0 leaves the fading to the string's own loss; the envelope adds the onset and
    // the release.
    Envelope env({0.001f, 0.1f, 1.0f, 0.15f}, n.length, rate);
    const float level = 0.45f * n.velocity;
    out.add(out.frameAt(n.start), ringLength(env, rate), [&] { return string.next() * env.next() * level; });
}

void marimba(MixBuffer& out, const Note& n, float hz, Rng&) {
    const int rate = out.sampleRate();
    const float step = hz / static_cast<float>(rate);
    // Low bars ring longer than high ones.
    const float ring = std::clamp(0.9f * std::sqrt(262.0f / hz), 0.25f, 1.4f);
    // Starting levels of the partials at 1, 4 and 10 times the pitch. The overtone dies in a fifth
    // of the body's ring, and the knock in 20 ms whatever the pitch.
    float body = 1.0f, overtone = 0.3f, knock = 0.06f;
    const float bodyDecay = decayPerSample(ring, rate);
    const float overtoneDecay = decayPerSample(ring * 0.2f, rate);
    const float knockDecay = decayPerSample(0.02f, rate);
    // A short note still rings for 0.6 of its natural decay before release: at 262 Hz ring is 0.9,
    // so the hold is at least 0.54 s.
    Envelope env({0.002f, 0.05f, 1.0f, 0.25f}, std::max(n.length, 0.6 * ring), rate);
    Phasor p1, p4, p10;
    const float level = 0.5f * n.velocity;
    out.add(out.frameAt(n.start), ringLength(env, rate), [&] {
        const float s = body * SineTable::at(p1.advance(step)) + overtone * SineTable::at(p4.advance(step * 4.0f)) +
                        knock * SineTable::at(p10.advance(std::min(step * 10.0f, 0.45f)));
        body *= bodyDecay;
        overtone *= overtoneDecay;
        knock *= knockDecay;
        return s * env.next() * level;
    });
}

void bell(MixBuffer& out, const Note& n, float hz, Rng&) {
    const int rate = out.sampleRate();
    const float step = hz / static_cast<float>(rate);
    float a1 = 1.0f, a2 = 0.2f, a3 = 0.06f, a4 = 0.08f;
    const float d1 = decayPerSample(1.6f, rate), d2 = decayPerSample(0.5f, rate);
    const float d3 = decayPerSample(0.2f, rate), d4 = decayPerSample(0.3f, rate);
    Envelope env({0.001f, 0.05f, 1.0f, 0.4f}, std::max(n.length, 0.6), rate);  // the first partial has mostly faded by then
    Phasor p1, p2, p3, p4;
    const float level = 0.35f * n.velocity;
    // The 2.76 partial is the glockenspiel's inharmonic sparkle; keep it below Nyquist.
    const float sparkle = std::min(step * 2.76f, 0.45f);
    // Same cap as the sparkle: at 22050 Hz the third partial stops following the pitch once the
    // note passes about 3307 Hz.
    const float third = std::min(step * 3.0f, 0.45f);
    out.add(out.frameAt(n.start), ringLength(env, rate), [&] {
        const float s = a1 * SineTable::at(p1.advance(step)) + a2 * SineTable::at(p2.advance(step * 2.0f)) +
                        a3 * SineTable::at(p3.advance(third)) + a4 * SineTable::at(p4.advance(sparkle));
        a1 *= d1;
        a2 *= d2;
        a3 *= d3;
        a4 *= d4;
        return s * env.next() * level;
    });
}

void pad(MixBuffer& out, const Note& n, float hz, Rng& rng) {
    const int rate = out.sampleRate();
    const float step = hz / static_cast<float>(rate);
    constexpr float kDetune = 0.0040f;  // about 7 cents either side: slow, warm beating
    // Random starting phases keep the three oscillators from lining up at the onset, and make
    // notes of a chord differ. At 250 Hz the outer two run 1 Hz either side of the middle one.
    Phasor a{rng.unit()}, b{rng.unit()}, c{rng.unit()};
    // The cutoff follows the pitch up to 280 Hz and stays at 1400 Hz above that, so high notes are
    // duller in proportion.
    OnePoleLowpass lp(std::min(1400.0f, hz * 5.0f), rate);
    Envelope env({0.35f, 0.6f, 0.8f, 0.9f}, n.length, rate);
    const float level = 0.16f * n.velocity;
    out.add(out.frameAt(n.start), env.length(), [&] {
        const float s = triangle(a.advance(step * (1.0f - kDetune))) + triangle(b.advance(step)) +
                        triangle(c.advance(step * (1.0f + kDetune)));
        return lp.process(s) * env.next() * level;
    });
}

void flute(MixBuffer& out, const Note& n, float hz, Rng& rng) {
    const int rate = out.sampleRate();
    const float step = hz / static_cast<float>(rate);
    const float vibratoStep = 5.2f / static_cast<float>(rate);
    const float vibratoRamp = 1.0f / (0.25f * static_cast<float>(rate));  // vibrato eases in on held notes
    Phasor tone, vibrato;
    float vibratoDepth = 0.0f;
    Biquad breath(Biquad::Kind::Bandpass, std::min(hz * 2.0f, 5000.0f), 2.0f, rate);
    Envelope env({0.04f, 0.15f, 0.85f, 0.12f}, n.length, rate);
    const float level = 0.42f * n.velocity;
    out.add(out.frameAt(n.start), env.length(), [&] {
        // Depth grows by an equal step per sample and reaches its full 0.35% after 0.25 s, so
        // short notes get little vibrato.
        vibratoDepth = std::min(0.0035f, vibratoDepth + 0.0035f * vibratoRamp);
        const float wobble = 1.0f + vibratoDepth * SineTable::at(vibrato.advance(vibratoStep));
        const float ph = tone.advance(step * wobble);
        // The harmonics are read from the fundamental's phase rather than from phasors of their
        // own, so they follow the vibrato in lockstep.
        float s = SineTable::at(ph) + 0.12f * SineTable::at(wrapPhase(ph * 2.0f)) +
                  0.04f * SineTable::at(wrapPhase(ph * 3.0f));
        // Draws one random number per sample, so a change in a note's length shifts what later
        // users of the same rng receive.
        s += 0.05f * breath.process(rng.bipolar());
        return s * env.next() * level;
    });
}

void accordion(MixBuffer& out, const Note& n, float hz, Rng& rng) {
    const int rate = out.sampleRate();
    const float step = hz / static_cast<float>(rate);
    constexpr float kMusette = 0.0035f;  // two reeds tuned slightly apart
    Phasor a{rng.unit()}, b{rng.unit()};
    // A q of 0.7 rolls off without a resonant peak at the cutoff.
    Biquad lp(Biquad::Kind::Lowpass, std::min(2000.0f, hz * 4.0f), 0.7f, rate);
    Envelope env({0.025f, 0.1f, 0.85f, 0.08f}, n.length, rate);
    const float level = 0.2f * n.velocity;
    out.add(out.frameAt(n.start), env.length(), [&] {
        const float sa = step * (1.0f - kMusette), sb = step * (1.0f + kMusette);
        // softSaw() needs the same step its phasor moved by, because that sets how wide a stretch
        // around the jump is smoothed.
        const float s = softSaw(a.advance(sa), sa) + softSaw(b.advance(sb), sb);
        return lp.process(s) * env.next() * level;
    });
}

void bass(MixBuffer& out, const Note& n, float hz, Rng&) {
    const int rate = out.sampleRate();
    const float step = hz / static_cast<float>(rate);
    Phasor p, p2;
    // The second harmonic fades by 60 dB in 0.25 s, which marks the start of the note and leaves a
    // rounder tone behind it.
    float second = 0.2f;
    const float secondDecay = decayPerSample(0.25f, rate);
    Envelope env({0.006f, 0.35f, 0.55f, 0.08f}, n.length, rate);
    const float level = 0.55f * n.velocity;
    out.add(out.frameAt(n.start), env.length(), [&] {
        const float ph = p.advance(step);
        const float s = SineTable::at(ph) + 0.2f * triangle(ph) + second * SineTable::at(p2.advance(step * 2.0f));
        second *= secondDecay;
        return s * env.next() * level;
    });
}

void brass(MixBuffer& out, const Note& n, float hz, Rng& rng) {
    const int rate = out.sampleRate();
    const float step = hz / static_cast<float>(rate);
    constexpr float kDetune = 0.003f;
    constexpr int kFilterUpdate = 16;  // samples between filter re-tunings
    Phasor a{rng.unit()}, b{rng.unit()};
    OnePoleLowpass lp1(hz, rate), lp2(hz, rate);
    Envelope env({0.04f, 0.25f, 0.8f, 0.15f}, n.length, rate);
    // A separate envelope for the filter, slower to rise and lower in sustain than the loudness
    // one, so the tone opens after the onset and then darkens.
    Envelope brightness({0.06f, 0.3f, 0.45f, 0.15f}, n.length, rate);
    const float level = 0.3f * n.velocity;
    int counter = 0;
    float bright = 0.0f;
    out.add(out.frameAt(n.start), env.length(), [&] {
        // Stepped on each sample to keep time with env, although the cutoff reads it one sample in
        // 16 to save the exp() calls in setCutoff().
        bright = brightness.next();
        if (counter++ % kFilterUpdate == 0) {
            // For 220 Hz at velocity 1 the cutoff runs from 264 Hz when bright is 0 to 1144 Hz
            // when it is 1; softer notes open less.
            const float cutoff = std::min(hz * (1.2f + 4.0f * bright * n.velocity), 3500.0f);
            lp1.setCutoff(cutoff);
            lp2.setCutoff(cutoff);
        }
        const float sa = step * (1.0f - kDetune), sb = step * (1.0f + kDetune);
        const float s = softSaw(a.advance(sa), sa) + softSaw(b.advance(sb), sb);
        // Two one-pole filters in series double the slope to 12 dB per octave.
        return lp2.process(lp1.process(s)) * env.next() * level;
    });
}

}  // namespace

// Twelve semitones double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
float midiToHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

void playNote(MixBuffer& out, Instrument instrument, const Note& note, Rng& rng) {
    const float hz = midiToHz(note.pitch);
    switch (instrument) {
        case Instrument::Pluck: pluck(out, note, hz, rng); break;
        case Instrument::Marimba: marimba(out, note, hz, rng); break;
        case Instrument::Bell: bell(out, note, hz, rng); break;
        case Instrument::Pad: pad(out, note, hz, rng); break;
        case Instrument::Flute: flute(out, note, hz, rng); break;
        case Instrument::Accordion: accordion(out, note, hz, rng); break;
        case Instrument::Bass: bass(out, note, hz, rng); break;
        case Instrument::Brass: brass(out, note, hz, rng); break;
    }
}

}  // namespace furrow::synth
