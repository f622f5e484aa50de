#pragma once
// The running level's pieces as the hub knows them, for the level's
// components and volumes: each reads the hub at the call (the hub's
// references go absent with their scene) and gives null when that piece has
// not registered yet.
#include "engine/core/Object.h"

namespace furrow {
class FollowCamera;
}

namespace furrow::game {

class PlayerManager;
class LevelMeta;
class InstructionManager_CropMode;

namespace level {
PlayerManager* players();
LevelMeta* meta();
InstructionManager_CropMode* messages();
// The tractor in use, and the camera that follows it.
Object* currentTruck();
FollowCamera* truckCamera();
// Gives the player the driving controls or takes them away (nothing before
// the player manager registers): see PlayerManager::showTruckControls.
void setTruckControls(bool shown);
}  // namespace level

}  // namespace furrow::game
