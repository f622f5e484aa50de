/*
 * Hands control between the farmer, the chosen tractor and the fork-lifter by switching objects,
 * physics, cameras and on-screen controls together. onCreate settles currentTruck, which the later
 * methods work on and check for null. Parking and freeing the tractor is separate from placing it
 * and giving it the camera, so a parked tractor needs both RideVehicle and InitilizeVehicle. The
 * fork-lifter borrows the tractor's driving camera, and DestroyForkLifter gives it back. The
 * minimap marker is moved by a delayed sequence that each new switch restarts.
 */
#include "game/play/PlayerManager.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "game/play/Bodies.h"
#include "game/play/ForkLifter.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLinks.h"
#include "game/play/LevelMeta.h"
#include "game/play/ToolsHandler.h"
#include "game/state/Game_Controller.h"
#include "game/state/LevelChoice.h"
#include "game/state/PrefKeys.h"
#include "game/util/Ui.h"
#include "kits/vehicle/DrivingControls.h"

namespace furrow::game {

void PlayerManager::reflect(Reflector<PlayerManager>& r) {
    r.field("tpCharacter", &PlayerManager::tpCharacter)
        .field("allTrucks", &PlayerManager::allTrucks)
        .field("currentTruck", &PlayerManager::currentTruck)
        .field("miniMapPlayerIndicator", &PlayerManager::miniMapPlayerIndicator)
        .field("tpControls", &PlayerManager::tpControls)
        .field("truckControls", &PlayerManager::truckControls)
        .field("forkLifterControls", &PlayerManager::forkLifterControls)
        .field("forkLifter", &PlayerManager::forkLifter)
        .field("tpCam", &PlayerManager::tpCam)
        .field("truckCam", &PlayerManager::truckCam)
        .field("tpPos", &PlayerManager::tpPos)
        .field("truckPos", &PlayerManager::truckPos);
    r.op("RideVehicle", &PlayerManager::RideVehicle)
        .op("AfterCropLoaded", &PlayerManager::AfterCropLoaded)
        .op("AfterOrderCompletion", &PlayerManager::AfterOrderCompletion)
        .op("LiftForkUp", &PlayerManager::LiftForkUp)
        .op("LetForkDown", &PlayerManager::LetForkDown)
        .op("DestroyForkLifter", &PlayerManager::DestroyForkLifter);
}

void PlayerManager::onCreate() {
    // With three tractors, 0 to 2 are taken as they are, while -1 or 3 falls back to tractor 0.
    const int selected = keys::currentSelectedPlayer.get();
    if (selected >= 0 && selected < static_cast<int>(allTrucks.size())) {
        currentTruck = allTrucks[static_cast<size_t>(selected)];
    } else {
        // A stored index the scene does not have: drive the first tractor rather than none.
        logError("no tractor number {} in this scene; using tractor 0", selected);
        // With an empty list currentTruck keeps whatever the scene gave it, possibly nothing.
        if (!allTrucks.empty()) currentTruck = allTrucks.front();
    }
    // Only the tractor in use takes part in the level.
    for (const auto& t : allTrucks)
        if (t && t != currentTruck) t->setActive(false);
    // The driving camera follows the tractor in use.
    if (truckCam && currentTruck) {
        truckCam->setTarget(currentTruck.get());
        // Each tractor has its own resting camera distance and height.
        if (auto* tools = currentTruck->getComponent<ToolsHandler>()) {
            // A tractor without a ToolsHandler leaves the camera's own distance and height in
            // force.
            truckCam->distance = tools->defaultCamDistance;
            truckCam->height = tools->defaultCamHeight;
        }
    }
    if (auto* hub = Game_Controller::Instance()) hub->ref_PlayerManager = Ref<PlayerManager>(this);
}

void PlayerManager::showTruckControls(bool shown) {
    DrivingControls::setOnScreenControls(engine(), shown);
    setActive(truckControls, shown);
}

// Puts the player on foot at `pos` and stores player type 0. The tractor is not touched here;
// InitilizeIdleVehicle is what parks it.
void PlayerManager::InitilizeDriver(Object* pos) {
    keys::currentPlayerType.set(0);
    setActive(tpCharacter, true);
    placeAt(tpCharacter.get(), pos);
    setActive(tpCam, true);
    setActive(tpControls, true);
    if (truckCam) truckCam->object().setActive(false);
    showTruckControls(false);
    moveMarkerTo(tpCharacter.get());
}

// Parks the tractor in view at `pos`: kinematic, so physics forces do not push it, and with its
// vehicle disabled. RideVehicle reverses these three settings.
void PlayerManager::InitilizeIdleVehicle(Object* pos) {
    Object* truck = currentTruck.get();
    if (!truck) return;
    truck->setActive(true);
    placeAt(truck, pos);
    setKinematic(truck, true);
    setVehicleEnabled(truck, false);
    if (auto* tools = truck->getComponent<ToolsHandler>()) tools->SetIdleTractor(true);
}

// Frees the tractor where it stands, without changing cameras, controls or the stored player type.
// The farmer is hidden even if there is no tractor.
void PlayerManager::RideVehicle() {
    setActive(tpCharacter, false);
    Object* truck = currentTruck.get();
    if (!truck) return;
    setKinematic(truck, false);
    setVehicleEnabled(truck, true);
    if (auto* tools = truck->getComponent<ToolsHandler>()) tools->SetIdleTractor(false);
}

// Places the tractor and moves the view and controls to it, but does not lift the kinematic state
// set by InitilizeIdleVehicle. With no tractor the cameras and controls still switch and the
// marker stays put.
void PlayerManager::InitilizeVehicle(Object* pos) {
    keys::currentPlayerType.set(1);
    Object* truck = currentTruck.get();
    if (truck) {
        truck->setActive(true);
        placeAt(truck, pos);
    }
    if (truckCam) truckCam->object().setActive(true);
    showTruckControls(true);
    setActive(tpCam, false);
    setActive(tpControls, false);
    moveMarkerTo(truck);
}

void PlayerManager::AfterCropLoaded() {
    // The player leaves the fork-lifter before the tractor is freed, so only
    // one vehicle is ever driven (in every mode: the fork-lifter is a real
    // vehicle and would otherwise stand running beside the tractor).
    DestroyForkLifter();
    RideVehicle();
    // The level-model levels free the tractor where it stands and no more.
    if (!taskChainLevel()) return;
    // RideVehicle has already freed the physics, so this only moves the tractor to its loading
    // spot and switches the view. Without a LevelMeta it stays where it is but still receives its
    // cargo below.
    if (LevelMeta* meta = level::meta()) InitilizeVehicle(meta->truckSpawnPosToLoad.get());
    if (Object* truck = currentTruck.get())
        if (auto* tools = truck->getComponent<ToolsHandler>()) tools->SetTractorAfterLoadingCrop(currentChoice().cargoSlot());
}

void PlayerManager::InitilizeForkLifter(Object* pos) {
    Object* lifter = forkLifter.get();
    // Leaving before anything is changed keeps the player in control of the current body.
    if (!lifter) {
        logError("this scene has no fork-lifter for the crop task");
        return;
    }
    // The same value as for the tractor: the stored type tells driving from walking, not which
    // vehicle is driven.
    keys::currentPlayerType.set(1);
    if (Object* truck = currentTruck.get())
        if (auto* tools = truck->getComponent<ToolsHandler>()) tools->SetTractorInLoadPos();
    setActive(tpCharacter, false);
    setActive(tpCam, false);
    setActive(tpControls, false);
    // A fork button held when the lifter was last used must not carry over into this run.
    moveLifterUp = moveLifterDown = false;
    lifter->setActive(true);
    placeAt(lifter, pos);
    setKinematic(lifter, false);
    setVehicleEnabled(lifter, true);
    if (auto* fork = lifter->getComponent<ForkLifter>()) followWithDrivingCamera(lifter, fork->cameraView());
    showTruckControls(true);
    setActive(forkLifterControls, true);
    moveMarkerTo(lifter);
}

void PlayerManager::followWithDrivingCamera(Object* target, const FollowCamera::View& view) {
    if (!truckCam) return;
    truckCam->object().setActive(true);
    // Saved only while empty, so a second call before DestroyForkLifter cannot overwrite the
    // tractor's view with the fork-lifter's.
    if (!tractorView_) tractorView_ = truckCam->view();
    truckCam->setTarget(target);
    truckCam->setView(view);
}

// AfterCropLoaded calls this even when no fork-lifter was out; tractorView_ is then empty and the
// camera's view is left alone. The driving camera and truck controls stay on for the tractor.
void PlayerManager::DestroyForkLifter() {
    setActive(forkLifterControls, false);
    moveLifterUp = moveLifterDown = false;
    if (Object* lifter = forkLifter.get()) {
        setVehicleEnabled(lifter, false);
        lifter->setActive(false);
    }
    if (truckCam && currentTruck) truckCam->setTarget(currentTruck.get());
    if (truckCam && tractorView_) truckCam->setView(*tractorView_);
    // Emptied so that the next fork-lifter run saves the tractor's view afresh.
    tractorView_.reset();
    // The player is back with the tractor: so is the minimap's marker (and the route from it).
    moveMarkerTo(currentTruck.get());
}

// The delivered goods are only hidden and stay in the trolley's list, so they can be shown again.
void PlayerManager::AfterOrderCompletion() {
    if (Object* truck = currentTruck.get())
        if (auto* tools = truck->getComponent<ToolsHandler>())
            for (const auto& item : tools->trollyItemLoaded) setActive(item, false);
}

void PlayerManager::moveMarkerTo(Object* owner) {
    if (!miniMapPlayerIndicator || !owner) return;
    // Keeping the world pose leaves the marker where it was on screen until MarkerStep centres it
    // on the new owner.
    miniMapPlayerIndicator->setParent(owner, /*keepWorld=*/true);
    markerStep_.stop();  // a later switch wins
    markerStep_ = startSequence(MarkerStep(Ref<Object>(owner)));
}

// The owner is passed by value because the coroutine outlives the call that started it.
Sequence PlayerManager::MarkerStep(Ref<Object> owner) {
    co_await wait(0.5f);
    // Either object may have gone during the half second, so both are checked again.
    if (!miniMapPlayerIndicator || !owner) co_return;
    Transform& t = miniMapPlayerIndicator->transform();
    // One unit above the owner's origin, in the owner's own space, so the marker moves and turns
    // with it.
    t.setLocalPosition({0.0f, 1.0f, 0.0f});
    // glm takes w first, so this is the identity: the marker faces as its owner does.
    t.setLocalRotation(glm::quat(1, 0, 0, 0));
}

void HandleCutScenesBusses::reflect(Reflector<HandleCutScenesBusses>& r) {
    r.field("allBussesCutScene", &HandleCutScenesBusses::allBussesCutScene)
        .field("currentCutScene", &HandleCutScenesBusses::currentCutScene);
}

// Uses the same stored index as PlayerManager::onCreate but has no fallback: with two variants,
// index 2 shows none. The other variants are not hidden here.
void HandleCutScenesBusses::onStart() {
    const int selected = keys::currentSelectedPlayer.get();
    if (selected < 0 || selected >= static_cast<int>(allBussesCutScene.size())) return;
    currentCutScene = allBussesCutScene[static_cast<size_t>(selected)];
    setActive(currentCutScene, true);
}

}  // namespace furrow::game
