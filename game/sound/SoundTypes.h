#pragma once
// Registers the component types of game/sound (the sound manager and the
// level's song widget) with the engine's type registry, so scene data, UI
// bindings and scripts can name them.
namespace furrow::game {
void registerSoundTypes();
}
