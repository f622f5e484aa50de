#pragma once
// What the game asks of its ad manager, typed: screens and the level
// controller reach the live manager through AdService::live() and test it for
// presence first (without one, every offer is skipped or hidden).
//
// A rewarded request carries the reward as a RewardAction: a call into a
// method of the requesting component that runs at most once per reward, and
// only while that component is still alive. A screen that was unloaded while
// its video played is never called back.
#include <string>

#include "engine/core/BoundCall.h"
#include "engine/core/Engine.h"

namespace furrow::game {

// What happens to the banners once a full-screen ad is over.
enum class BannersHandling {
    None = 0,
    SimpleBannerShowAfterAd = 1,
    RectBannerShowAfterAd = 2,
    BothBannerShowAfterAd = 3,
    SimpleBannerHideAfterAd = 4,
    RectBannerHideAfterAd = 5,
    BothBannerHideAfterAd = 6,
};

// The reward of a rewarded request: a method (or lambda) of the asking
// component, run at most once per reward and only while that component lives.
using RewardAction = BoundCall<>;

// The ad manager's interface. The manager is a component that implements it
// and provides it as a service when it is created
// (`engine().provide<AdService>(*this)`); it is found with
// `engine.service<AdService>()`, or `AdService::live()` for short.
class AdService {
public:
    virtual ~AdService() = default;
    // The ad manager of the process, or null when the game runs without one.
    static AdService* live() { return findService<AdService>(); }

    virtual bool IsAdsIntitialized() const = 0;
    virtual void ShowInterstital_1_Ads(BannersHandling banners) = 0;
    virtual void ShowInterstital_2_Ads(BannersHandling banners) = 0;
    virtual void ShowInterstital_3_Ads(BannersHandling banners) = 0;
    virtual void ShowRewardedAds(RewardAction reward, std::string rewardText, BannersHandling banners) = 0;
    virtual void ShowRewaredInterstitaldAds(RewardAction reward, std::string rewardText, BannersHandling banners) = 0;
    // The level-complete count-down ("Trying to Double Your Reward..."): six
    // seconds of game time, then a rewarded interstitial paying `reward`.
    // It stops by itself once the asking screen is gone.
    virtual void LevelCompleteAdController(RewardAction reward, std::string rewardText, BannersHandling banners) = 0;
    // The player turned the count-down down (or asked for another ad).
    virtual void CancelLevelCompleteAd() = 0;
    virtual void HideAllBanners() = 0;
    virtual void ShowSimpleBannerAds() = 0;
    virtual void HideRectBanner() = 0;
};

}  // namespace furrow::game
