#pragma once
// The player's choice for the level about to be played, as the menus hand it
// over: the mode, the level within it, the tractor, and the settings key of
// that mode's level progress. The gameplay scene reads it once when it starts
// and every piece of the level uses that one reading.
#include <string>

#include "game/state/GameEnums.h"

namespace furrow::game {

struct LevelChoice {
    static constexpr int kModes = 4;
    static constexpr int kTractors = 4;

    int mode = 1;          // 1-based, as stored in "CurrentMode"
    int level = 0;         // 0-based index within the mode ("SelectedLevel")
    int tractor = 0;       // index in the vehicle store ("currentSelectedPlayer")
    std::string levelKey;  // settings key of the mode's level progress

    ModeType modeType() const { return static_cast<ModeType>(mode - 1); }
    // The tractor's cargo slot for crops loaded in this mode.
    int cargoSlot() const { return mode - 1; }

    // Reads the stored choice. A stored value the game never writes (mode 9,
    // level -3, tractor 12) is replaced by the first mode, level or tractor
    // with an error line, so a damaged store still opens a playable level.
    static LevelChoice readStored();
};

// The choice of the scene that is running: read from the store the first
// time it is asked for in each newly started scene, then kept for that scene.
const LevelChoice& currentChoice();
// The gameplay scene's controller switch settles the reading once it knows
// which mode the scene can play (a stored mode without levels falls back):
// for the rest of the scene currentChoice() is `choice`.
void settleCurrentChoice(const LevelChoice& choice);

}  // namespace furrow::game
