/*
 * Passes its own object to the player manager whenever it is enabled, if there is a manager.
 */
#include "game/tasks/ForkLifterSpot.h"

#include "game/play/LevelLinks.h"
#include "game/play/PlayerManager.h"

namespace furrow::game {

void ForkLifterSpot::onEnable() {
    if (PlayerManager* pm = level::players()) pm->InitilizeForkLifter(&object());
}

}  // namespace furrow::game
