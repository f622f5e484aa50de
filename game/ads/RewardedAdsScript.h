#pragma once
// The rewarded-video format behind the manager's ShowRewardedAds: it loads a
// video when asked, shows it half a second after the load (or two seconds
// after the request when a loaded, unshown one is held) and pays the
// asker's reward when the video has been watched to its end.
//
// The reward runs once per video shown, however often the network reports
// it, and never for a video that failed, was not there or was closed early.
// A watchdog runs with every request: 10 s of waiting behind the loading
// panel with no video on screen (from the request, or from a failed load)
// and the panel comes down with "Ads Not Available". A video closed before
// its end takes the panel down too; one that arrives after the watchdog
// gave up is kept for the next request.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/AdService.h"
#include "kits/ads/RewardedAd.h"

namespace furrow::game {

class AdFrame;
class AdSettings;

class RewardedAdsScript : public Component {
public:
    static constexpr float kWatchdogSeconds = 10.0f;

    std::string _adUnitId;
    std::shared_ptr<kits::ads::RewardedAd> rewardedAd;  // the loaded video, or none
    RewardAction RewardedAction;  // the reward of the request waiting for its video (empty once paid)
    std::string textHolder;
    bool _isAdAvailable = false;

    void onStart() override;

    void LoadAds(RewardAction action, std::string rewardText);
    void showAds(RewardAction action, std::string rewardText);
    void LoadRewardedAd();
    void ShowRewardedAds();
    void NoAds();


    static void reflect(Reflector<RewardedAdsScript>& r);

private:
    Sequence StartUp();
    Sequence ShowWithDelay(float seconds);
    void store(RewardAction action, std::string rewardText);
    void watch();
    void loaded(std::shared_ptr<kits::ads::RewardedAd> ad, std::optional<kits::ads::AdError> error);
    void listenTo(kits::ads::RewardedAd& ad);
    void GetReward(kits::ads::Reward reward);
    void onPaid(kits::ads::AdValue value);
    void onImpression();
    void onClicked();
    void onOpened();
    void onClosed();
    void onFailed(kits::ads::AdError error);
    AdFrame* frame() const;
    AdSettings* settings() const;

    bool awaiting_ = false;        // a request waits for its video
    bool rewardedThisShow_ = false; // the video on screen has paid
    SequenceHandle watchdog_;
};

}  // namespace furrow::game
