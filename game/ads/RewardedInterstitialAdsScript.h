#pragma once
// The rewarded-interstitial format behind the manager's
// ShowRewaredInterstitaldAds and the level-complete count-down: every request
// loads a fresh ad (the game clock crawls at 0.000001 meanwhile), shows it as
// soon as it has loaded and pays the asker's reward once when it has been
// watched. No network: nothing happens. A failed load takes the panel down
// at once with "Ads Not Available"; an ad that cannot be shown is replaced
// by an interstitial of slot 1 (no reward).
//
// A watchdog runs with every load: 20 s of waiting behind the panel with no
// ad on screen and the panel comes down with "Ads Not Available". An ad
// closed before its reward takes the panel down as well.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Hold.h"
#include "game/ads/AdService.h"
#include "kits/ads/RewardedInterstitialAd.h"

namespace furrow::game {

class AdFrame;
class AdSettings;

class RewardedInterstitialAdsScript : public Component {
public:
    static constexpr float kWatchdogSeconds = 20.0f;
    static constexpr float kLoadingSpeed = 0.000001f;  // the game clock while the ad loads

    std::string _adUnitId;
    std::shared_ptr<kits::ads::RewardedInterstitialAd> rewardedInterstitialAd;  // the loaded ad, or none
    RewardAction RewardedAction;
    std::string textHolder;

    void onStart() override;

    void showAds(RewardAction action, std::string rewardText);
    void LoadRewardedAd();
    void ShowRewardedAds();
    void NoAds();
    bool CanShowRewardedInterstitialAd() const;
    // A reward screens can pass: the level-dependent coins of the "Coins" tally.
    void RewardedInterstitial_Coins();
    // The coins RewardedInterstitial_Coins adds for a level index.
    static int coinsFor(int selectedLevel);

    static void reflect(Reflector<RewardedInterstitialAdsScript>& r);

private:
    Sequence StartUp();
    void loaded(std::shared_ptr<kits::ads::RewardedInterstitialAd> ad, std::optional<kits::ads::AdError> error);
    void GetReward(kits::ads::Reward reward);
    void onClosed();
    void onFailed(kits::ads::AdError error);
    AdFrame* frame() const;
    AdSettings* settings() const;

    bool awaiting_ = false;
    bool rewardedThisShow_ = false;
    Hold loadingHold_;
    SequenceHandle watchdog_;
};

}  // namespace furrow::game
