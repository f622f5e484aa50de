/*
 * Builds a looping song from a SongPlan. tune() writes the melody as scale steps and beats, Timing
 * turns beats into swung seconds, and the play functions walk the chord list, one chord per bar,
 * adding notes or drum hits to a shared MixBuffer. renderSong() runs the parts first, then the
 * reverb, then the levelling, an order that matters because each stage works on the sum left by
 * the one before. Randomness comes from generators seeded from the plan, so the same plan gives
 * the same song.
 */
#include "engine/audio/synth/Song.h"

#include "engine/audio/synth/Drums.h"
#include "engine/audio/synth/Reverb.h"
#include "engine/audio/synth/Rng.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace furrow::synth {

namespace {

constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};

// Part levels of the band, before the final normalisation.
constexpr float kBassLevel = 0.8f;
constexpr float kCompLevel = 0.6f;
constexpr float kPluckBoost = 1.6f;  // plucked strings die away fast; they need a firmer hand
constexpr float kLeadLevel = 0.85f;
constexpr float kCounterLevel = 0.4f;
constexpr float kDrumLevel = 0.7f;
constexpr double kTargetRms = 0.17;  // average loudness of every song

// Rounds down rather than toward zero, for a positive b: -1 / 7 gives -1 and -8 / 7 gives -2.
// Steps below the tonic rely on this to land in the octave beneath.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Rhythms of one bar of tune, in beats.
using Rhythm = std::vector<double>;

// busyness must be 0, 1 or 2, from sparse to dense. Each rhythm adds up to its bar, 4 or 3 beats;
// a new one must too, or the tune would spill into the next bar or leave a hole. Bar lengths other
// than 3 get the four-beat set.
const std::vector<Rhythm>& rhythms(int beatsPerBar, int busyness) {
    static const std::array<std::vector<Rhythm>, 3> four = {{
        {{2, 2}, {3, 1}, {1, 1, 2}, {2, 1, 1}},
        {{1, 1, 1, 1}, {1.5, 0.5, 2}, {1, 0.5, 0.5, 2}, {1.5, 0.5, 1, 1}},
        {{0.5, 0.5, 1, 0.5, 0.5, 1}, {1, 0.5, 0.5, 1, 1}, {0.5, 0.5, 0.5, 0.5, 2}, {1.5, 0.5, 0.5, 0.5, 1}},
    }};
    static const std::array<std::vector<Rhythm>, 3> three = {{
        {{3}, {2, 1}},
        {{1, 1, 1}, {1.5, 0.5, 1}, {2, 1}},
        {{0.5, 0.5, 1, 1}, {1, 0.5, 0.5, 1}, {0.5, 0.5, 0.5, 0.5, 1}},
    }};
    return beatsPerBar == 3 ? three[busyness] : four[busyness];
}

struct Timing {
    double beatSeconds;
    int beatsPerBar;
    float swing;
    // Seconds into the loop of a position in beats; off-beat eighths lean late when swung.
    double at(double beats) const {
        const double whole = std::floor(beats);
        double frac = beats - whole;
        // The shift is largest at the half beat and shrinks to nothing at 0.25 and 0.75, so there
        // is no jump at the edges. With swing 0.2, beat 1.5 plays as 1.6. Positions keep their
        // order while swing stays below 0.5.
        if (frac > 0.25 && frac < 0.75) frac += swing * 0.5 * (1.0 - 2.0 * std::abs(frac - 0.5) * 2.0);
        return (whole + frac) * beatSeconds;
    }
};

// MIDI pitch of a scale step above the tonic.
float pitchOf(const SongPlan& plan, int step) { return static_cast<float>(plan.tonic + majorScaleSemitones(step)); }

struct TuneNote {
    double beat;  // from the start of the loop
    double length;
    int step;
    // phrase() leaves this false; tune() sets it once the phrase has its final place, and
    // playTune() picks the instrument by it.
    bool secondHalf;
};

bool isChordTone(int step, int degree) {
    // The second modulo brings negative differences back into 0 to 6: step -1 against degree 0
    // gives 6. Steps 0, 2 and 4 above the root are the triad, in whatever octave.
    const int rel = ((step - degree) % 7 + 7) % 7;
    return rel == 0 || rel == 2 || rel == 4;
}

int nearestChordTone(int from, int degree) {
    // Looks below before above, so ties go down: step 1 over degree 0 gives 0, not 2. A scale step
    // is either a chord tone or next to one, so the search ends by d = 1.
    for (int d = 0; d < 4; ++d) {
        if (isChordTone(from - d, degree)) return from - d;
        if (isChordTone(from + d, degree)) return from + d;
    }
    return from;
}

