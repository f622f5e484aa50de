#pragma once
// Starting a level directly, the way the menus do: the mode, level and
// tractor are written where the menus write them (settings store and hub)
// and the gameplay scene opens. Used by `furrow --mode M --level L --tractor T`
// and the scenario command `play M L T`.
//
// A direct start plays only what the player could choose in the menus: a
// mode and level the gameplay scene has, and a tractor the player owns
// (tractor 0 always). It never unlocks or buys anything.
#include <optional>
#include <string>

#include "game/state/LevelChoice.h"

namespace furrow {
class Engine;
class Scenario;
}  // namespace furrow

namespace furrow::game {

inline constexpr int kModes = LevelChoice::kModes;
inline constexpr int kTractors = LevelChoice::kTractors;

// Writes the choice; an error text for a mode, level or tractor that does
// not exist or a tractor the player does not own.
std::optional<std::string> chooseLevel(int mode, int level, int tractor);
// chooseLevel, then the gameplay scene is loaded at the end of the frame.
std::optional<std::string> playLevel(Engine& engine, int mode, int level, int tractor);

// The scenario commands of the game: `play <mode> <level> <tractor>`, `autopilot on|off`.
void addScriptCommands(Scenario& scenario);

}  // namespace furrow::game
