#include "game/Game.h"

#include "engine/core/TypeRegistry.h"
#include "game/frontend/QuickStart.h"
#include "game/frontend/SettingManager.h"
#include "game/play/CutSceneCamera.h"
#include "game/play/GamePlayManager.h"
#include "game/play/HideWhileActive.h"
#include "game/play/InstructionManager_CropMode.h"
#include "game/play/LevelMeta.h"
#include "game/play/PlayerManager.h"
#include "game/play/SoundManager.h"
#include "game/play/TimerScript.h"
#include "game/state/StateTypes.h"
#include "game/tasks/FarmTriggers.h"
#include "game/tasks/RideTractorTrigger.h"
#include "game/tasks/ToolPickAndDrop.h"
#include "game/tasks/ToolsHandler.h"
#include "game/tasks/UIFader.h"
#include "kits/Kits.h"
#include "game/util/CoroutineHandler.h"
#include "game/util/Logger.h"

namespace furrow::game {

void registerUtilTypes() {
    auto& r = TypeRegistry::global();
    r.add<CoroutineHandler>();
    r.add<LogSettings>();
}

void registerPlayTypes() {
    auto& r = TypeRegistry::global();
    r.add<GamePlayManager>();
    r.add<LevelMeta>();
    r.add<CheckPoint>();
    r.add<PlayerManager>();
    r.add<HandleCutScenesBusses>();
    r.add<TimerScript>();
    r.add<InstructionManager_CropMode>();
    r.add<SoundManager>();
    r.add<SettingManager>();
    r.add<TitleScreen>();
    r.add<AutoLoadScene>();
    r.add<CutSceneCamera>();
    r.add<HideWhileActive>();
    r.add<Spinner>();
    r.add<UIFader>();
    r.add<RideTractorTrigger>();
    r.add<ToolPickAndDrop>();
    r.add<ToolsHandler>();
    r.add<ShopTrigger>();
    r.add<WaterLevel>();
    r.add<LevelEndTrigger>();
}

void registerGame() {
    registerUtilTypes();
    registerStateTypes();
    kits::registerKits();
    registerPlayTypes();
}

}  // namespace furrow::game
