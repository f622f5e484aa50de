#pragma once
// The interstitial format: three independent slots, each with its own
// ad-unit identifier (1 the profile screen and the fallback of the rewarded
// interstitial, 2 the menus, 3 the pause and result screens). A slot loads
// when asked and shows its ad half a second after the load; a slot still
// holding a loaded, unshown ad shows it after two seconds instead. The
// manager has run its request gate (and the pacing rule) first.
//
// A watchdog runs with every load: while the player waits behind the loading
// panel without an ad on screen, 10 s after the request (or after a failed
// load) it takes the panel down and says "Ads Not Available". An ad that
// arrives after the watchdog gave up is kept for the slot's next request
// instead of jumping onto the screen.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/InterstitialPacing.h"
#include "kits/ads/InterstitialAd.h"

namespace furrow::game {

class AdFrame;
class AdSettings;

class InterstitalScript : public Component {
public:
    static constexpr int kSlots = 3;
    static constexpr float kWatchdogSeconds = 10.0f;

    // Per slot: its ad-unit identifier, its loaded ad (or none), and whether
    // that ad is loaded and not yet closed or failed to show.
    std::string _adUnitId_1, _adUnitId_2, _adUnitId_3;
    std::shared_ptr<kits::ads::InterstitialAd> interstitialAd_1, interstitialAd_2, interstitialAd_3;
    bool Is_Inter_1_Loaded = false, Is_Inter_2_Loaded = false, Is_Inter_3_Loaded = false;

    void onStart() override;

    void LoadInterstitial_1_AD() { load(1); }
    void LoadInterstitial_2_AD() { load(2); }
    void LoadInterstitial_3_AD() { load(3); }
    void ShowInter_1_Ads() { show(1); }
    void ShowInter_2_Ads() { show(2); }
    void ShowInter_3_Ads() { show(3); }
    void DestroyInterstitial_1() { destroy(1); }
    void DestroyInterstitial_2() { destroy(2); }
    void DestroyInterstitial_3() { destroy(3); }
    void NoAds();

    // Slot n (1 to 3): whether it holds a loaded ad.
    bool isLoaded(int slot) const;

    // Why an interstitial may not interrupt the player now, or nothing.
    std::optional<std::string> heldBack() const;

    static void reflect(Reflector<InterstitalScript>& r);

private:
    // One slot's fields, by reference.
    struct Slot {
        std::string& unitId;
        std::shared_ptr<kits::ads::InterstitialAd>& ad;
        bool& loaded;
        bool& awaiting;  // a request waits for this slot's ad
        SequenceHandle& watchdog;
    };
    Slot at(int slot);

    Sequence StartUp();
    void load(int slot);
    void loadAd(int slot);
    void loaded(int slot, std::shared_ptr<kits::ads::InterstitialAd> ad, std::optional<kits::ads::AdError> error);
    Sequence ShowWithDelay(int slot, float seconds);
    void show(int slot);
    void destroy(int slot);
    void watch(int slot);
    void listenTo(kits::ads::InterstitialAd& ad);
    void clearLoaded();
    void onPaid(kits::ads::AdValue value);
    void onImpression();
    void onClicked();
    void onOpened();
    void onClosed();
    void onFailed(kits::ads::AdError error);
    AdFrame* frame() const;
    AdSettings* settings() const;

    std::array<bool, kSlots> awaiting_{};
    std::array<SequenceHandle, kSlots> watchdogs_;
    InterstitialPacing pacing_;
};

}  // namespace furrow::game
