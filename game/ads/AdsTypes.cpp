#include "game/ads/AdsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/AdService.h"
#include "game/ads/RequiresAds.h"

namespace furrow::game {

void registerAdsTypes() {
    declareEnum<BannersHandling>("BannersHandling", {{"None", 0}, {"SimpleBannerShowAfterAd", 1}, {"RectBannerShowAfterAd", 2},
                                                     {"BothBannerShowAfterAd", 3}, {"SimpleBannerHideAfterAd", 4},
                                                     {"RectBannerHideAfterAd", 5}, {"BothBannerHideAfterAd", 6}});
    auto& r = TypeRegistry::global();
    r.add<RequiresAds>();
}

}  // namespace furrow::game
