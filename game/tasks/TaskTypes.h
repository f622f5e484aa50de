#pragma once
// Registers the component types of game/tasks (the screen fader and the farm-task volumes) with the
// engine's type registry, so scene data, UI bindings and scripts can name them.
namespace furrow::game {
void registerTaskTypes();
}
