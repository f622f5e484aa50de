/*
 * Starts the loading of app-open ads through the shared full-screen loader.
 */
#include "kits/ads/AppOpenAd.h"

#include "kits/ads/LoadFullScreen.h"

namespace furrow::kits::ads {

void AppOpenAd::Load(std::string adUnitId, ScreenOrientation orientation, const AdRequest& request, LoadCallback done) {
    // The lambda holds its own copies for a later answer, and uses new because make_shared cannot
    // reach the private constructor.
    detail::loadFullScreen<AppOpenAd>(AdFormat::AppOpen, adUnitId, request, std::move(done), [adUnitId, orientation](ResponseInfo info) {
        return std::shared_ptr<AppOpenAd>(new AppOpenAd(adUnitId, std::move(info), orientation));
    });
}

}  // namespace furrow::kits::ads
