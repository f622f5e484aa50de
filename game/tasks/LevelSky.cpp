/*
 * Switches two outside components opposite to its own enabled state, skipping an empty reference.
 */
#include "game/tasks/LevelSky.h"

namespace furrow::game {

void LevelSky::reflect(Reflector<LevelSky>& r) {
    r.field("dayLight", &LevelSky::dayLight).field("daySky", &LevelSky::daySky);
}

void LevelSky::onEnable() {
    if (dayLight) dayLight->setEnabled(false);
    if (daySky) daySky->setEnabled(false);
}

void LevelSky::onDisable() {
    // Switched on outright; their state before onEnable() is not remembered.
    if (dayLight) dayLight->setEnabled(true);
    if (daySky) daySky->setEnabled(true);
}

}  // namespace furrow::game
