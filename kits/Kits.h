#pragma once
// Registers the kits' component types with the engine's type registry.
namespace furrow::kits {
void registerKits();
}
