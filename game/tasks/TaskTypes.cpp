#include "game/tasks/TaskTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/tasks/FarmTriggers.h"
#include "game/tasks/RideTractorTrigger.h"
#include "game/tasks/ToolPickAndDrop.h"
#include "game/tasks/ToolsHandler.h"
#include "game/tasks/UIFader.h"

namespace furrow::game {

void registerTaskTypes() {
    auto& r = TypeRegistry::global();
    r.add<UIFader>();
    r.add<RideTractorTrigger>();
    r.add<ToolPickAndDrop>();
    r.add<ToolsHandler>();
    r.add<ShopTrigger>();
    r.add<WaterLevel>();
    r.add<LevelEndTrigger>();
}

}  // namespace furrow::game
