#pragma once

#include "engine/audio/synth/Instruments.h"
#include "engine/audio/synth/MixBuffer.h"

#include <cstdint>
#include <vector>

namespace furrow::synth {

// How the backing band plays the chords.
enum class Comping {
    Strum,      // plucked strings strummed on the off-beats (boom-chick)
    Arpeggio,   // plucked strings picking the chord tones one by one
    Squeeze,    // accordion chords on the off-beats
    Pad,        // held, swelling chords
};

// A short loop of tune: a chord per bar in a major key, a bass, a comping
// part, a generated melody, an optional counter-melody and light drums. The
// whole loop wraps onto itself (tails of the last bar sound over the first),
// so it repeats without a seam.
struct SongPlan {
    std::uint32_t seed = 1;
    float bpm = 100.0f;
    int beatsPerBar = 4;
    int tonic = 55;              // MIDI note of the key's tonic in the bass-to-tenor range (55 = G3)
    std::vector<int> chords;     // scale degree per bar: 0 = I, 3 = IV, 4 = V, 5 = vi...
    Instrument lead = Instrument::Flute;
    Instrument secondLead = Instrument::Flute;  // takes the tune the second time round
    int leadOctave = 1;          // octaves above the tonic the tune centres on
    float leadDensity = 0.5f;    // 0: long notes, 1: busy eighths
    Comping comping = Comping::Strum;
    bool padBed = false;         // soft held chords under everything
    bool counterMelody = false;  // marimba / bell arpeggios in the second half
    Instrument counter = Instrument::Marimba;
    bool drums = true;
    bool kick = true;
    float swing = 0.0f;          // 0 straight eighths, 0.33 shuffled
    float reverb = 0.3f;         // wet level of the room
    float peak = 0.8f;           // ceiling of the loudest peaks after mixing
};

// Length of the loop, in seconds: bars * beats * 60 / bpm.
double songSeconds(const SongPlan& plan);

// Renders the loop at the common song loudness, peaks held under plan.peak.
MixBuffer renderSong(const SongPlan& plan, int sampleRate);

// The tune of the loop as notes (seconds, MIDI pitch), for checks and tools.
std::vector<Note> melodyOf(const SongPlan& plan);

// Semitones above the tonic of a scale step of the major scale (7 = an octave up).
int majorScaleSemitones(int step);

}  // namespace furrow::synth
