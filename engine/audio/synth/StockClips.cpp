#include "engine/audio/synth/StockClips.h"

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/synth/Drums.h"
#include "engine/audio/synth/Filters.h"
#include "engine/audio/synth/Instruments.h"
#include "engine/audio/synth/Oscillators.h"
#include "engine/audio/synth/Reverb.h"
#include "engine/audio/synth/Rng.h"
#include "engine/audio/synth/Song.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace furrow::synth {

namespace {

constexpr double kFadeOutSeconds = 0.03;
constexpr float kInvRate = 1.0f / static_cast<float>(kSampleRate);

std::size_t samplesOf(double seconds) { return static_cast<std::size_t>(seconds * kSampleRate); }

void normalise(MixBuffer& b, float peak) {
    if (peak <= 0.0f) return;  // already mastered
    float loudest = 0.0f;
    for (float s : b.samples()) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0.0f) return;
    const float gain = peak / loudest;
    for (float& s : b.samples()) s *= gain;
}

// A little room on a one-shot.
void addRoom(MixBuffer& b, float wet) {
    Reverb room(b.sampleRate(), 0.7f, 0.45f);
    b.filter(0.0, [&](float x) { return x + wet * room.process(x); });
}

// ---- interface sounds ----

void buttonClick(MixBuffer& b) {
    Rng rng(11);
    playDrum(b, {Drum::Woodblock, 0.0, 0.8f, 1.5f}, rng);
    // A short, bright blip on top so the click reads as a button, not a knock.
    Phasor p;
    float env = 1.0f;
    const float fall = std::exp(-1.0f / (0.012f * kSampleRate));
    b.add(0, samplesOf(0.08), [&] {
        const float s = SineTable::at(p.advance(1900.0f * kInvRate)) * env * 0.35f;
        env *= fall;
        return s;
    });
}

void typing(MixBuffer& b) {
    Rng rng(12);
    Biquad band(Biquad::Kind::Bandpass, 3200.0f, 1.5f, kSampleRate);
    Phasor p;
    float env = 1.0f, tone = 0.25f;
    const float fall = std::exp(-1.0f / (0.004f * kSampleRate));
    const float toneFall = std::exp(-1.0f / (0.008f * kSampleRate));
    b.add(0, samplesOf(0.05), [&] {
        const float s = band.process(rng.bipolar()) * env + tone * SineTable::at(p.advance(2600.0f * kInvRate));
        env *= fall;
        tone *= toneFall;
        return s;
    });
}

void coin(MixBuffer& b) {
    Rng rng(13);
    playNote(b, Instrument::Bell, {0.0, 0.07, 83.0f, 0.8f}, rng);  // B5
    playNote(b, Instrument::Bell, {0.07, 0.4, 88.0f, 1.0f}, rng);  // E6
    addRoom(b, 0.3f);
}

void splash(MixBuffer& b) {
    Rng rng(14);
    // The body of water: noise whose brightness falls away as the spray settles.
    OnePoleLowpass lp(3000.0f, kSampleRate);
    std::size_t n = 0;
    b.add(0, samplesOf(0.9), [&] {
        const float t = static_cast<float>(n++) * kInvRate;
        if (n % 32 == 0) lp.setCutoff(300.0f + 2700.0f * std::exp(-t / 0.15f));
        const float attack = std::min(1.0f, t / 0.01f);
        return lp.process(rng.bipolar()) * attack * std::exp(-t / 0.22f) * 1.6f;
    });
    // Bubbles: short sines gliding upwards.
    for (int i = 0; i < 7; ++i) {
        const double start = rng.between(0.05f, 0.55f);
        const float f0 = rng.between(350.0f, 700.0f);
        const float level = rng.between(0.15f, 0.3f);
        Phasor p;
        std::size_t k = 0;
        b.add(b.frameAt(start), samplesOf(0.05), [&] {
            const float t = static_cast<float>(k++) * kInvRate;
            const float hz = f0 * (1.0f + t * 30.0f);
            return SineTable::at(p.advance(hz * kInvRate)) * std::sin(3.14159265f * t / 0.05f) * level;
        });
    }
}

