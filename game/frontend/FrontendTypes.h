#pragma once
// Registers the component types of game/frontend (the sound manager, the settings panel and the screens around play) with the
// engine's type registry, so scene data, UI bindings and scripts can name them.
namespace furrow::game {
void registerFrontendTypes();
}
