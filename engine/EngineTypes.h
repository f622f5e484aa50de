#pragma once
// Registers every component type of the engine (rendering, UI, physics,
// audio) with the type registry, so scene data can name them.
#include <string>

namespace furrow {
void registerEngineTypes(const std::string& assetDir);
}  // namespace furrow