void confetti(MixBuffer& b) {
    Rng rng(15);
    // The pop of the popper, then paper and glitter.
    playDrum(b, {Drum::Clap, 0.0, 0.9f, 1.0f}, rng);
    playDrum(b, {Drum::Kick, 0.0, 0.5f, 1.6f}, rng);
    static constexpr float kSparkle[] = {84, 86, 88, 91, 93, 96};  // C major pentatonic, high up
    for (int i = 0; i < 14; ++i) {
        const double start = 0.06 + 0.85 * rng.unit() * rng.unit();  // thickest just after the pop
        const float pitch = kSparkle[rng.below(6)];
        playNote(b, Instrument::Bell, {start, 0.05, pitch, rng.between(0.25f, 0.55f)}, rng);
    }
    for (int i = 0; i < 6; ++i) playDrum(b, {Drum::Shaker, 0.05 + 0.09 * i, 0.8f - 0.1f * i, 1.0f}, rng);
    addRoom(b, 0.35f);
}

// The load settling on a fork-lifter's tines: a dull knock with a short
// ring of steel, then two bright notes that say it is on.
void forkLoad(MixBuffer& b) {
    Rng rng(16);
    playDrum(b, {Drum::Kick, 0.0, 0.9f, 0.8f}, rng);
    playDrum(b, {Drum::Woodblock, 0.0, 0.7f, 0.6f}, rng);
    Phasor ring;
    float env = 0.3f;
    const float fall = std::exp(-1.0f / (0.06f * kSampleRate));
    b.add(0, samplesOf(0.25), [&] {
        const float s = SineTable::at(ring.advance(620.0f * kInvRate)) * env;
        env *= fall;
        return s;
    });
    playNote(b, Instrument::Bell, {0.12, 0.08, 79.0f, 0.7f}, rng);  // G5
    playNote(b, Instrument::Bell, {0.2, 0.3, 84.0f, 0.9f}, rng);    // C6
    addRoom(b, 0.25f);
}

// ---- results ----

struct Line {
    Instrument voice;
    std::vector<Note> notes;
};

void jingle(MixBuffer& b, const std::vector<Line>& lines, const std::vector<DrumHit>& drums, std::uint32_t seed,
            float room) {
    Rng rng(seed);
    for (const Line& l : lines)
        for (const Note& n : l.notes) playNote(b, l.voice, n, rng);
    for (const DrumHit& d : drums) playDrum(b, d, rng);
    addRoom(b, room);
}

void victory(MixBuffer& b) {
    std::vector<DrumHit> drums;
    for (int i = 0; i < 8; ++i) drums.push_back({Drum::Snare, i * 0.055, 0.25f + 0.06f * i, 1.0f});  // roll
    drums.push_back({Drum::Kick, 0.45, 1.0f, 1.0f});
    drums.push_back({Drum::Cymbal, 0.45, 1.0f, 1.0f});
    drums.push_back({Drum::Kick, 1.2, 1.0f, 1.0f});
    drums.push_back({Drum::Cymbal, 1.2, 0.8f, 1.0f});
    jingle(b,
           {
               {Instrument::Brass,
                {{0.0, 0.13, 67, 0.8f}, {0.15, 0.13, 72, 0.85f}, {0.3, 0.13, 76, 0.9f},
                 {0.45, 0.5, 79, 1.0f}, {1.0, 0.13, 76, 0.85f}, {1.2, 1.3, 79, 1.0f}}},
               {Instrument::Brass, {{0.45, 0.5, 72, 0.6f}, {1.2, 1.3, 76, 0.6f}}},
               {Instrument::Bass, {{0.45, 0.6, 48, 0.9f}, {1.2, 1.4, 48, 0.9f}}},
               {Instrument::Bell, {{1.2, 0.1, 84, 0.5f}, {1.3, 0.1, 88, 0.45f}, {1.4, 0.4, 91, 0.5f}}},
           },
           drums, 21, 0.35f);
}

