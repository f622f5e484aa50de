/*
 * Switches the effect's object on before starting the tweens on and below it; an empty reference
 * does nothing.
 */
#include "game/rewards/RewardPlay.h"

#include "engine/core/Component.h"
#include "kits/tween/TweenAnimation.h"

namespace furrow::game {

void playRewardFx(const Ref<Object>& fx) {
    Object* o = fx.get();
    if (!o) return;
    o->setActive(true);
    for (kits::TweenAnimation* t : o->getComponentsInChildren<kits::TweenAnimation>()) t->play();
}

}  // namespace furrow::game
