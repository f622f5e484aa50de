/*
 * Fetches the level's pieces from the Game_Controller hub anew at each call and keeps none of
 * them, so a result should not be stored across a scene change. The two truck lookups and the
 * controls switch go through the player manager.
 */
#include "game/play/LevelLinks.h"

#include "game/play/InstructionManager_CropMode.h"
#include "game/play/LevelMeta.h"
#include "game/play/PlayerManager.h"
#include "game/state/Game_Controller.h"

namespace furrow::game::level {

PlayerManager* players() { return Game_Controller::Instance()->ref_PlayerManager.get(); }
LevelMeta* meta() { return Game_Controller::Instance()->ref_LevelMeta.get(); }
InstructionManager_CropMode* messages() { return Game_Controller::Instance()->ref_InstructionManager_CropMode.get(); }

Object* currentTruck() {
    PlayerManager* pm = players();
    return pm ? pm->currentTruck.get() : nullptr;
}

void setTruckControls(bool shown) {
    if (PlayerManager* pm = players()) pm->showTruckControls(shown);
}

FollowCamera* truckCamera() {
    PlayerManager* pm = players();
    return pm ? pm->truckCam.get() : nullptr;
}

}  // namespace furrow::game::level
