/*
 * Registers render, physics and audio types in the global registry passed to them, calls the UI's
 * own registration without one, and hands the asset folder to model registration.
 */
#include "engine/EngineTypes.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/ModelFiles.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace furrow {

void registerEngineTypes(const std::string& assetDir) {
    TypeRegistry& r = TypeRegistry::global();
    registerRenderTypes(r);
    ui::registerUiTypes();
    registerPhysicsTypes(r);
    registerAudioTypes(r);
    registerModelFiles(assetDir);
}

}  // namespace furrow