// One four-bar phrase of tune starting at `firstBar`. The last phrase of the
// loop closes on the tonic so the loop comes round home.
std::vector<TuneNote> phrase(const SongPlan& plan, int firstBar, int bars, bool closes, Rng& rng) {
    std::vector<TuneNote> out;
    // The third above the tonic in the lead's octave. The melody starts here and is kept within
    // reach of it.
    const int centre = 7 * plan.leadOctave + 2;
    int prev = centre;
    for (int b = 0; b < bars; ++b) {
        const int bar = firstBar + b;
        const int degree = plan.chords[static_cast<std::size_t>(bar) % plan.chords.size()];
        const bool lastBar = b == bars - 1;
        if (lastBar && closes) {
            // Home: the tonic nearest the last note, held most of the bar.
            const int tonic = static_cast<int>(std::lround(prev / 7.0)) * 7;
            out.push_back({static_cast<double>(bar * plan.beatsPerBar), plan.beatsPerBar - 0.5, tonic, false});
            prev = tonic;
            continue;
        }
        // Varies the density by up to 0.3 either way per bar, so a leadDensity of 0.5 gives levels
        // from 0.2 to 0.8 and can reach all three kinds of rhythm.
        const float level = plan.leadDensity + (rng.unit() - 0.5f) * 0.6f;
        int busyness = level < 0.33f ? 0 : (level > 0.66f ? 2 : 1);
        if (lastBar) busyness = 0;  // phrases breathe at their end
        const auto& choices = rhythms(plan.beatsPerBar, busyness);
        const Rhythm& rhythm = choices[static_cast<std::size_t>(rng.below(static_cast<int>(choices.size())))];
        double beat = 0.0;
        for (double len : rhythm) {
            // Beats 0 and 2 are strong. The exact comparison holds because the rhythm lengths are
            // multiples of one half, which doubles add without rounding.
            const bool strong = std::fmod(beat, 2.0) == 0.0 || (plan.beatsPerBar == 3 && beat == 0.0);
            int step;
            if (strong) {
                // Strong beats jump up to two steps from the last note and then settle on the
                // chord, so the harmony is heard where the ear expects it.
                step = nearestChordTone(prev + rng.below(5) - 2, degree);
            } else {
                // Weak beats move by one step, or two a quarter of the time. Beyond three steps
                // from the centre the direction is forced back towards it; otherwise it is a coin
                // toss.
                const int dir = prev > centre + 3 ? -1 : (prev < centre - 3 ? 1 : (rng.chance(0.5f) ? 1 : -1));
                step = prev + dir * (rng.chance(0.75f) ? 1 : 2);
            }
            // Bounds the tune to 12 scale steps around the centre: with leadOctave 0 that is -3 to
            // 8.
            step = std::clamp(step, centre - 5, centre + 6);
            // Sounding for 92% of the slot leaves a small gap, so repeated pitches are heard as
            // separate notes. beat still advances by the full length.
            out.push_back({bar * plan.beatsPerBar + beat, len * 0.92, step, false});
            prev = step;
            beat += len;
        }
    }
    return out;
}

// The whole tune: phrases of four bars; a phrase in the same place of the
// chord cycle as an earlier one repeats it, so the tune has a recognisable
// shape (A B A C) instead of wandering.
std::vector<TuneNote> tune(const SongPlan& plan) {
    const int bars = static_cast<int>(plan.chords.size());
    std::vector<TuneNote> notes;
    // Rounds up, so 10 bars make three phrases and the last has two bars.
    const int phrases = (bars + 3) / 4;
    std::vector<std::vector<TuneNote>> made;
    for (int p = 0; p < phrases; ++p) {
        const int first = p * 4;
        const int len = std::min(4, bars - first);
        const bool closes = p == phrases - 1;
        // Same chords as an earlier phrase, and not the closing one: repeat it.
        int same = -1;
        // The closing phrase skips the search, because it must be written afresh to end on the
        // tonic. Phrases before it have four full bars, which keeps both chord indices in range.
        for (int q = 0; q < p && !closes; ++q) {
            bool match = true;
            for (int b = 0; b < len; ++b)
                if (plan.chords[static_cast<std::size_t>(q * 4 + b)] != plan.chords[static_cast<std::size_t>(first + b)])
                    match = false;
            if (match) {
                same = q;
                break;
            }
        }
        std::vector<TuneNote> ph;
        if (same >= 0) {
            ph = made[static_cast<std::size_t>(same)];
            // The copied beats already count from the start of the loop, so they move by the
            // distance between the phrases: phrase 2 repeating phrase 0 in four-time moves by 32
            // beats.
            for (TuneNote& n : ph) n.beat += static_cast<double>((p - same) * 4 * plan.beatsPerBar);
        } else {
            // Seeded from the plan and the phrase number alone, so playTune() and melodyOf() get
            // identical notes however much randomness other parts have used.
            Rng rng(plan.seed * 7919u + static_cast<std::uint32_t>(p) * 104729u + 17u);
            ph = phrase(plan, first, len, closes, rng);
        }
        // Set after copying, since a repeat would otherwise keep the flag of the phrase it came
        // from and play on the wrong lead.
        for (TuneNote& n : ph) n.secondHalf = first >= bars / 2;
        made.push_back(ph);
        notes.insert(notes.end(), ph.begin(), ph.end());
    }
    return notes;
}

