#include "game/Game.h"

#include "engine/core/TypeRegistry.h"
#include "game/state/StateTypes.h"
#include "kits/Kits.h"
#include "game/util/CoroutineHandler.h"
#include "game/util/Logger.h"

namespace furrow::game {

void registerUtilTypes() {
    auto& r = TypeRegistry::global();
    r.add<CoroutineHandler>();
    r.add<LogSettings>();
}

void registerGame() {
    registerUtilTypes();
    registerStateTypes();
    kits::registerKits();
}

}  // namespace furrow::game
