#pragma once
// Registers the component types of game/play (the level controller and its pieces, levels and tasks, the player and tractor manager, the timer, the instructions, the cut scene pieces) with the
// engine's type registry, so scene data, UI bindings and scripts can name them.
namespace furrow::game {
void registerPlayTypes();
}