void playBass(MixBuffer& out, const SongPlan& plan, const Timing& t, Rng& rng) {
    const int bars = static_cast<int>(plan.chords.size());
    for (int bar = 0; bar < bars; ++bar) {
        const int degree = plan.chords[static_cast<std::size_t>(bar)];
        // Wraps round, so the last bar leads into the first chord of the loop. The walking note
        // sits one step short of the next root: from degree 0 to 3 the roots are -7 and -4, and
        // beat 3 plays -5.
        const int next = plan.chords[static_cast<std::size_t>((bar + 1) % bars)];
        const double b0 = bar * plan.beatsPerBar;
        const int root = degree - 7;  // an octave below the tonic's register
        auto note = [&](double beat, int step, double len) {
            playNote(out, Instrument::Bass,
                     {t.at(b0 + beat), len * t.beatSeconds, pitchOf(plan, step), kBassLevel * rng.between(0.9f, 1.0f)},
                     rng);
        };
        if (plan.beatsPerBar == 3) {
            // Three-time alternates bar by bar between the root and the chord's fifth below it;
            // four-time plays both in each bar.
            note(0, bar % 2 == 0 ? root : root - 3, 0.9);
        } else {
            note(0, root, 0.85);
            note(2, root - 3, 0.85);
            // A walk up or down into a new chord.
            if (next != degree) note(3, (next - 7) + (next > degree ? -1 : 1), 0.45);
        }
    }
}

// The chord as scale steps from its root upwards, around the tonic's register.
std::array<int, 4> voicing(int degree) { return {degree, degree + 2, degree + 4, degree + 7}; }

void playComping(MixBuffer& out, const SongPlan& plan, const Timing& t, Rng& rng) {
    const int bars = static_cast<int>(plan.chords.size());
    for (int bar = 0; bar < bars; ++bar) {
        const auto chord = voicing(plan.chords[static_cast<std::size_t>(bar)]);
        const double b0 = bar * plan.beatsPerBar;
        auto strum = [&](double beat, float velocity, int strings, bool up) {
            for (int s = 0; s < strings; ++s) {
                // An up-strum starts from the highest of its strings: with three strings the order
                // is 2, 1, 0. The 11 ms between strings makes the chord roll instead of landing as
                // a block.
                const int i = up ? strings - 1 - s : s;
                const double start = t.at(b0 + beat) + 0.011 * s;
                playNote(out, Instrument::Pluck,
                         {start, 0.42 * t.beatSeconds, pitchOf(plan, chord[static_cast<std::size_t>(i)]),
                          velocity * kCompLevel * kPluckBoost * rng.between(0.85f, 1.0f)},
                         rng);
            }
        };
        switch (plan.comping) {
            case Comping::Strum:
                if (plan.beatsPerBar == 3) {
                    strum(1, 0.55f, 4, false);
                    strum(2, 0.5f, 4, false);
                } else {
                    strum(1, 0.6f, 4, false);
                    strum(3, 0.6f, 4, false);
                    strum(3.5, 0.35f, 3, true);
                }
                break;
            case Comping::Arpeggio: {
                // Indices into the voicing, one per eighth note. A three-beat bar uses the first
                // six and starts the pattern again at the next bar.
                static constexpr std::array<int, 8> kPick = {0, 2, 1, 2, 3, 2, 1, 2};
                for (int e = 0; e < plan.beatsPerBar * 2; ++e) {
                    const int tone = chord[static_cast<std::size_t>(kPick[static_cast<std::size_t>(e % 8)])];
                    // Each note is held for 1.2 beats but the next comes half a beat later, so the
                    // picked notes ring over one another.
                    playNote(out, Instrument::Pluck,
                             {t.at(b0 + e * 0.5), 1.2 * t.beatSeconds, pitchOf(plan, tone),
                              (e % 2 == 0 ? 0.55f : 0.42f) * kCompLevel * kPluckBoost},
                             rng);
                }
                break;
            }
            case Comping::Squeeze:
                // Plays on beats 1 and 2 of three-time and on 1 and 3 of four-time, leaving beat 0
                // to the bass.
                for (int beat = 1; beat < plan.beatsPerBar; beat += (plan.beatsPerBar == 3 ? 1 : 2))
                    for (int s = 0; s < 3; ++s)
                        playNote(out, Instrument::Accordion,
                                 {t.at(b0 + beat), 0.45 * t.beatSeconds, pitchOf(plan, chord[static_cast<std::size_t>(s)]),
                                  0.5f * kCompLevel},
                                 rng);
                break;
            case Comping::Pad:
                // Holds the lower three chord tones until 0.3 beats before the bar ends; the pad's
                // long release covers the change to the next chord.
                for (int s = 0; s < 3; ++s)
                    playNote(out, Instrument::Pad,
                             {t.at(b0), (plan.beatsPerBar - 0.3) * t.beatSeconds,
                              pitchOf(plan, chord[static_cast<std::size_t>(s)]), 0.9f * kCompLevel},
                             rng);
                break;
        }
    }
}

