#pragma once
// The frame around every full-screen ad, at the bottom of the ad layers: the
// loading panel that covers the game while an ad is fetched, the reward and
// failure pop-ups, the trying-to-double panel of the level-complete
// count-down, and the banner code that says what the banners do once the ad
// is over. The format components and the manager above it use it; it knows
// neither.
//
// While the loading panel is up the frame holds the game clock at 0 and the
// master volume at 0 (ClockHold::Ad, VolumeHold::Ad); taking the panel down
// gives back only those holds, so an ad that ends over the pause panel
// leaves the pause's slow clock, and a menu's sound-off stays off. The
// reward and failure pop-ups last 3 s of real time once no full-screen ad
// covers them and always end by taking the panel down; the failure pop-up
// replaces the panel on screen at once (no ad is coming), the game staying
// still under it.
//
// Scene data: the panels and labels below (object paths).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Hold.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/ads/AdService.h"
#include "game/util/Ui.h"

namespace furrow::game {

class AdFrame : public Component {
public:
    static constexpr const char* kNoAds = "Ads Not Available";
    static constexpr const char* kNoInternet = "Please Check Internet Connection !";
    static constexpr const char* kTryingToDouble = "Trying to Double Your Reward...";
    static constexpr const char* kInProgress = "IN PROGRESS...";
    static constexpr float kPanelDelay = 0.1f;      // real seconds from a request to the panel
    static constexpr float kPopupSeconds = 3.0f;    // real seconds a pop-up stays
    static constexpr float kBannerDelay = 0.05f;    // real seconds from the panel's going to the banner code

    Ref<Object> ShowLoadingAdsPanel;
    Ref<Object> RewardCanvas;
    Ref<Text> _rewardText;
    Ref<Object> RewardFailedCanvas;
    Ref<Text> _rewardFailText;
    Ref<Object> tryingToDoublePanal;
    Ref<Text> tryingToDoubleText;

    // The banner code of the full-screen ad in progress (BannersHandling); 0 when none.
    int handleBanner = 0;
    // Emitted with the code in handleBanner 0.05 s after the panel came down
    // (the code is then cleared); the manager applies it to the banners.
    Signal<int> bannersAfterAd;

    void handleLoadingCanvas(bool status);
    void handleLoadingwithDelay(bool value);
    void rewardedCanvasPopup(std::string rewardText);
    void rewardedFailedCanvasPopup(std::string rewardFailText);
    // The trying-to-double panel shown (with `txt`) or hidden, 0.01 s of game time from now.
    void DoubleRewardHandler(bool action, std::string txt);

    bool loadingPanelUp() const;
    // The frame is holding the game (its panel is up, or a pop-up is still to take it down).
    bool holding() const { return static_cast<bool>(clockHold_); }
    // A full-screen ad of the network is on screen now.
    static bool adOnScreen();
    // Pays a watched ad's reward. Everything the reward writes (an unlock
    // and what it selects, coins and their tally) reaches the saved game in
    // one transaction: a kill while it is paid leaves all of it or none.
    static void payReward(const RewardAction& reward);

    // Waits `seconds` of real time during which the panel is up and no ad is
    // on screen (the player is waiting on the network), then gives up:
    // `giveUp` runs, the panel comes down and "Ads Not Available" shows (the
    // game stays still until it has gone). Ends quietly once the panel is
    // down. Started on the format that waits.
    Sequence Watchdog(float seconds, std::function<void()> giveUp);

    static void reflect(Reflector<AdFrame>& r);

private:
    Sequence LoadingDelay(bool value);
    Sequence Popup(Ref<Object> canvas);
    Sequence DoubleRewardPanal(bool action, std::string txt);
    Sequence LoadingCloseDelay();
    Hold clockHold_;
    Hold volumeHold_;
    SequenceHandle rewardPopup_;
    SequenceHandle failPopup_;
};

}  // namespace furrow::game
