/*
 * Connects the prefab's three buttons to the callbacks the consent service passes in; the screen
 * itself decides nothing.
 */
#include "kits/consent/ConsentFormScreen.h"

namespace furrow::kits::consent {

void ConsentFormScreen::reflect(Reflector<ConsentFormScreen>& r) {
    r.field("agree", &ConsentFormScreen::agree).field("decline", &ConsentFormScreen::decline).field("close", &ConsentFormScreen::close);
}

void ConsentFormScreen::begin(std::function<void(bool)> answered, std::function<void()> closed) {
    // Each listener tests this reference before calling on, so a click after the screen is gone
    // does nothing.
    const Ref<ConsentFormScreen> self(this);
    auto listen = [&](const Ref<ui::Button>& button, std::function<void()> fn) {
        // A button the prefab leaves unset is skipped. Listeners are added, never replaced, so
        // begin() must run once per screen.
        if (ui::Button* b = button.get()) b->clickListeners.push_back([self, fn = std::move(fn)] {
            if (self) fn();
        });
    };
    listen(agree, [answered] { answered(true); });
    listen(decline, [answered] { answered(false); });
    listen(close, std::move(closed));
}

}  // namespace furrow::kits::consent