void levelComplete(MixBuffer& b) {
    jingle(b,
           {
               {Instrument::Marimba,
                {{0.0, 0.1, 72, 0.8f}, {0.11, 0.1, 76, 0.8f}, {0.22, 0.1, 79, 0.85f}, {0.33, 0.6, 84, 1.0f}}},
               {Instrument::Pluck,
                {{0.55, 1.2, 60, 0.6f}, {0.565, 1.2, 64, 0.6f}, {0.58, 1.2, 67, 0.6f}, {0.595, 1.2, 72, 0.6f}}},
               {Instrument::Bell, {{0.55, 0.8, 84, 0.6f}, {0.55, 0.8, 88, 0.4f}}},
               {Instrument::Bass, {{0.55, 0.9, 48, 0.8f}}},
           },
           {{Drum::Shaker, 0.0, 0.5f, 1.0f}, {Drum::Shaker, 0.22, 0.5f, 1.0f}, {Drum::Kick, 0.55, 0.8f, 1.0f}},
           22, 0.3f);
}

void levelFailed(MixBuffer& b) {
    // The sad trombone: four falling steps, the last one held and drooping.
    jingle(b,
           {
               {Instrument::Brass,
                {{0.0, 0.33, 70, 0.8f}, {0.4, 0.33, 69, 0.75f}, {0.8, 0.33, 68, 0.7f}, {1.2, 0.9, 67, 0.7f}}},
               {Instrument::Bass, {{1.2, 1.0, 43, 0.7f}}},
               {Instrument::Pad, {{1.2, 0.9, 55, 0.5f}, {1.2, 0.9, 58, 0.5f}, {1.2, 0.9, 62, 0.5f}}},
           },
           {}, 23, 0.3f);
}

void reviveTimer(MixBuffer& b) {
    // The revive ring fills over five seconds: a clock ticking twice a
    // second, with a beep each second that climbs as time runs out.
    Rng rng(24);
    for (int i = 0; i < 10; ++i) playDrum(b, {Drum::Woodblock, i * 0.5, 0.8f, i % 2 == 0 ? 1.0f : 0.82f}, rng);
    static constexpr float kBeeps[] = {72, 74, 76, 77, 79};
    for (int s = 0; s < 5; ++s) playNote(b, Instrument::Bell, {s * 1.0, 0.08, kBeeps[s], 0.45f + 0.1f * s}, rng);
    addRoom(b, 0.2f);
}

// ---- loops ----

// A diesel tractor at idle: four cylinders firing 25 times a second (750 rpm).
// Every partial completes a whole number of cycles in the loop, and each
// combustion knock's tail wraps round, so it loops without a seam. Raising the
// voice's pitch revs the engine.
void engineHum(MixBuffer& b) {
    constexpr float kFiring = 25.0f;
    Rng rng(31);
    // The drone: harmonics of half the firing rate (one full cycle of all four
    // cylinders), strongest at the firing rate and its low multiples.
    for (int k = 1; k <= 24; ++k) {
        const float hz = kFiring * 0.5f * static_cast<float>(k);
        float amp = 0.5f / std::pow(static_cast<float>(k), 1.1f);
        if (k % 2 == 0) amp *= 2.2f;  // firing harmonics
        if (k == 2) amp *= 1.4f;
        Phasor p{rng.unit()};
        const float step = hz * kInvRate;
        b.add(0, b.size(), [&] { return SineTable::at(p.advance(step)) * amp; });
    }
    // The knock of each firing: a dull thump and a short, dry clatter; the
    // four cylinders are not quite alike.
    static constexpr float kCylinder[4] = {1.0f, 0.8f, 0.93f, 0.75f};
    const std::size_t period = b.size() / 30;
    for (int f = 0; f < 30; ++f) {
        const float level = kCylinder[f % 4] * rng.between(0.9f, 1.0f);
        Biquad clatter(Biquad::Kind::Bandpass, 1700.0f, 1.2f, kSampleRate);
        Phasor thump;
        std::size_t k = 0;
        b.add(period * static_cast<std::size_t>(f), samplesOf(0.045), [&] {
            const float t = static_cast<float>(k++) * kInvRate;
            const float attack = std::min(1.0f, t / 0.0015f);
            const float s = 0.9f * SineTable::at(thump.advance(95.0f * kInvRate)) * std::exp(-t / 0.016f) +
                            0.35f * clatter.process(rng.bipolar()) * std::exp(-t / 0.006f);
            return s * attack * level;
        });
    }
    // Through the tinny bonnet and exhaust: nothing much above a kilohertz and a half.
    Biquad muffle(Biquad::Kind::Lowpass, 1500.0f, 0.7f, kSampleRate);
    b.filter(0.2, [&](float x) { return muffle.process(x); });
}