// The same held chords as the Pad comping but at 0.55 instead of 0.9 of the comping level, so they
// can lie under another comping style.
void playPadBed(MixBuffer& out, const SongPlan& plan, const Timing& t, Rng& rng) {
    const int bars = static_cast<int>(plan.chords.size());
    for (int bar = 0; bar < bars; ++bar) {
        const auto chord = voicing(plan.chords[static_cast<std::size_t>(bar)]);
        for (int s = 0; s < 3; ++s)
            playNote(out, Instrument::Pad,
                     {t.at(bar * plan.beatsPerBar), (plan.beatsPerBar - 0.3) * t.beatSeconds,
                      pitchOf(plan, chord[static_cast<std::size_t>(s)]), 0.55f * kCompLevel},
                     rng);
    }
}

void playTune(MixBuffer& out, const SongPlan& plan, const Timing& t, Rng& rng) {
    for (const TuneNote& n : tune(plan)) {
        const Instrument voice = n.secondHalf ? plan.secondLead : plan.lead;
        const double start = t.at(n.beat);
        // Both ends go through Timing, so a swung note also changes length: with swing 0.2, one
        // starting at beat 0.5 loses a tenth of a beat when its end is unshifted.
        const double end = t.at(n.beat + n.length);
        // The first beat of a bar plays at full level and other notes a little softer, which makes
        // the metre audible.
        const bool downbeat = std::fmod(n.beat, plan.beatsPerBar) == 0.0;
        playNote(out, voice,
                 {start, end - start, pitchOf(plan, n.step), kLeadLevel * (downbeat ? 1.0f : rng.between(0.8f, 0.92f))},
                 rng);
    }
}

void playCounter(MixBuffer& out, const SongPlan& plan, const Timing& t, Rng& rng) {
    const int bars = static_cast<int>(plan.chords.size());
    for (int bar = bars / 2; bar < bars; bar += 1) {
        // Also lets the final bar through: with 8 bars the counter-melody plays in bars 4, 6 and
        // 7.
        if (bar % 2 == 1 && bar != bars - 1) continue;  // every other bar: an answer, not a second tune
        const auto chord = voicing(plan.chords[static_cast<std::size_t>(bar)]);
        const double b0 = bar * plan.beatsPerBar;
        for (int e = 0; e < plan.beatsPerBar * 2; ++e) {
            // Runs root, third, fifth and octave in eighths, seven steps up, so it sits an octave
            // above the comping's voicing.
            const int tone = chord[static_cast<std::size_t>(e % 4)] + 7;
            playNote(out, plan.counter,
                     {t.at(b0 + e * 0.5), 0.4 * t.beatSeconds, pitchOf(plan, tone),
                      kCounterLevel * (e % 2 == 0 ? 1.0f : 0.7f)},
                     rng);
        }
    }
}

