/*
 * Restores the stored heading choice when the component starts; a toggle flips the live view
 * first, then stores that new state as 1 or 0. Any stored value other than 1 therefore loads as
 * north up.
 */
#include "game/play/MinimapHeading.h"

#include "game/sound/SoundManager.h"
#include "game/state/PrefKeys.h"
#include "kits/minimap/MinimapView.h"

namespace furrow::game {

void MinimapHeading::reflect(Reflector<MinimapHeading>& r) {
    r.field("view", &MinimapHeading::view);
    r.op("ToggleHeadingUp", &MinimapHeading::ToggleHeadingUp);
}

void MinimapHeading::onStart() {
    if (view) view->headingUp = keys::MinimapHeadingUp.get() == 1;
}

void MinimapHeading::ToggleHeadingUp() {
    SoundManager::click();
    // Without a view the tap still clicks, but the stored choice stays as it was.
    if (!view) return;
    view->headingUp = !view->headingUp;
    keys::MinimapHeadingUp.set(view->headingUp ? 1 : 0);
}

}  // namespace furrow::game
