/*
 * Makes the task components known to the engine by adding them to the global TypeRegistry, one
 * call per class. The classes are template arguments, so the headers that define them have to be
 * included here. A new component needs both an include and an add line, while its fields and
 * operations belong in its own reflect function, as with MarketTrigger.
 */
#include "game/tasks/TaskTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/tasks/Animationtexture.h"
#include "game/tasks/ArrowEndSpotIdentifier.h"
#include "game/tasks/DrawArrow.h"
#include "game/tasks/DrawnArrow.h"
#include "game/tasks/FarmTriggers.h"
#include "game/tasks/GameplayScript_Handler.h"
#include "game/tasks/GateTrigger.h"
#include "game/tasks/LevelGoal.h"
#include "game/tasks/LevelModel_Handler.h"
#include "game/tasks/LevelSky.h"
#include "game/tasks/ForkLifterSpot.h"
#include "game/tasks/LoadCropTrigger.h"
#include "game/tasks/LoadGoodsTrigger.h"
#include "game/tasks/MarketTrigger.h"
#include "game/tasks/ParkingSpotOffset.h"
#include "game/tasks/PickAndDropTrigger.h"
#include "game/tasks/RideTractorTrigger.h"
#include "game/tasks/ToolPickAndDrop.h"

namespace furrow::game {

void registerTaskTypes() {
    // Bound by reference so that the adds reach the shared registry; plain auto would ask for a
    // copy.
    auto& r = TypeRegistry::global();
    r.add<RideTractorTrigger>();
    r.add<ToolPickAndDrop>();
    r.add<ShopTrigger>();
    r.add<WaterLevel>();
    r.add<LevelEndTrigger>();
    r.add<LoadCropTrigger>();
    r.add<ForkLifterSpot>();
    r.add<LoadGoodsTrigger>();
    r.add<MarketTrigger>();
    r.add<PickAndDropTrigger>();
    r.add<ParkingSpotOffset>();
    r.add<Animationtexture>();
    r.add<DrawArrow>();
    r.add<DrawnArrow>();
    r.add<ArrowEndSpotIdentifier>();
    r.add<GameplayScript_Handler>();
    r.add<LevelModel_Handler>();
    r.add<LevelGoal>();
    r.add<GateTrigger>();
    r.add<LevelSky>();
}

}  // namespace furrow::game
