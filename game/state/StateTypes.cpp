/*
 * Makes the game-state types known by name to the engine's global registry. registerStateTypes()
 * declares the enumerations first and then adds the types, among them the hub, whose Mode field is
 * one of those enumerations.
 */
#include "game/state/StateTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/state/GameEnums.h"
#include "game/state/Game_Controller.h"
#include "game/state/StoreScriptHandler.h"

namespace furrow::game {

void declareGameEnums() {
    // These pairs repeat the enumerators by hand, so a member added or renamed in the header has
    // to be changed here as well.
    declareEnum<ModeType>("ModeType", {{"Mode_1", 0}, {"Mode_2", 1}, {"Mode_3", 2}, {"Mode_4", 3}});
    declareEnum<ControlType>("ControlType", {{"TP_Control", 0}, {"Vehicle_Control", 1}});
    declareEnum<VehicleControl>("VehicleControl", {{"Keyboard", 0}, {"Buttons", 1}});
    declareEnum<TaskTriggerType>("TaskTriggerType", {{"Pick_Passengers", 0}, {"Drop_Passengers", 1}});
    declareEnum<ToolType>("ToolType", {{"Tractor", 0}, {"Trees", 1}, {"Logs", 2}, {"Seeds", 3}, {"HensCrates", 4},
                                       {"Animals", 5}, {"waterTank", 6}, {"DamagedVehicle", 7}, {"None", 8}});
    // Not interchangeable with ToolType: 3 is Grains here but Seeds there, and 7 is none here but
    // DamagedVehicle there.
    declareEnum<ItemToLoad>("ItemToLoad", {{"Tractor", 0}, {"Trees", 1}, {"Logs", 2}, {"Grains", 3}, {"HensCrates", 4},
                                           {"Animals", 5}, {"MaizeSeeds", 6}, {"none", 7}});
}

void registerStateTypes() {
    declareGameEnums();
    auto& r = TypeRegistry::global();
    r.add<Game_Controller>();
    r.add<StorePrices>();
    r.add<StoreScriptHandler>();
}

}  // namespace furrow::game
