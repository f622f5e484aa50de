/*
 * Fills the global type registry in one pass: three enums as name and number pairs, then the
 * component classes one by one. It has to run before scene data that names these types is read.
 */
#include "game/play/PlayTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/play/AutoplayBot.h"
#include "game/play/AutoplayHint.h"
#include "game/play/CutSceneCamera.h"
#include "game/play/CutSceneWalker.h"
#include "game/play/ForkLifter.h"
#include "game/play/GamePlayManager.h"
#include "game/play/HideWhileActive.h"
#include "game/play/InstructionManager_CropMode.h"
#include "game/play/LevelController.h"
#include "game/play/LevelControllerSwitch.h"
#include "game/play/LevelLoading.h"
#include "game/play/LevelMeta.h"
#include "game/play/LevelPause.h"
#include "game/play/LevelResults.h"
#include "game/play/PlayerManager.h"
#include "game/play/SeedShop.h"
#include "game/play/TimerScript.h"
#include "game/play/ToolsHandler.h"
#include "game/play/UIFader.h"
#include "game/play/VehicleActions.h"
#include "game/play/WorldBounds.h"

namespace furrow::game {

void registerPlayTypes() {
    // Each name is paired with its number by hand, so a change to the enum has to be repeated
    // here: Playing is 2, Failed is 5.
    declareEnum<LevelPhase>("LevelPhase", {{"Loading", 0}, {"OpeningCutScene", 1}, {"Playing", 2}, {"Paused", 3}, {"Won", 4}, {"Failed", 5}});
    declareEnum<TaskIcon>("TaskIcon", {{"Drive", 0}, {"Board", 1}, {"Tool", 2}, {"Seeds", 3}, {"Crop", 4}, {"Goods", 5},
                                      {"Passengers", 6}, {"Finish", 7}, {"Water", 8}, {"Logs", 9}});
    // The nested enum is registered under one flat name, AutoplayHintKind, which differs from its
    // C++ name.
    declareEnum<AutoplayHint::Kind>("AutoplayHintKind", {{"Press", 0}, {"Wait", 1}, {"Done", 2}, {"Fail", 3}, {"Unstuck", 4}, {"Next", 5}, {"Hold", 6}});
    auto& r = TypeRegistry::global();
    r.add<UIFader>();
    r.add<AutoplayHint>();
    r.add<AutoplayBot>();
    r.add<LevelController>();
    r.add<GamePlayManager>();
    r.add<LevelControllerSwitch>();
    r.add<LevelLoading>();
    r.add<LevelPause>();
    r.add<LevelResults>();
    r.add<VehicleActions>();
    r.add<SeedShop>();
    r.add<LevelMeta>();
    // This class has no include of its own name above; its declaration arrives through one of the
    // other headers.
    r.add<CheckPoint>();
    r.add<PlayerManager>();
    r.add<ToolsHandler>();
    r.add<ForkLifter>();
    // Declared in PlayerManager.h beside PlayerManager, so that one include serves both
    // registrations.
    r.add<HandleCutScenesBusses>();
    r.add<TimerScript>();
    r.add<InstructionManager_CropMode>();
    r.add<CutSceneCamera>();
    r.add<CutSceneWalker>();
    r.add<HideWhileActive>();
    r.add<Spinner>();
    r.add<WorldBounds>();
}

}  // namespace furrow::game
