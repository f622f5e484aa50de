#pragma once
// What the game asks of its ad manager, typed: screens and the level
// controller reach the live manager through AdService::live() and test it for
// presence first (without one, every offer is skipped or hidden).
//
// A rewarded request carries the reward as a RewardAction: a call into a
// method of the requesting component that runs at most once per reward, and
// only while that component is still alive. A screen that was unloaded while
// its video played is never called back.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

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

class RewardAction {
public:
    RewardAction() = default;
    template <class C>
    RewardAction(C& owner, void (C::*method)())
        : owner_(static_cast<Component*>(&owner)), run_([o = &owner, method] { (o->*method)(); }) {}

    // The reward names an owner that is still alive.
    bool valid() const { return owner_ && run_; }
    // Pays the reward; false (and nothing runs) once the owner is gone.
    bool operator()() const {
        if (!valid()) return false;
        run_();
        return true;
    }

private:
    Ref<Component> owner_;
    std::function<void()> run_;
};

class AdService : public Component {
public:
    // The ad manager of the process, or null when the game runs without one.
    static AdService* live() { return live_.get(); }

    virtual bool IsAdsIntitialized() const = 0;
    virtual void ShowInterstital_1_Ads(BannersHandling banners) = 0;
    virtual void ShowInterstital_2_Ads(BannersHandling banners) = 0;
    virtual void ShowInterstital_3_Ads(BannersHandling banners) = 0;
    virtual void ShowRewardedAds(RewardAction reward, std::string rewardText, BannersHandling banners) = 0;
    virtual void ShowRewaredInterstitaldAds(RewardAction reward, std::string rewardText, BannersHandling banners) = 0;
    virtual void HideAllBanners() = 0;
    virtual void ShowSimpleBannerAds() = 0;
    virtual void HideRectBanner() = 0;

protected:
    // The manager's creation step: the first one becomes the live manager.
    // False when another live manager exists (the caller then removes itself).
    bool becomeLive() {
        if (live_ && live_.get() != this) return false;
        live_ = Ref<AdService>(this);
        return true;
    }

private:
    static inline Ref<AdService> live_;
};

}  // namespace furrow::game
