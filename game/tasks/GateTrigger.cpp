/*
 * Reports its own object on each entry of a collider whose object is tagged Tractor, keeping no
 * count itself.
 */
#include "game/tasks/GateTrigger.h"

#include "engine/physics/Collider.h"
#include "game/play/LevelController.h"

namespace furrow::game {

void GateTrigger::onTriggerEnter(Collider& other) {
    if (other.object().tag() != "Tractor") return;
    if (LevelController* c = levelController()) c->volumeDone(object());
}

}  // namespace furrow::game
