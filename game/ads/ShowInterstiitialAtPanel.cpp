/*
 * Enabling the panel schedules one empty call, a second later.
 */
#include "game/ads/ShowInterstiitialAtPanel.h"

#include "kits/tween/Tween.h"

namespace furrow::game {

void ShowInterstiitialAtPanel::onEnable() { kits::Tween::delayedCall(1.0f, [] {}); }

}  // namespace furrow::game
