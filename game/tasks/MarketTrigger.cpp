/*
 * Puts a tractor into its market spot and arms the spot again by distance. The flag
 * updateTriggerState links the two callbacks: entry sets it after switching off the box, particles
 * and indicator, and the per-frame update turns them back on and clears it. Since the spot is
 * armed again, a later entry reports volumeDone once more.
 */
#include "game/tasks/MarketTrigger.h"

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "game/play/Bodies.h"
#include "game/play/LevelController.h"
#include "game/play/LevelLinks.h"
#include "game/tasks/TaskLinks.h"
#include "game/util/Ui.h"

namespace furrow::game {

void MarketTrigger::reflect(Reflector<MarketTrigger>& r) {
    r.field("triggerReActivateDistance", &MarketTrigger::triggerReActivateDistance)
        .field("triggerParticals", &MarketTrigger::triggerParticals)
        .field("triggerIndicator", &MarketTrigger::triggerIndicator);
}

void MarketTrigger::onTriggerEnter(Collider& other) {
    if (other.object().tag() != "Tractor") return;
    if (updateTriggerState) return;  // taken already this step
    placeAt(&other.object(), &object());
    setVolumeEnabled(object(), false);
    setActive(triggerParticals, false);
    setActive(triggerIndicator, false);
    updateTriggerState = true;
    if (LevelController* c = levelController()) c->volumeDone(object());
}

// Only a waiting spot measures; an armed one costs nothing per frame.
void MarketTrigger::onUpdate() {
    if (!updateTriggerState) return;
    Object* truck = level::currentTruck();
    if (!truck) return;
    // With the default of 10, a truck at 9.9 keeps the spot waiting and one at exactly 10 arms it.
    // Height counts, as the distance is taken between full 3D positions.
    if (glm::distance(truck->transform().position(), object().transform().position()) < triggerReActivateDistance) return;
    setVolumeEnabled(object(), true);
    setActive(triggerParticals, true);
    setActive(triggerIndicator, true);
    updateTriggerState = false;
}

}  // namespace furrow::game
