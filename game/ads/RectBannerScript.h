#pragma once
// The medium-rectangle banner: created once the ad SDK is up and the
// manager's show_RectBanner is on, at its position (kept from then on),
// loaded and hidden at once until a screen shows it.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "kits/ads/BannerView.h"

namespace furrow::game {

class AdSettings;

class RectBannerScript : public Component {
public:
    std::string _adUnitId;

    void onStart() override;

    void ShowRectBanner();
    void HideRectBanner();
    void DestroyRectBannerAd();
    void CreateBannerView(kits::ads::AdSize size, kits::ads::AdPosition position);

    kits::ads::BannerView* view() const { return _bannerView.get(); }

    static void reflect(Reflector<RectBannerScript>& r);

private:
    Sequence StartUp();
    AdSettings* settings() const;
    std::unique_ptr<kits::ads::BannerView> _bannerView;
};

}  // namespace furrow::game
