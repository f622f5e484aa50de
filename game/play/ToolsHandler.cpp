/*
 * Switches a tractor's parts on and off to match what it is doing, and sets the shared follow
 * camera to suit. A tool change goes through DisableAllTools and then EnableTractorTool, since the
 * first also puts the camera back to its default. Loading goes through SetTractorInLoadPos and
 * then SetTractorAfterLoadingCrop. Apart from these calls, the trigger callbacks change the drag
 * in mud and start the delayed failure in water.
 */
#include "game/play/ToolsHandler.h"

#include "engine/physics/Collider.h"
#include "game/play/Bodies.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLinks.h"
#include "game/play/PlayerManager.h"
#include "game/sound/SoundManager.h"
#include "game/state/Game_Controller.h"
#include "game/util/Ui.h"

namespace furrow::game {

namespace {
using level::truckCamera;
// Any index outside the list is ignored, so callers may pass one that this tractor has no entry
// for; in a list of 3, both -1 and 3 do nothing.
template <class V>
void showEntry(const V& list, int index, bool shown) {
    if (index >= 0 && index < static_cast<int>(list.size())) setActive(list[static_cast<size_t>(index)], shown);
}
}  // namespace

void ToolsHandler::reflect(Reflector<ToolsHandler>& r) {
    r.field("defaultCamDistance", &ToolsHandler::defaultCamDistance)
        .field("defaultCamHeight", &ToolsHandler::defaultCamHeight)
        .field("trollyCamDistance", &ToolsHandler::trollyCamDistance)
        .field("trollyCamHeight", &ToolsHandler::trollyCamHeight)
        .field("cartCamDistance", &ToolsHandler::cartCamDistance)
        .field("cartCamHeight", &ToolsHandler::cartCamHeight)
        .field("vehicleCamDistance", &ToolsHandler::vehicleCamDistance)
        .field("vehicleCamHeight", &ToolsHandler::vehicleCamHeight)
        .field("farmerRespawnPos", &ToolsHandler::farmerRespawnPos)
        .field("farmerDriving", &ToolsHandler::farmerDriving)
        .field("farmerDetectionTrigger", &ToolsHandler::farmerDetectionTrigger)
        .field("trollyLoadTrigger", &ToolsHandler::trollyLoadTrigger)
        .field("waveParticals", &ToolsHandler::waveParticals)
        .field("cartItemLoaded", &ToolsHandler::cartItemLoaded)
        .field("trollyItemLoaded", &ToolsHandler::trollyItemLoaded)
        .field("tractorTools", &ToolsHandler::tractorTools)
        .field("toolNum", &ToolsHandler::toolNum)
        .field("itemToLoad", &ToolsHandler::itemToLoad);
    r.op("SetIdleTractor", &ToolsHandler::SetIdleTractor)
        .op("EnableTractorTool", &ToolsHandler::EnableTractorTool)
        .op("ActivateSpecificTool", &ToolsHandler::ActivateSpecificTool)
        .op("DisableAllTools", &ToolsHandler::DisableAllTools)
        .op("SetTractorInLoadPos", &ToolsHandler::SetTractorInLoadPos)
        .op("SetTractorAfterLoadingCrop", &ToolsHandler::SetTractorAfterLoadingCrop)
        .op("AfterOrderCompletion", &ToolsHandler::AfterOrderCompletion)
        .op("ShowTrolleyCargo", &ToolsHandler::ShowTrolleyCargo)
        .op("GameOver", &ToolsHandler::GameOver);
}

// Writes to the level's one truck camera, so the preset applied last holds, whichever tractor set
// it.
void ToolsHandler::setCamera(float distance, float height) {
    if (FollowCamera* cam = truckCamera()) {
        cam->distance = distance;
        cam->height = height;
    }
}

// The seated farmer and the volume that detects him on foot are kept opposite: an idle tractor has
// the volume, a driven one the farmer.
void ToolsHandler::SetIdleTractor(bool status) {
    setActive(farmerDriving, !status);
    setActive(farmerDetectionTrigger, status);
}

void ToolsHandler::EnableTractorTool(int index) {
    // Stored first because ActivateSpecificTool takes no argument and reads toolNum; bound as an
    // operation of its own, it shows whatever toolNum holds.
    toolNum = index;
    ActivateSpecificTool();
}

void ToolsHandler::ActivateSpecificTool() {
    // Shows one tool without hiding the others, so DisableAllTools has to come first when tools
    // are swapped.
    showEntry(tractorTools, toolNum, true);
    switch (toolNum) {
        case 4: setCamera(trollyCamDistance, trollyCamHeight); break;
        case 6: setCamera(cartCamDistance, cartCamHeight); break;
        case 7: setCamera(vehicleCamDistance, vehicleCamHeight); break;
        // Other tools keep the current framing: tool 2 after DisableAllTools stays at the default
        // distance and height.
        default: break;
    }
}

void ToolsHandler::DisableAllTools() {
    for (const auto& t : tractorTools) setActive(t, false);
    setCamera(defaultCamDistance, defaultCamHeight);
}

void ToolsHandler::SetTractorInLoadPos() {
    // While loading, the seated farmer and the detection volume are both off, unlike in
    // SetIdleTractor, where one of them is on.
    setActive(farmerDriving, false);
    setActive(farmerDetectionTrigger, false);
    setActive(trollyLoadTrigger, true);
}

void ToolsHandler::SetTractorAfterLoadingCrop(int index) {
    itemToLoad = index;
    setActive(farmerDriving, true);
    setActive(trollyLoadTrigger, false);
    // One index serves both lists, and they may differ in length: the list that lacks the entry is
    // skipped.
    showEntry(cartItemLoaded, index, true);
    showEntry(trollyItemLoaded, index, true);
    setCamera(trollyCamDistance, trollyCamHeight);
}

void ToolsHandler::AfterOrderCompletion() {
    // Clears every trolley entry rather than just itemToLoad, as ShowTrolleyCargo shows entries
    // without recording them. The cart's items are left alone.
    for (const auto& item : trollyItemLoaded) setActive(item, false);
}

void ToolsHandler::ShowTrolleyCargo(int index) { showEntry(trollyItemLoaded, index, true); }

void ToolsHandler::onTriggerEnter(Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag == "MudArea") {
        setActive(waveParticals, true);
        // Twenty times the 0.01 that onTriggerExit sets again, so the tractor loses speed sooner
        // in mud.
        setDrag(&object(), 0.2f);
    }
    if (tag == "water") {
        // The camera lets go of the tractor and the failure is marked at once; only the failure
        // event waits out kDrownedSeconds.
        if (FollowCamera* cam = truckCamera()) cam->clearTarget();
        if (LevelController* c = levelController()) c->markFailed();
        startSequence(GameOverAfter(kDrownedSeconds));
    }
}

void ToolsHandler::onTriggerExit(Collider& other) {
    if (other.object().tag() == "MudArea") {
        setActive(waveParticals, false);
        setDrag(&object(), 0.01f);
    }
}

Sequence ToolsHandler::GameOverAfter(float seconds) {
    co_await wait(seconds);
    GameOver();
}

void ToolsHandler::GameOver() {
    // The result sounds are stopped before the failure event is sent. Bound as an operation too,
    // this can run without the drowning delay.
    if (auto* s = SoundManager::Get()) s->StoplevelFail_Complete_Revive_Sounds();
    if (LevelController* c = levelController()) c->levelFail_CompleteStatusEvent(false);
}

}  // namespace furrow::game