void playDrums(MixBuffer& out, const SongPlan& plan, const Timing& t, Rng& rng) {
    const int bars = static_cast<int>(plan.chords.size());
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * plan.beatsPerBar;
        auto hit = [&](Drum d, double beat, float velocity, float tune = 1.0f) {
            playDrum(out, {d, t.at(b0 + beat), velocity * kDrumLevel * rng.between(0.9f, 1.0f), tune}, rng);
        };
        // The shaker accents the off-beat eighths, the ones Timing delays, so it carries the
        // swing.
        for (int e = 0; e < plan.beatsPerBar * 2; ++e) hit(Drum::Shaker, e * 0.5, e % 2 == 1 ? 0.9f : 0.55f);
        if (plan.beatsPerBar == 3) {
            if (plan.kick) hit(Drum::Kick, 0, 0.8f);
            hit(Drum::Snare, 1, 0.3f);
            hit(Drum::Snare, 2, 0.3f);
        } else {
            if (plan.kick) {
                // Kick on beats 0 and 2 against snare on 1 and 3; without plan.kick the backbeat
                // stays.
                hit(Drum::Kick, 0, 0.85f);
                hit(Drum::Kick, 2, 0.7f);
            }
            hit(Drum::Snare, 1, 0.55f);
            hit(Drum::Snare, 3, 0.55f);
            if (bar == bars - 1) hit(Drum::Snare, 3.5, 0.35f);  // a little push into the top of the loop
        }
    }
}

}  // namespace

int majorScaleSemitones(int step) {
    // Works for steps below the tonic too: 9 gives octave 1 and 12 + 4 = 16 semitones, while -1
    // gives octave -1 and -12 + 11 = -1.
    const int octave = floorDiv(step, 7);
    return octave * 12 + kMajor[static_cast<std::size_t>(step - octave * 7)];
}

// Gives the notes renderSong() plays for the lead, with the same timing, but at a flat velocity of
// 1 in place of the accents.
std::vector<Note> melodyOf(const SongPlan& plan) {
    const Timing t{60.0 / plan.bpm, plan.beatsPerBar, plan.swing};
    std::vector<Note> out;
    if (plan.chords.empty()) return out;
    for (const TuneNote& n : tune(plan)) {
        const double start = t.at(n.beat);
        out.push_back({start, t.at(n.beat + n.length) - start, pitchOf(plan, n.step), 1.0f});
    }
    return out;
}

double songSeconds(const SongPlan& plan) {
    // Eight bars of four beats at 120 bpm last 16 s. bpm must not be zero.
    return static_cast<double>(plan.chords.size()) * plan.beatsPerBar * 60.0 / plan.bpm;
}

MixBuffer renderSong(const SongPlan& plan, int sampleRate) {
    MixBuffer out(songSeconds(plan), sampleRate, true);
    // Without chords the buffer has no frames, so it is returned before the average below divides
    // by its size.
    if (plan.chords.empty()) return out;
    const Timing timing{60.0 / plan.bpm, plan.beatsPerBar, plan.swing};
    // Each part has its own generator so changing one part leaves the others as they were.
    Rng bassRng(plan.seed + 1), compRng(plan.seed + 2), tuneRng(plan.seed + 3), counterRng(plan.seed + 4),
        drumRng(plan.seed + 5);
    playBass(out, plan, timing, bassRng);
    playComping(out, plan, timing, compRng);
    // tuneRng drives the accents and the instrument's own noise; the pitches and rhythms come from
    // the generators inside tune().
    playTune(out, plan, timing, tuneRng);
    if (plan.counterMelody) playCounter(out, plan, timing, counterRng);
    if (plan.padBed) {
        Rng padRng(plan.seed + 6);
        playPadBed(out, plan, timing, padRng);
    }
    if (plan.drums) playDrums(out, plan, timing, drumRng);

    Reverb room(sampleRate, 0.8f, 0.4f);
    const float wet = plan.reverb;
    // Keeps the dry signal and adds the reverb on top. Priming with the tail length lets the
    // echoes of the last notes sound over the start of the loop.
    out.filter(Reverb::kTailSeconds, [&](float x) { return x + wet * room.process(x); });

    // Every song as loud as the next: set the average level, then round off
    // the few peaks above the knee instead of turning the whole song down for them.
    double power = 0.0;
    for (float s : out.samples()) power += double(s) * s;
    const double rms = std::sqrt(power / static_cast<double>(out.size()));
    // A silent song is left alone, which avoids dividing by zero.
    if (rms > 0.0) {
        const float gain = static_cast<float>(kTargetRms / rms);
        // Samples up to 70% of the peak are scaled and nothing more. Above that, tanh bends them
        // towards the peak without passing it: with a peak of 0.8 the knee is 0.56, and a sample
        // of 0.8 comes out near 0.74. The average ends slightly under the target when samples are
        // bent. plan.peak must be above zero.
        const float knee = plan.peak * 0.7f, room = plan.peak - knee;
        for (float& s : out.samples()) {
            const float x = s * gain, m = std::abs(x);
            s = m <= knee ? x : std::copysign(knee + room * std::tanh((m - knee) / room), x);
        }
    }
    return out;
}

}  // namespace furrow::synth
