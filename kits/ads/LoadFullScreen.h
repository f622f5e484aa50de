#pragma once
// The one way every full-screen format loads: a request to the network and,
// from its answer, either an error or the ad `make` builds.
#include <optional>

#include "kits/ads/AdNetwork.h"

namespace furrow::kits::ads::detail {

template <class Ad, class Make>
void loadFullScreen(AdFormat format, const std::string& unitId, const AdRequest& request,
                    BoundCall<std::shared_ptr<Ad>, std::optional<AdError>> done, Make make) {
    AdNetwork::requestAd(format, unitId, request,
                         [done = std::move(done), make = std::move(make)](std::optional<AdError> error, ResponseInfo info) {
                             if (error) done(nullptr, std::move(error));
                             else done(make(std::move(info)), std::nullopt);
                         });
}

}  // namespace furrow::kits::ads::detail