SongPlan menuMusic() {
    SongPlan p;
    p.seed = 101;
    p.bpm = 92.0f;
    p.tonic = 60;  // C
    p.chords = {0, 5, 3, 4, 0, 5, 1, 4};  // I vi IV V I vi ii V
    p.lead = Instrument::Bell;
    p.secondLead = Instrument::Flute;
    p.leadOctave = 1;
    p.leadDensity = 0.35f;
    p.comping = Comping::Arpeggio;
    p.padBed = true;
    p.counterMelody = false;
    p.drums = false;
    p.reverb = 0.45f;
    return p;
}

SongPlan gameplayBackground() {
    SongPlan p;
    p.seed = 202;
    p.bpm = 88.0f;
    p.tonic = 55;  // G
    p.chords = {0, 3, 0, 4, 0, 3, 4, 0};
    p.lead = Instrument::Flute;
    p.secondLead = Instrument::Marimba;
    p.leadDensity = 0.25f;
    p.comping = Comping::Strum;
    p.padBed = true;
    p.drums = true;
    p.kick = false;  // just brushes and shaker: it sits behind the play
    p.swing = 0.25f;
    p.reverb = 0.35f;
    p.peak = 0.7f;
    return p;
}

SongPlan song1() {
    // A country two-step in G.
    SongPlan p;
    p.seed = 301;
    p.bpm = 132.0f;
    p.tonic = 55;
    p.chords = {0, 0, 3, 0, 4, 4, 0, 4, 0, 0, 3, 0, 4, 3, 4, 0};
    p.lead = Instrument::Accordion;
    p.secondLead = Instrument::Flute;
    p.leadDensity = 0.6f;
    p.comping = Comping::Strum;
    p.counterMelody = true;
    p.counter = Instrument::Marimba;
    p.swing = 0.2f;
    p.reverb = 0.25f;
    return p;
}

SongPlan song2() {
    // A folk waltz in D.
    SongPlan p;
    p.seed = 402;
    p.bpm = 156.0f;
    p.beatsPerBar = 3;
    p.tonic = 50;
    p.chords = {0, 0, 4, 4, 3, 0, 4, 0, 0, 0, 4, 4, 3, 0, 4, 0};
    p.lead = Instrument::Flute;
    p.secondLead = Instrument::Accordion;
    p.leadOctave = 2;
    p.leadDensity = 0.5f;
    p.comping = Comping::Squeeze;
    p.counterMelody = true;
    p.counter = Instrument::Bell;
    p.reverb = 0.35f;
    return p;
}

SongPlan song3() {
    // A bouncy picking tune in A.
    SongPlan p;
    p.seed = 503;
    p.bpm = 130.0f;
    p.tonic = 57;
    p.chords = {0, 3, 0, 4, 0, 3, 4, 0, 5, 3, 0, 4, 5, 3, 4, 0};
    p.lead = Instrument::Marimba;
    p.secondLead = Instrument::Pluck;
    p.leadDensity = 0.7f;
    p.comping = Comping::Strum;
    p.counterMelody = true;
    p.counter = Instrument::Bell;
    p.swing = 0.1f;
    p.reverb = 0.3f;
    return p;
}

