#include "game/frontend/FrontendTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/frontend/QuickStart.h"
#include "game/frontend/SettingManager.h"
#include "game/frontend/SoundManager.h"

namespace furrow::game {

void registerFrontendTypes() {
    auto& r = TypeRegistry::global();
    r.add<SoundManager>();
    r.add<SettingManager>();
    r.add<TitleScreen>();
    r.add<AutoLoadScene>();
}

}  // namespace furrow::game
