#pragma once

#include "engine/audio/synth/MixBuffer.h"
#include "engine/audio/synth/Rng.h"

namespace furrow::synth {

// The synthesizer's pitched voices, all soft-edged: sines, triangles and
// low-passed saws, each with its own envelope.
enum class Instrument {
    Pluck,      // plucked string (ukulele / guitar)
    Marimba,    // wooden bar: sine with its fourth partial
    Bell,       // celesta / glockenspiel: sine partials, long ring
    Pad,        // three detuned triangles, slow swell
    Flute,      // whistle-like sine with breath and a little vibrato
    Accordion,  // two detuned low-passed saws (musette)
    Bass,       // round sine and triangle bass
    Brass,      // soft synth brass: saws behind an opening filter
};

struct Note {
    double start = 0.0;   // seconds into the buffer
    double length = 0.0;  // seconds held before release
    float pitch = 60.0f;  // MIDI note number (60 = middle C); fractions detune
    float velocity = 1.0f;
};

float midiToHz(float midi);

void playNote(MixBuffer& out, Instrument instrument, const Note& note, Rng& rng);

}  // namespace furrow::synth