// A stock sound: how long it is (known without rendering it, so a device
// that only keeps time never waits for the synthesizer) and how to render it.
struct Recipe {
    StockClip info;
    double seconds;
    std::function<MixBuffer()> render;
    float peak;
};

// A sound of a set length, played into a buffer made for it.
Recipe sound(std::string name, bool loops, double seconds, void (*play)(MixBuffer&), float peak) {
    auto render = [=] {
        MixBuffer b(seconds, kSampleRate, loops);
        play(b);
        return b;
    };
    return {{std::move(name), loops}, seconds, render, peak};
}

// A music loop, as long as its score.
Recipe tune(std::string name, SongPlan (*plan)()) {
    return {{std::move(name), true}, songSeconds(plan()), [=] { return renderSong(plan(), kSampleRate); }, 0.0f};
}

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> all = {
        sound("ButtonClick", false, 0.12, buttonClick, 0.7f),
        sound("Typing", false, 0.06, typing, 0.4f),
        sound("Coin", false, 0.7, coin, 0.7f),
        sound("Splash", false, 1.0, splash, 0.75f),
        sound("Confetti", false, 1.6, confetti, 0.7f),
        sound("ForkLoad", false, 0.7, forkLoad, 0.7f),
        sound("Victory", false, 3.4, victory, 0.8f),
        sound("LevelComplete", false, 2.4, levelComplete, 0.8f),
        sound("LevelFailed", false, 2.6, levelFailed, 0.8f),
        sound("ReviveTimer", false, 5.4, reviveTimer, 0.7f),
        sound("EngineHum", true, 1.2, engineHum, 0.7f),  // 30 firings, 15 crank cycles of two turns
        tune("MenuMusic", menuMusic),
        tune("GameplayBackground", gameplayBackground),
        tune("Song1", song1),
        tune("Song2", song2),
        tune("Song3", song3),
    };
    return all;
}

const Recipe* findRecipe(std::string_view name) {
    for (const Recipe& r : recipes())
        if (r.info.name == name) return &r;
    return nullptr;
}

}  // namespace

AudioClipPtr toClip(std::string name, MixBuffer& buffer, float peak) {
    normalise(buffer, peak);
    auto& s = buffer.samples();
    if (!buffer.loops()) {
        const std::size_t fade = std::min(s.size(), buffer.frameAt(kFadeOutSeconds));
        for (std::size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    std::vector<std::int16_t> pcm(s.size());
    std::transform(s.begin(), s.end(), pcm.begin(), [](float x) {
        return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
    });
    return AudioClip::fromInt16(std::move(name), buffer.sampleRate(), 1, std::move(pcm));
}

std::optional<SongPlan> stockSongPlan(std::string_view name) {
    if (name == "MenuMusic") return menuMusic();
    if (name == "GameplayBackground") return gameplayBackground();
    if (name == "Song1") return song1();
    if (name == "Song2") return song2();
    if (name == "Song3") return song3();
    return std::nullopt;
}

const std::vector<StockClip>& stockClips() {
    static const std::vector<StockClip> list = [] {
        std::vector<StockClip> out;
        for (const Recipe& r : recipes()) out.push_back(r.info);
        return out;
    }();
    return list;
}

AudioClipPtr buildStockClip(std::string_view name) {
    const Recipe* r = findRecipe(name);
    if (!r) return nullptr;
    MixBuffer b = r->render();
    return toClip(r->info.name, b, r->peak);
}

std::optional<ClipShape> stockClipShape(std::string_view name) {
    const Recipe* r = findRecipe(name);
    if (!r) return std::nullopt;
    return ClipShape{kSampleRate, 1, MixBuffer::framesFor(r->seconds, kSampleRate)};
}

void addStockClips(ClipLibrary& library) {
    for (const StockClip& c : stockClips())
        library.add(c.name, [name = c.name] { return buildStockClip(name); }, c.loops, stockClipShape(c.name));
}

}  // namespace furrow::synth
