/*
 * Runs a tool area from entry to its outcome. Enabling the object passes toolType to the
 * Game_Controller; entry brakes the truck, shuts the box and starts FadeInDelay, which freezes the
 * tractor at the handling point while the screen is covered. That sequence then offers a button
 * and hides the area or, with endLevel, starts LevelEndFadeInDelay, which leads to GameDone. Both
 * sequences run on this component and use its members directly, so they depend on it staying alive
 * and active.
 */
#include "game/tasks/ToolPickAndDrop.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/play/Bodies.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLinks.h"
#include "game/play/PlayerManager.h"
#include "game/play/UIFader.h"
#include "game/state/Game_Controller.h"
#include "game/util/Ui.h"

namespace furrow::game {

using level::players;

void ToolPickAndDrop::reflect(Reflector<ToolPickAndDrop>& r) {
    r.field("toolType", &ToolPickAndDrop::toolType)
        .field("attachTool", &ToolPickAndDrop::attachTool)
        .field("endLevel", &ToolPickAndDrop::endLevel)
        .field("isLateGameOver", &ToolPickAndDrop::isLateGameOver)
        .field("toolHandlingPosition", &ToolPickAndDrop::toolHandlingPosition)
        .field("toolCam", &ToolPickAndDrop::toolCam)
        .field("confettiParticles", &ToolPickAndDrop::confettiParticles);
    r.op("GameDone", &ToolPickAndDrop::GameDone);
}

void ToolPickAndDrop::onEnable() {
    if (auto* hub = Game_Controller::Instance()) hub->setToolFrom(toolType);
}

void ToolPickAndDrop::onTriggerEnter(Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag != "Tractor" && tag != "BackCol") return;
    PlayerManager* pm = players();
    currentTractor = pm ? pm->currentTruck : Ref<Object>();
    setDrag(currentTractor.get(), 5.0f);
    if (auto* box = object().getComponent<BoxCollider>()) {
        if (!box->enabled()) return;  // fired already by another collider of the tractor this step
        box->setEnabled(false);
    }
    UIFader::FadeScreen(UIFader::FADE::FadeOut, 1.0f);
    startSequence(FadeInDelay());
}

Sequence ToolPickAndDrop::FadeInDelay() {
    co_await wait(1.0f);
    Object* tractor = currentTractor.get();
    setDrag(tractor, 0.01f);
    // A kinematic body ignores forces, so the tractor stays where placeAt puts it a few lines
    // below.
    setKinematic(tractor, true);
    level::setTruckControls(false);
    // Whichever controller runs the level (the fourth mode has its own) hides its buttons.
    LevelController* controller = levelController();
    if (controller) controller->hideButtons();
    setActive(toolCam, true);
    placeAt(tractor, toolHandlingPosition.get());
    setVehicleEnabled(tractor, false);
    // Gives the new camera and position half a second under the cover. With the waits around it,
    // the outcome is decided 2.7 s after entry (1 + 0.5 + 1 + 0.2).
    co_await wait(0.5f);
    UIFader::FadeScreen(UIFader::FADE::FadeIn, 1.0f);
    co_await wait(1.0f);
    co_await wait(0.2f);
    if (endLevel) {
        // The late ending leaves the screen open so that its confetti can be seen. The other one
        // covers it here, and LevelEndFadeInDelay uncovers it a second later.
        if (!isLateGameOver) {
            setDrag(currentTractor.get(), 5.0f);
            UIFader::FadeScreen(UIFader::FADE::FadeOut, 1.0f);
        }
        // Returning after this skips the deactivation below, which would end a sequence hosted on
        // this object.
        startSequence(LevelEndFadeInDelay());
        co_return;
    }
    // The button is chosen before the flip: with attachTool true, Attach is offered now and a
    // later run would offer Release.
    if (LevelController* c = levelController()) c->showActionButton(attachTool ? ActionButton::Attach : ActionButton::Release, true);
    attachTool = !attachTool;
    object().setActive(false);
}

// Reaches GameDone after 1 s normally, or after 5 s (1 + 1 + 3) for the late ending, whose
// confetti starts at 2 s.
Sequence ToolPickAndDrop::LevelEndFadeInDelay() {
    co_await wait(1.0f);
    if (!isLateGameOver) {
        UIFader::FadeScreen(UIFader::FADE::FadeIn, 2.0f);
        GameDone();
        co_return;
    }
    co_await wait(1.0f);
    setActive(confettiParticles, true);
    co_await wait(kConfettiBeforeResults);
    GameDone();
}

void ToolPickAndDrop::GameDone() {
    if (LevelController* c = levelController()) c->levelFail_CompleteStatusEvent(true);
}

}  // namespace furrow::game
