#pragma once
// Registers the component types of game/rewards (the reward box, the spin
// wheel and its cooldown, the rewards kit's listeners) with the engine's type
// registry, so scene data, UI bindings and scripts can name them.
namespace furrow::game {
void registerRewardsTypes();
}
