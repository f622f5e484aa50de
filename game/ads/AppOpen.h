#pragma once
// The app-open format: one ad loaded as soon as the ad SDK is up, shown when
// the player comes back to the game after `awaySeconds` or more in the
// background (and by the manager's ShowAppOpen). It uses no loading panel,
// pop-up or banner code and does not touch the game clock itself (the
// network stills the game while its ad is on screen). After it closes a
// fresh one is loaded for the next return.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "kits/ads/AppOpenAd.h"

namespace furrow::game {

class AdSettings;
class AdFrame;

class AppOpen : public Component {
public:
    std::string _adUnitId;
    std::shared_ptr<kits::ads::AppOpenAd> appOpenAd;  // the loaded ad, or none
    // Seconds in the background after which a return shows the ad.
    float awaySeconds = 30.0f;

    void onStart() override;
    void onUpdate() override;

    void LoadAppOpenAd();
    void OnLoadAds() { LoadAppOpenAd(); }
    void ShowAppOpenAd();

    static void reflect(Reflector<AppOpen>& r);

private:
    Sequence StartUp();
    void loaded(std::shared_ptr<kits::ads::AppOpenAd> ad, std::optional<kits::ads::AdError> error);
    void listenTo(kits::ads::AppOpenAd& ad);
    void onPaid(kits::ads::AdValue value);
    void onImpression();
    void onClicked();
    void onOpened();
    void onClosed();
    void onFailed(kits::ads::AdError error);
    AdSettings* settings() const;

    int returnsSeen_ = 0;
};

}  // namespace furrow::game
