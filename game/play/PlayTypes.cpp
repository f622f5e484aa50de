#include "game/play/PlayTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/play/CutSceneCamera.h"
#include "game/play/CutSceneWalker.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GamePlayMusicPlayer.h"
#include "game/play/HideWhileActive.h"
#include "game/play/InstructionManager_CropMode.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLoading.h"
#include "game/play/LevelMeta.h"
#include "game/play/LevelPause.h"
#include "game/play/LevelResults.h"
#include "game/play/PlayerManager.h"
#include "game/play/SeedShop.h"
#include "game/play/TimerScript.h"
#include "game/play/VehicleActions.h"

namespace furrow::game {

void registerPlayTypes() {
    declareEnum<LevelPhase>("LevelPhase", {{"Loading", 0}, {"OpeningCutScene", 1}, {"Playing", 2}, {"Paused", 3}, {"Won", 4}, {"Failed", 5}});
    auto& r = TypeRegistry::global();
    r.add<LevelController>();
    r.add<GamePlayManager>();
    r.add<LevelLoading>();
    r.add<LevelPause>();
    r.add<LevelResults>();
    r.add<VehicleActions>();
    r.add<SeedShop>();
    r.add<LevelMeta>();
    r.add<CheckPoint>();
    r.add<PlayerManager>();
    r.add<HandleCutScenesBusses>();
    r.add<TimerScript>();
    r.add<InstructionManager_CropMode>();
    r.add<CutSceneCamera>();
    r.add<CutSceneWalker>();
    r.add<GamePlayMusicPlayer>();
    r.add<HideWhileActive>();
    r.add<Spinner>();
}

}  // namespace furrow::game
