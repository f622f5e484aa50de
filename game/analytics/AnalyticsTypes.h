#pragma once
// Registers the component types of game/analytics (the analytics client, the screens' event listener and the lifetime relays of screens) with the
// engine's type registry, so scene data, UI bindings and scripts can name them.
namespace furrow::game {
void registerAnalyticsTypes();
}
