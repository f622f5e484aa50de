/*
 * onStart launches a single sequence that suspends for `delay` instead of holding up the frame,
 * then asks the scene manager for the main menu.
 */
#include "game/frontend/LoadingManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/state/SceneNumbers.h"

namespace furrow::game {

void LoadingManager::reflect(Reflector<LoadingManager>& r) { r.field("delay", &LoadingManager::delay); }

void LoadingManager::onStart() { startSequence(Hop()); }

Sequence LoadingManager::Hop() {
    co_await wait(delay);
    engine().scenes().load(scenes::kMainMenu);
}

}  // namespace furrow::game
