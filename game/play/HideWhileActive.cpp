#include "game/play/HideWhileActive.h"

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

}  // namespace furrow::game
