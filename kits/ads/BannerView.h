#pragma once
// A banner of the stand-in network: a strip (or a medium rectangle) the
// network draws over the game at its position inside the safe area once it
// has loaded and while it is shown. It never covers a control the player
// can tap: where its position would, the network draws it at the nearest
// free position, and while there is none it waits off screen.
//
//   auto view = std::make_unique<BannerView>(unitId, AdSize::Banner(), AdPosition::Bottom);
//   view->OnBannerAdLoadFailed.connect(*this, &MyBanner::failed);
//   view->LoadAd(request);
//   view->Hide();   // loads hidden until a screen asks for it
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Signal.h"
#include "engine/render/Rect.h"
#include "kits/ads/AdTypes.h"

namespace furrow::kits::ads {

class AdNetwork;

class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    Signal<> OnBannerAdLoaded;
    Signal<AdError> OnBannerAdLoadFailed;
    Signal<> OnAdImpressionRecorded;
    Signal<> OnAdClicked;
    Signal<AdValue> OnAdPaid;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    // Takes it off the screen for good; a destroyed view loads and shows nothing.
    void Destroy();

    const std::string& adUnitId() const;
    AdSize GetAdSize() const;
    AdPosition position() const;
    bool loaded() const;
    // Shown as far as the game is concerned (Show since the last Hide).
    bool shown() const;
    bool destroyed() const;
    // Where it is drawn now, in screen pixels; nothing while it is not on screen.
    std::optional<Rect> onScreen() const;
    const ResponseInfo& GetResponseInfo() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace furrow::kits::ads
