/*
 * Carries out the player's vehicle buttons: boarding, getting off, resetting and changing tools.
 * Button and key presses end in the same methods, which click, hide or lock their button and do
 * the work at once or in a sequence timed to the screen fade. Boarding and tool changes also show
 * an instruction and advance the level's task; getting off and resetting do neither. The truck
 * comes from the player manager or the level, and the helpers below do nothing when what they need
 * is absent.
 */
#include "game/play/VehicleActions.h"

#include "engine/core/Engine.h"
#include "game/play/Bodies.h"
#include "game/play/InstructionManager_CropMode.h"
#include "game/play/LevelLinks.h"
#include "game/play/LevelMeta.h"
#include "game/play/PlayerManager.h"
#include "game/play/RouteReturn.h"
#include "game/play/ToolsHandler.h"
#include "game/play/UIFader.h"
#include "game/sound/SoundManager.h"
#include "game/state/Game_Controller.h"
#include "game/util/Ui.h"
#include "kits/vehicle/VehicleController.h"

namespace furrow::game {

namespace {
using level::currentTruck;
using level::players;
void showMessage(int n) {
    if (auto* m = level::messages()) m->ShowInstructionText(n, n);
}
void advanceTask() {
    if (LevelMeta* l = level::meta()) l->UpdateLevelCheckpoint();
}
// Accepts a null truck, so callers can pass on a lookup's result and test only the handler.
ToolsHandler* tools(Object* truck) { return truck ? truck->getComponent<ToolsHandler>() : nullptr; }
void fade(UIFader::FADE direction, float seconds) { UIFader::FadeScreen(direction, seconds); }
}  // namespace

void VehicleActions::reflect(Reflector<VehicleActions>& r) {
    using V = VehicleActions;
    r.field("resetBtn", &V::resetBtn)
        .field("rideTractorBtn", &V::rideTractorBtn)
        .field("dismountTractorBtn", &V::dismountTractorBtn)
        .field("attachToolBtn", &V::attachToolBtn)
        .field("releaseToolBtn", &V::releaseToolBtn);
    r.op("RideTractor", &V::RideTractor)
        .op("DismountTractor", &V::DismountTractor)
        .op("ResetCurrentVehicle", &V::ResetCurrentVehicle)
        .op("PlayAttachAnim", &V::PlayAttachAnim)
        .op("PlayDettachAnim", &V::PlayDettachAnim)
        .op("AttachDettachTool", &V::AttachDettachTool)
        .op("EnableTool", &V::EnableTool)
        .op("DisableTool", &V::DisableTool);
}

// Returns the field itself, which may be an empty reference; shown() tests for that before using
// it.
Ref<Object>& VehicleActions::button(ActionButton which) {
    switch (which) {
        case ActionButton::Ride: return rideTractorBtn;
        case ActionButton::Dismount: return dismountTractorBtn;
        case ActionButton::Reset: return resetBtn;
        case ActionButton::Attach: return attachToolBtn;
        // Release leaves the switch for the return below it, so every path returns a reference.
        case ActionButton::Release: break;
    }
    return releaseToolBtn;
}

bool VehicleActions::shown(ActionButton which) {
    const Ref<Object>& b = button(which);
    // A button under a hidden parent counts as not shown, even if it is active itself.
    return b && b->activeInHierarchy();
}

bool VehicleActions::pressShownAction() {
    // One press does one action, and the first button found up wins, in the order ride, attach,
    // release. Dismount is not reached from here, and reset has its own pressReset.
    if (shown(ActionButton::Ride)) RideTractor();
    else if (shown(ActionButton::Attach)) PlayAttachAnim();
    else if (shown(ActionButton::Release)) PlayDettachAnim();
    else return false;
    return true;
}

// True only says that the button was up; during the lock ResetCurrentVehicle ignores the press and
// this still returns true.
bool VehicleActions::pressReset() {
    if (!shown(ActionButton::Reset)) return false;
    ResetCurrentVehicle();
    return true;
}

// ---- boarding ----

void VehicleActions::RideTractor() {
    SoundManager::click();
    fade(UIFader::FADE::FadeOut, 1.0f);
    // Hidden before the sequence starts, so during its one-second wait shown() is false and the
    // action key cannot board twice.
    setActive(rideTractorBtn, false);
    startSequence(Ride());
}

Sequence VehicleActions::Ride() {
    co_await wait(1.0f);
    fade(UIFader::FADE::FadeIn, 1.0f);
    if (PlayerManager* pm = players()) {
        // The truck is read after the wait, so it is the one current when the cover has closed. It
        // is set up first and boarded second.
        pm->InitilizeVehicle(pm->currentTruck.get());
        pm->RideVehicle();
    }
    advanceTask();
    showMessage(1);
}

void VehicleActions::DismountTractor() {
    SoundManager::click();
    fade(UIFader::FADE::FadeOut, 1.0f);
    setActive(dismountTractorBtn, false);
    // The drop-off point is noted now for Dismount to use after its wait. If the truck has no
    // ToolsHandler, tpPos keeps its earlier value.
    if (PlayerManager* pm = players())
        if (ToolsHandler* t = tools(pm->currentTruck.get())) pm->tpPos = t->farmerRespawnPos;
    startSequence(Dismount());
}

Sequence VehicleActions::Dismount() {
    co_await wait(1.0f);
    fade(UIFader::FADE::FadeIn, 1.0f);
    if (PlayerManager* pm = players()) {
        pm->InitilizeDriver(pm->tpPos.get());
        pm->InitilizeIdleVehicle(pm->currentTruck.get());
    }
}

// ---- reset ----

void VehicleActions::ResetCurrentVehicle() {
    SoundManager::click();
    Button* b = resetBtn ? resetBtn->getComponent<Button>() : nullptr;
    // A locked button ignores presses until its half second is over.
    if (b && !b->interactable) return;
    // Locked before the vehicle moves. With no Button component b is null, and the reset goes
    // ahead without a lock to check.
    setInteractable(Ref<Button>(b), false);
    // The vehicle being driven; a parked, frozen one is left where it stands.
    if (Object* vehicle = drivenVehicle()) putBackOnTheWay(*vehicle);
    startSequence(ResetLock());
}

// Onto the route at the nearest clear spot ahead, facing the way it goes on
// (it may be stuck against whatever it drove into, on its side, or lost).
// Without a route, or nowhere clear along it, it is stood up where it is,
// turned the way the route leads.
void VehicleActions::putBackOnTheWay(Object& vehicle) {
    if (const auto spot = RouteReturn::spotFor(vehicle)) {
        RouteReturn::placeAt(vehicle, *spot);
        return;
    }
    const LevelController* c = levelController();
    const glm::vec3 own = vehicle.transform().forward();
    // The fallback is the vehicle's own forward with the height taken out, so one that is nose-up
    // is still given a level heading.
    const glm::vec3 heading = c && c->routeHeading() ? *c->routeHeading() : glm::vec3(own.x, 0.0f, own.z);
    RouteReturn::placeAt(vehicle, {vehicle.transform().position(), heading});
}

Sequence VehicleActions::ResetLock() {
    // Counted in real time, unlike the other waits here, so the button comes back even while the
    // game clock stands still.
    co_await waitReal(kResetLock);
    // The button is looked up again, since it may have gone during the wait.
    if (resetBtn) setInteractable(Ref<Button>(resetBtn->getComponent<Button>()), true);
}

// ---- tools ----

void VehicleActions::PlayAttachAnim() {
    SoundManager::click();
    AttachDettachTool(true);
    setActive(attachToolBtn, false);
}

void VehicleActions::PlayDettachAnim() {
    SoundManager::click();
    AttachDettachTool(false);
    setActive(releaseToolBtn, false);
}

void VehicleActions::AttachDettachTool(bool status) {
    fade(UIFader::FADE::FadeOut, 1.0f);
    if (LevelController* c = levelController()) c->ShowControls();
    if (status) EnableTool();
    else DisableTool();
}

void VehicleActions::EnableTool() {
    // EnableTool is also bound as an operation of its own, so it starts its own fade; coming from
    // AttachDettachTool, an equal one runs beside it and ends on the same alpha.
    fade(UIFader::FADE::FadeOut, 1.0f);
    startSequence(EnableToolSteps());
}

Sequence VehicleActions::EnableToolSteps() {
    // Taken once and kept over the wait, so the truck stripped of its tools is the one that gets
    // the new tool, even if the current truck changes meanwhile.
    Ref<Object> truck(currentTruck());
    // Has to come before EnableTractorTool, because it also resets the camera and would undo the
    // new tool's preset.
    if (ToolsHandler* t = tools(truck.get())) t->DisableAllTools();
    co_await wait(1.0f);
    fade(UIFader::FADE::FadeIn, 2.0f);
    setKinematic(truck.get(), false);
    setVehicleEnabled(truck.get(), true);
    level::setTruckControls(true);  // the tool area took them when it parked the tractor
    if (ToolsHandler* t = tools(truck.get())) t->EnableTractorTool(Game_Controller::Instance()->toolNum);
    showMessage(1);
    advanceTask();
}

void VehicleActions::DisableTool() {
    // Runs beside the one-second fade-out that AttachDettachTool has just started. Fades do not
    // cancel each other, so this one, ending a second later, decides the result: cover clear and
    // hidden.
    fade(UIFader::FADE::FadeIn, 2.0f);
    Object* truck = currentTruck();
    // Everything here happens at once, with no wait as in EnableToolSteps; the truck is made free
    // to move and drivable before its tools are hidden.
    setKinematic(truck, false);
    setVehicleEnabled(truck, true);
    level::setTruckControls(true);
    if (ToolsHandler* t = tools(truck)) t->DisableAllTools();
    showMessage(3);
    advanceTask();
}

}  // namespace furrow::game
