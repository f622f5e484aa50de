#pragma once
// The adaptive banner: full width for the current orientation, at its
// position (kept from then on). Unlike the other banners it is not hidden
// after its load, and it logs a failed load. The manager's black bar goes
// with its show and hide.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "kits/ads/BannerView.h"

namespace furrow::game {

class AdSettings;

class AnchoredBanner : public Component {
public:
    std::string _adUnitId;

    void onStart() override;

    void ShowAnchoredBanner();
    void HideAnchoredBanner();
    void DestroyAnchoredAd();
    void CreateBannerView();

    kits::ads::BannerView* view() const { return _bannerView.get(); }

    static void reflect(Reflector<AnchoredBanner>& r);

private:
    Sequence StartUp();
    void loadFailed(kits::ads::AdError error);
    AdSettings* settings() const;
    std::unique_ptr<kits::ads::BannerView> _bannerView;
};

}  // namespace furrow::game
