/*
 * Enters the ad enums and then the ad components in the engine's global type registry. It is one
 * straight pass that keeps no state of its own, so a new component in this folder needs its
 * include and its own add line here.
 */
#include "game/ads/AdsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/AdFrame.h"
#include "game/ads/AdService.h"
#include "game/ads/AdSettings.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AnchoredBanner.h"
#include "game/ads/AppOpen.h"
#include "game/ads/BannerScript.h"
#include "game/ads/CrossPromotions.h"
#include "game/ads/GDPRConsent.h"
#include "game/ads/InterstitalScript.h"
#include "game/ads/RectBannerScript.h"
#include "game/ads/RequiresAds.h"
#include "game/ads/RewardedAdsScript.h"
#include "game/ads/RewardedInterstitialAdsScript.h"
#include "game/ads/ShowHideMreact.h"
#include "game/ads/ShowInterstiitialAtPanel.h"

namespace furrow::game {

void registerAdsTypes() {
    // The numbers count as well as the names: AdsManager casts a BannersHandling to int before
    // passing it on, so RectBannerShowAfterAd travels as 2. The pairs are written out by hand, so
    // a change to either enum has to be repeated here.
    declareEnum<BannersHandling>("BannersHandling", {{"None", 0}, {"SimpleBannerShowAfterAd", 1}, {"RectBannerShowAfterAd", 2},
                                                     {"BothBannerShowAfterAd", 3}, {"SimpleBannerHideAfterAd", 4},
                                                     {"RectBannerHideAfterAd", 5}, {"BothBannerHideAfterAd", 6}});
    declareEnum<AdPosition>("AdPosition", {{"Top", 0}, {"Bottom", 1}, {"TopLeft", 2}, {"TopRight", 3},
                                           {"BottomLeft", 4}, {"BottomRight", 5}, {"Center", 6}});
    auto& r = TypeRegistry::global();
    r.add<RequiresAds>();
    r.add<AdSettings>();
    r.add<AdFrame>();
    r.add<InterstitalScript>();
    r.add<RewardedAdsScript>();
    r.add<RewardedInterstitialAdsScript>();
    r.add<BannerScript>();
    r.add<RectBannerScript>();
    r.add<AnchoredBanner>();
    r.add<AppOpen>();
    r.add<AdsManager>();
    r.add<GDPRConsent>();
    r.add<CrossPromotions>();
    r.add<ShowInterstiitialAtPanel>();
    r.add<ShowHideMreact>();
}

}  // namespace furrow::game
