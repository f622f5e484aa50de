#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/synth/MixBuffer.h"
#include "engine/audio/synth/Song.h"

#include <optional>

#include <string>
#include <string_view>
#include <vector>

namespace furrow {
class ClipLibrary;
}

namespace furrow::synth {

// Every stock sound is mono at this rate: plenty for a phone speaker and half
// the memory and build time of 44.1 kHz.
constexpr int kSampleRate = 22050;

// The stock sounds, built from code at start-up (no audio files ship):
//   one-shots: ButtonClick, Typing, Coin, Splash, Confetti, Victory,
//              LevelComplete, LevelFailed, ReviveTimer
//   loops:     EngineHum (diesel idle; raise the voice's pitch to rev it),
//              MenuMusic, GameplayBackground, Song1, Song2, Song3
struct StockClip {
    std::string name;
    bool loops;
};
const std::vector<StockClip>& stockClips();

// The score of a stock music loop (MenuMusic, GameplayBackground, Song1..3).
std::optional<SongPlan> stockSongPlan(std::string_view name);

// Builds one stock clip; null for a name that is not one.
AudioClipPtr buildStockClip(std::string_view name);
// What buildStockClip(name) makes (rate, channels, length), worked out
// without rendering it; nullopt for a name that is not one.
std::optional<ClipShape> stockClipShape(std::string_view name);

// Registers every stock clip's recipe in the library.
void addStockClips(ClipLibrary& library);

// A finished buffer as a 16-bit clip, its loudest sample at `peak` (0: as it
// is, for songs mastered by renderSong). One-shots are faded out over their last
// few milliseconds so a cut-off tail never clicks; loops are left whole.
AudioClipPtr toClip(std::string name, MixBuffer& buffer, float peak);

}  // namespace furrow::synth
