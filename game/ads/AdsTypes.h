#pragma once
// Registers the component types of game/ads (the ad seam and the offers that need it) with the
// engine's type registry, so scene data, UI bindings and scripts can name them.
namespace furrow::game {
void registerAdsTypes();
}
