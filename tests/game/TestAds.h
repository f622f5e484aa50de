#pragma once
// A stand-in ad manager for tests of the screens that ask for ads: it records
// every request, and pays a rewarded request's reward when the test says the
// video was watched. (A run without --ads has no ad manager of its own, so
// this one takes the place; tests/ads drive the game's own on the stand-in
// network.) It provides the ad service as the real one does, and holds
// the game's clock and sound while the test says an ad covers the game.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Hold.h"
#include "game/ads/AdService.h"

namespace furrow::test {

class TestAds : public Component, public game::AdService {
public:
    struct Request {
        std::string what;  // "interstitial 3", "rewarded", "hide banners", ...
        std::string text;
        game::BannersHandling banners = game::BannersHandling::None;
    };

    bool initialised = true;
    std::vector<Request> requests;
    game::RewardAction pending;  // the reward of the last rewarded request

    void onCreate() override {
        if (!engine().provide<game::AdService>(*this)) {
            engine().destroy(object());
            return;
        }
        engine().keepAcrossScenes(object());
    }

    // The player watched the video: the reward is paid (false when its owner is gone).
    bool watchVideo() { return pending(); }

    // An ad's loading panel goes up: the game stops and falls silent...
    void coverGame() {
        clockHold = engine().clock().hold(ClockHold::Ad, 0.0f);
        volumeHold = AudioListener::hold(VolumeHold::Ad, 0.0f);
    }
    // ...and comes down again: the ad gives back only what it held.
    void uncoverGame() {
        clockHold.release();
        volumeHold.release();
    }
    Hold clockHold, volumeHold;

    bool IsAdsIntitialized() const override { return initialised; }
    void ShowInterstital_1_Ads(game::BannersHandling b) override { requests.push_back({"interstitial 1", "", b}); }
    void ShowInterstital_2_Ads(game::BannersHandling b) override { requests.push_back({"interstitial 2", "", b}); }
    void ShowInterstital_3_Ads(game::BannersHandling b) override { requests.push_back({"interstitial 3", "", b}); }
    void ShowRewardedAds(game::RewardAction reward, std::string text, game::BannersHandling b) override {
        pending = std::move(reward);
        requests.push_back({"rewarded", std::move(text), b});
    }
    void ShowRewaredInterstitaldAds(game::RewardAction reward, std::string text, game::BannersHandling b) override {
        pending = std::move(reward);
        requests.push_back({"rewarded interstitial", std::move(text), b});
    }
    void LevelCompleteAdController(game::RewardAction reward, std::string text, game::BannersHandling b) override {
        pending = std::move(reward);
        requests.push_back({"level-complete count-down", std::move(text), b});
    }
    void CancelLevelCompleteAd() override { requests.push_back({"cancel count-down", "", game::BannersHandling::None}); }
    void HideAllBanners() override { requests.push_back({"hide banners", "", game::BannersHandling::None}); }
    void ShowSimpleBannerAds() override { requests.push_back({"show banners", "", game::BannersHandling::None}); }
    void HideRectBanner() override { requests.push_back({"hide rect banner", "", game::BannersHandling::None}); }

    static void reflect(Reflector<TestAds>&) {}
};

}  // namespace furrow::test
