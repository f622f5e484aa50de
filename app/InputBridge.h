#pragma once
// Feeds the player's named input (keyboard, gamepad, on-screen stick and
// pedals all end up in the Input system's axes) to the vehicles and the
// walking farmer, at the start of every frame.
namespace furrow {
class Engine;
void installInputBridge(Engine& engine);
}  // namespace furrow
