#include "game/ads/RequiresAds.h"

#include "game/ads/AdService.h"

namespace furrow::game {

void RequiresAds::reflect(Reflector<RequiresAds>& r) { r.field("withoutAds", &RequiresAds::withoutAds); }

void RequiresAds::onEnable() {
    const bool offered = AdService::live() != nullptr;
    if (withoutAds) withoutAds->setActive(!offered);
    if (!offered) object().setActive(false);
}

}  // namespace furrow::game
