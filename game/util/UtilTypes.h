#pragma once
// Registers the component types of game/util (the sequence host and the event log switch) with the
// engine's type registry, so scene data, UI bindings and scripts can name them.
namespace furrow::game {
void registerUtilTypes();
}
