#pragma once

namespace furrow {

class TypeRegistry;

// Registers the render components (Camera, MeshRenderer, Light, Environment,
// BlobShadowCaster, ParticleEmitter) and names their enums for scene data
// (CameraClear, FogMode, ParticlePreset). Safe to call more than once.
void registerRenderTypes(TypeRegistry& registry);
void registerRenderTypes();  // into TypeRegistry::global()

}  // namespace furrow
