/*
 * Reacts to the object tagged "Tractor" entering, staying in or leaving a volume, and passes the
 * outcome to the live LevelController. A volume that has fired switches off its own box collider,
 * which keeps it from firing again; the parking spot switches it back on after the tractor has
 * moved away. The water changes the tractor's mass, while the finish runs a timed sequence that
 * ends in the controller's result event.
 */
#include "game/tasks/FarmTriggers.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "game/play/Bodies.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLinks.h"
#include "game/play/PlayerManager.h"
#include "game/play/UIFader.h"
#include "game/tasks/TaskLinks.h"
#include "game/util/Ui.h"

namespace furrow::game {

namespace {
using level::currentTruck;
void setBoxEnabled(Object& o, bool enabled) {
    if (auto* box = o.getComponent<BoxCollider>()) box->setEnabled(enabled);
}
}  // namespace

// ---- shop ----

void ShopTrigger::reflect(Reflector<ShopTrigger>& r) {
    r.field("triggerReActivateDistance", &ShopTrigger::triggerReActivateDistance)
        .field("triggerParticals", &ShopTrigger::triggerParticals)
        .field("triggerIndicator", &ShopTrigger::triggerIndicator);
}

void ShopTrigger::onTriggerEnter(Collider& other) {
    if (other.object().tag() != "Tractor") return;
    // The level kind decides the whole visit: outside a task chain the tractor is parked and the
    // visit counted, inside one the shop panel opens and the spot stays off.
    const bool parking = !taskChainLevel();
    if (parking) {
        updateTriggerState = true;
        placeAt(&other.object(), &object());
    } else if (LevelController* c = levelController()) {
        c->OpenShopPanel();
    }
    // Switched off while the tractor stands here, so that the parked tractor cannot set the spot
    // off again.
    setBoxEnabled(object(), false);
    setActive(triggerParticals, false);
    setActive(triggerIndicator, false);
    if (parking)
        if (LevelController* c = levelController()) c->volumeDone(object());
}

void ShopTrigger::onUpdate() {
    if (!updateTriggerState) return;
    Object* truck = currentTruck();
    if (!truck) return;
    // At the default of 10 units, a tractor 9.9 away leaves the spot off and one exactly 10 away
    // re-arms it. Clearing the flag afterwards ends the per-frame check until the next parking.
    if (glm::distance(truck->transform().position(), object().transform().position()) >= triggerReActivateDistance) {
        setBoxEnabled(object(), true);
        setActive(triggerParticals, true);
        setActive(triggerIndicator, true);
        updateTriggerState = false;
    }
}

// ---- water ----

void WaterLevel::reflect(Reflector<WaterLevel>&) {}

void WaterLevel::onStart() { rb = Ref<Object>(currentTruck()); }

void WaterLevel::onTriggerStay(Collider& other) {
    if (other.object().tag() != "Tractor") return;
    logError("tractor mass in the water: {}", massOf(currentTruck()));
    setMass(rb.get(), heavyMass);
}

void WaterLevel::onTriggerExit(Collider& other) {
    if (other.object().tag() != "Tractor") return;
    logError("tractor mass leaving the water: {}", massOf(currentTruck()));
    setMass(rb.get(), normalMass);
}

// ---- finish ----

void LevelEndTrigger::reflect(Reflector<LevelEndTrigger>& r) {
    r.field("playconfettiParticals", &LevelEndTrigger::playconfettiParticals)
        .field("triggered_Particles", &LevelEndTrigger::triggered_Particles)
        .field("triggeredItems", &LevelEndTrigger::triggeredItems);
    r.op("GameDone", &LevelEndTrigger::GameDone);
}

void LevelEndTrigger::onTriggerEnter(Collider& other) {
    if (other.object().tag() != "Tractor") return;
    // The disabled box doubles as the "already fired" mark, so a second entry cannot start a
    // second sequence.
    if (auto* box = object().getComponent<BoxCollider>(); box && !box->enabled()) return;  // fired already
    currentTractor = Ref<Object>(currentTruck());
    // Strong drag slows the tractor during the one-second fade; FadeInDelay lowers it again before
    // freezing the body.
    setDrag(currentTractor.get(), 5.0f);
    setActive(triggered_Particles, false);
    setBoxEnabled(object(), false);
    UIFader::FadeScreen(UIFader::FADE::FadeOut, 1.0f);
    startSequence(FadeInDelay());
}

Sequence LevelEndTrigger::FadeInDelay() {
    co_await wait(1.0f);
    Object* tractor = currentTractor.get();
    setDrag(tractor, 0.01f);
    setKinematic(tractor, true);
    level::setTruckControls(false);
    // Marked before the confetti wait: GameplayScript_Handler refuses a loss once the level is
    // completed, so nothing can fail it before GameDone reports the win.
    if (LevelController* c = levelController()) c->markCompleted();
    // Without confetti the result is reported at once, while the screen is still fading in;
    // otherwise it waits kConfettiSeconds.
    if (!playconfettiParticals) {
        UIFader::FadeScreen(UIFader::FADE::FadeIn, 2.0f);
        GameDone();
        co_return;
    }
    UIFader::FadeScreen(UIFader::FADE::FadeIn, 1.0f);
    if (tractor && !tractor->children().empty()) tractor->children().front()->setActive(true);
    setActive(triggeredItems, false);
    co_await wait(kConfettiSeconds);
    GameDone();
}

void LevelEndTrigger::GameDone() {
    if (LevelController* c = levelController()) c->levelFail_CompleteStatusEvent(true);
}

}  // namespace furrow::game
