#pragma once
// Registers every game component type with the engine's type registry, so
// scene data, UI bindings and scripts can name them. Each subsystem registers
// its own types (game/<subsystem>/<Subsystem>Types.h); this calls them all.
namespace furrow::game {
void registerGame();
}  // namespace furrow::game
