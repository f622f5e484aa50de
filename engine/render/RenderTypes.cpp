/*
 * Makes the render components and the names of their enum values known to the type registry, so
 * that scene data can refer to them. The overload without arguments forwards to the other with the
 * global registry.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderComponents.h"

namespace furrow {

void registerRenderTypes(TypeRegistry& registry) {
  // The enum declarations take no registry; only the components go into the one passed in. Names
  // and numbers are paired by hand, so a changed enum needs its table changed too.
  declareEnum<CameraClear>("CameraClear",
                           {{"Sky", 0}, {"Colour", 1}, {"Depth", 2}, {"Nothing", 3}});
  declareEnum<FogMode>("FogMode", {{"Linear", 0}, {"Exponential", 1}});
  declareEnum<ParticlePreset>("ParticlePreset",
                              {{"Custom", 0}, {"Confetti", 1}, {"MudSplash", 2}, {"Sparkle", 3}, {"Coins", 4}});
  registry.add<Camera>();
  registry.add<MeshRenderer>();
  registry.add<Light>();
  registry.add<Environment>();
  registry.add<BlobShadowCaster>();
  registry.add<ParticleEmitter>();
}

void registerRenderTypes() { registerRenderTypes(TypeRegistry::global()); }

}  // namespace furrow
