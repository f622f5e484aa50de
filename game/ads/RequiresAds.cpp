/*
 * Switches its object off on being enabled without a live manager.
 */
#include "game/ads/RequiresAds.h"

#include "game/ads/AdService.h"

namespace furrow::game {

void RequiresAds::onEnable() {
    if (!AdService::live()) object().setActive(false);
}

}  // namespace furrow::game
