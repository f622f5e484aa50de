/*
 * Forwards four lifetime steps of an object to four lists of bound calls, with no arguments and
 * with the object's own path.
 */
#include "game/analytics/OnEvent.h"

namespace furrow::game {

// OnEvent_Firebase takes these same four names through its base.
void OnEvent::reflect(Reflector<OnEvent>& r) {
    r.field("start", &OnEvent::startCalls)
        .field("onEnable", &OnEvent::enableCalls)
        .field("onDisable", &OnEvent::disableCalls)
        .field("onDestroy", &OnEvent::destroyCalls);
}

void OnEvent::onStart() { ui::runCalls(startCalls, {}, object().path()); }
void OnEvent::onEnable() { ui::runCalls(enableCalls, {}, object().path()); }
void OnEvent::onDisable() { ui::runCalls(disableCalls, {}, object().path()); }
void OnEvent::onDestroy() { ui::runCalls(destroyCalls, {}, object().path()); }

}  // namespace furrow::game
