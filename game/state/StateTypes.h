#pragma once
namespace furrow::game {
// Registers the game-state types (hub, wallet, price list) and the shared
// enumerations with the type registry, for scene data and scripts.
void registerStateTypes();
}  // namespace furrow::game
