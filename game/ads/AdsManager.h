#pragma once
// The game's one ad manager, the live AdService: created with the splash
// scene and kept for the whole game (a later copy removes itself). It
// initialises the ad SDK 0.3 s after its first frame, runs the request gate
// of every full-screen request (no network: "Please Check Internet
// Connection !"; SDK not up yet: a new initialisation, the request dropped;
// then the banners are hidden, the banner code stored and the loading panel
// raised 0.1 s later) and hands each request to its format component, which
// sit beside it on its object with the frame and the settings.
//
// Interstitials are paced (InterstitialPacing): a request the pacing holds
// back is dropped before the gate. The level-complete count-down waits for
// a played level too, and does not start within kCountdownQuiet seconds of
// another full-screen request or ad: a level's end brings one ad the player
// did not ask for, the interstitial or the count-down, not both, and none
// right after the network failed to bring one.
//
// Scene data: the format components, the adaptive banner's black bar, the
// debug window and its clock-speed label (assets/prefabs/ads/ads_manager.json).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/AdService.h"
#include "game/util/Ui.h"
#include "kits/ads/AdTypes.h"

namespace furrow::game {

class AdFrame;
class AdSettings;
class AnchoredBanner;
class AppOpen;
class BannerScript;
class InterstitalScript;
class RectBannerScript;
class RewardedAdsScript;
class RewardedInterstitialAdsScript;

class AdsManager : public Component, public AdService {
public:
    static constexpr int kCountdownStart = 6;     // rewInterTimer when no count-down runs
    static constexpr float kInitialisationDelay = 0.3f;
    static constexpr double kCountdownQuiet = 30.0;

    Ref<BannerScript> _bannerScript;
    Ref<RectBannerScript> _rectbannerScript;
    Ref<AnchoredBanner> _adaptivebannerScript;
    Ref<InterstitalScript> _interstitalScript;
    Ref<RewardedAdsScript> _RewardedScript;
    Ref<RewardedInterstitialAdsScript> _RewardedInterstitialScript;
    Ref<AppOpen> _AppOpenScript;
    Ref<Object> AdaptiveBannerBlackBar;
    Ref<Object> debugWindow;
    Ref<Text> timescale;

    // The level-complete count-down's counter, shared by every count-down.
    int rewInterTimer = kCountdownStart;

    // The living manager, or null.
    static AdsManager* Instance();

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    void Initizalization();

    // ---- AdService ----
    bool IsAdsIntitialized() const override;
    void ShowInterstital_1_Ads(BannersHandling banners) override { interstitial(1, static_cast<int>(banners)); }
    void ShowInterstital_2_Ads(BannersHandling banners) override { interstitial(2, static_cast<int>(banners)); }
    void ShowInterstital_3_Ads(BannersHandling banners) override { interstitial(3, static_cast<int>(banners)); }
    void ShowRewardedAds(RewardAction reward, std::string rewardText, BannersHandling banners) override;
    void ShowRewaredInterstitaldAds(RewardAction reward, std::string rewardText, BannersHandling banners) override;
    void LevelCompleteAdController(RewardAction reward, std::string rewardText, BannersHandling banners) override;
    void CancelLevelCompleteAd() override;
    void HideAllBanners() override;
    void ShowSimpleBannerAds() override;
    void HideRectBanner() override;

    // ---- the other entry points ----
    void LoadRewardedIntersttitial();
    void DoubleRewardHandler(bool action, std::string txt);
    void ShowAppOpen();
    void LoadAppOpen();
    void HideSimpleBannerAds();
    void ShowRectBannerAds();
    void ShowAdaptiveBanner();
    void HideAdaptiveBanner();
    void RemoveAllLoadedAds();

    static void reflect(Reflector<AdsManager>& r);

private:
    AdFrame* frame() const;
    AdSettings* settings() const;
    Sequence Initialization_Delay();
    void onInitialized(kits::ads::InitializationStatus status);
    // The request gate; true when the request goes on to its format.
    bool gate(int bannerAvailable);
    void interstitial(int slot, int bannerAvailable);
    void applyBannerCode(int code);
    Sequence LevelCompleteAd(RewardAction reward, std::string rewardText, int bannerAvailable);
    std::vector<SequenceHandle> countdowns_;
    std::optional<double> lastRequest_;  // real time of the last full-screen request at the gate
};

}  // namespace furrow::game
