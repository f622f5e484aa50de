#pragma once
// A full-screen ad for the moment the game comes back to the front: the
// house card, laid out for the orientation it was loaded for.
#include <optional>

#include "kits/ads/FullScreenAd.h"

namespace furrow::kits::ads {

class AppOpenAd final : public FullScreenAd {
public:
    using LoadCallback = BoundCall<std::shared_ptr<AppOpenAd>, std::optional<AdError>>;
    static void Load(std::string adUnitId, ScreenOrientation orientation, const AdRequest& request, LoadCallback done);
    void Show() { present({}); }
    ScreenOrientation orientation() const { return orientation_; }

private:
    AppOpenAd(std::string unitId, ResponseInfo info, ScreenOrientation o)
        : FullScreenAd(AdFormat::AppOpen, std::move(unitId), std::move(info)), orientation_(o) {}
    ScreenOrientation orientation_;
};

}  // namespace furrow::kits::ads
