#pragma once
// A loaded full-screen ad of the stand-in network (interstitial, rewarded,
// rewarded interstitial, app-open). Its life is reported the way the mobile
// SDKs report it: through one set of events (opened, impression, paid,
// clicked, closed, failed to show), each reaching its listener only while
// that listener lives, always on the main thread; the reward of a rewarded
// format goes to the callback given to Show.
//
// An ad is shown once. It stays readable after it closed; Destroy() lets it
// go (a destroyed ad cannot be shown, and one on screen goes away at once).
#include <memory>
#include <string>

#include "engine/core/BoundCall.h"
#include "engine/core/Signal.h"
#include "kits/ads/AdTypes.h"

namespace furrow::kits::ads {

class AdNetwork;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;
    virtual ~FullScreenAd() = default;

    Signal<AdValue> OnAdPaid;
    Signal<> OnAdImpressionRecorded;
    Signal<> OnAdClicked;
    Signal<> OnAdFullScreenContentOpened;
    Signal<> OnAdFullScreenContentClosed;
    Signal<AdError> OnAdFullScreenContentFailed;

    // Loaded, never shown and not destroyed.
    bool CanShowAd() const { return !used_ && !destroyed_; }
    void Destroy();
    bool destroyed() const { return destroyed_; }
    const ResponseInfo& GetResponseInfo() const { return response_; }
    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return unitId_; }

protected:
    FullScreenAd(AdFormat format, std::string unitId, ResponseInfo response)
        : format_(format), unitId_(std::move(unitId)), response_(std::move(response)) {}
    // Puts the ad on screen; the reward (rewarded formats) goes to `reward`.
    void present(BoundCall<Reward> reward);

private:
    friend class AdNetwork;
    AdFormat format_;
    std::string unitId_;
    ResponseInfo response_;
    bool used_ = false;
    bool destroyed_ = false;
    BoundCall<Reward> reward_;
};

}  // namespace furrow::kits::ads
