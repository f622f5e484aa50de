/*
 * Remembers just the objects it switched off itself, so disabling leaves alone the targets that
 * were hidden beforehand; a separate component spins its object by frame time.
 */
#include "game/play/HideWhileActive.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"

namespace furrow::game {

void HideWhileActive::reflect(Reflector<HideWhileActive>& r) { r.field("targets", &HideWhileActive::targets); }

void HideWhileActive::onEnable() {
    for (const auto& t : targets)
        if (t && t->activeSelf()) {
            t->setActive(false);
            hidden_.push_back(t);
        }
}

void HideWhileActive::onDisable() {
    for (const auto& t : hidden_)
        if (t) t->setActive(true);
    hidden_.clear();
}

void Spinner::reflect(Reflector<Spinner>& r) { r.field("degreesPerSecond", &Spinner::degreesPerSecond); }

void Spinner::onUpdate() {
    Transform& t = object().transform();
    // At 90 degrees per second a 0.02 s frame turns 1.8 degrees, about the parent's Y axis since
    // the turn multiplies from the left.
    const glm::quat turn = glm::angleAxis(glm::radians(degreesPerSecond * engine().clock().frameTime()), glm::vec3(0, 1, 0));
    t.setLocalRotation(turn * t.localRotation());
}

}  // namespace furrow::game
