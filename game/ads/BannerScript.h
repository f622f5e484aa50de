#pragma once
// The two simple banners (the standard banner size). Once the ad SDK is up
// and the manager's show_Banner is on, each is created at its position,
// loaded and hidden at once; a screen then shows or hides them through the
// manager. Showing moves each to its position as the settings give it now.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "kits/ads/BannerView.h"

namespace furrow::game {

class AdSettings;

class BannerScript : public Component {
public:
    std::string _adUnitId_1, _adUnitId_2;

    void onStart() override;

    void ShowSimpleBanner();
    void HideSimpleBanner();
    void DestroyBannerAd();
    void CreateBanner_1_View(kits::ads::AdSize size, kits::ads::AdPosition position);
    void CreateBanner_2_View(kits::ads::AdSize size, kits::ads::AdPosition position);

    kits::ads::BannerView* view(int n) const { return (n == 1 ? _bannerView_1 : _bannerView_2).get(); }

    static void reflect(Reflector<BannerScript>& r);

private:
    Sequence StartUp();
    AdSettings* settings() const;
    std::unique_ptr<kits::ads::BannerView> _bannerView_1, _bannerView_2;
};

}  // namespace furrow::game
