/*
 * Adds one entry per component type to the global registry; a further component needs its own line
 * here.
 */
#include "game/util/UtilTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/util/CoroutineHandler.h"
#include "game/util/Logger.h"

namespace furrow::game {

void registerUtilTypes() {
    auto& r = TypeRegistry::global();
    r.add<CoroutineHandler>();
    r.add<LogSettings>();
}

}  // namespace furrow::game
