#pragma once
// Registers every game component type with the engine's type registry, so
// scene data, UI bindings and scripts can name them.
namespace furrow::game {
void registerUtilTypes();
void registerGame();
}  // namespace furrow::game
