/*
 * Raises and drops the loading panel around a full-screen ad, holding the game clock and the
 * master volume at 0 meanwhile. The holds are given back in handleLoadingCanvas(false), which also
 * starts the short wait before a pending banner code is emitted. Both pop-ups end there too, and
 * Watchdog() turns a wait without an ad into the failure pop-up. The panel and pop-up delays count
 * real time, since game time stands still under the hold.
 */
#include "game/ads/AdFrame.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "game/state/Prefs.h"
#include "kits/ads/AdNetwork.h"

namespace furrow::game {

void AdFrame::reflect(Reflector<AdFrame>& r) {
    r.field("ShowLoadingAdsPanel", &AdFrame::ShowLoadingAdsPanel)
        .field("RewardCanvas", &AdFrame::RewardCanvas)
        .field("_rewardText", &AdFrame::_rewardText)
        .field("RewardFailedCanvas", &AdFrame::RewardFailedCanvas)
        .field("_rewardFailText", &AdFrame::_rewardFailText)
        .field("tryingToDoublePanal", &AdFrame::tryingToDoublePanal)
        .field("tryingToDoubleText", &AdFrame::tryingToDoubleText)
        .field("handleBanner", &AdFrame::handleBanner);
    r.op("handleLoadingCanvas", &AdFrame::handleLoadingCanvas)
        .op("handleLoadingwithDelay", &AdFrame::handleLoadingwithDelay)
        .op("rewardedCanvasPopup", &AdFrame::rewardedCanvasPopup)
        .op("rewardedFailedCanvasPopup", &AdFrame::rewardedFailedCanvasPopup);
}

bool AdFrame::adOnScreen() {
    const kits::ads::AdNetwork* network = kits::ads::AdNetwork::current();
    return network && network->showing();
}

void AdFrame::payReward(const RewardAction& reward) {
    auto paid = Prefs::transaction();
    reward();
    paid.commit();
}

// A missing panel counts as down, which makes Watchdog() end on its first look.
bool AdFrame::loadingPanelUp() const { return ShowLoadingAdsPanel && ShowLoadingAdsPanel->activeSelf(); }

void AdFrame::handleLoadingCanvas(bool status) {
    DoubleRewardHandler(false, "");
    setActive(ShowLoadingAdsPanel, status);
    if (status) {
        // A second call with true keeps the holds already taken; LoadingDelay() and Watchdog() can
        // both raise the panel for one request.
        if (!clockHold_) clockHold_ = engine().clock().hold(ClockHold::Ad, 0.0f);
        if (!volumeHold_) volumeHold_ = AudioListener::hold(VolumeHold::Ad, 0.0f);
        return;
    }
    clockHold_.release();
    volumeHold_.release();
    if (handleBanner > 0) startSequence(LoadingCloseDelay());
}

Sequence AdFrame::LoadingCloseDelay() {
    co_await waitReal(kBannerDelay);
    const int code = handleBanner;
    // Cleared before the emit, so listeners find no ad in progress; of two closings within 0.05 s,
    // the second reads 0 and emits nothing.
    handleBanner = 0;
    if (code > 0) bannersAfterAd.emit(code);
}

void AdFrame::handleLoadingwithDelay(bool value) { startSequence(LoadingDelay(value)); }

Sequence AdFrame::LoadingDelay(bool value) {
    co_await waitReal(kPanelDelay);
    handleLoadingCanvas(value);
}

void AdFrame::rewardedCanvasPopup(std::string rewardText) {
    setText(_rewardText, rewardText);
    DoubleRewardHandler(false, "");
    setActive(RewardCanvas, true);
    // Without this stop, a pop-up raised at 0 s would close one raised at 2 s after 1 s instead of
    // 3.
    rewardPopup_.stop();
    rewardPopup_ = startSequence(Popup(RewardCanvas));
}

void AdFrame::rewardedFailedCanvasPopup(std::string rewardFailText) {
    // No ad is coming: the pop-up takes the loading panel's place, and the
    // game stays still under it until it ends.
    setActive(ShowLoadingAdsPanel, false);
    setText(_rewardFailText, rewardFailText);
    setActive(RewardFailedCanvas, true);
    logError("rewardedFailedCanvasPopup");
    failPopup_.stop();
    failPopup_ = startSequence(Popup(RewardFailedCanvas));
}

Sequence AdFrame::Popup(Ref<Object> canvas) {
    // A pop-up raised while the ad is still on screen waits for it to go.
    co_await waitWhile([] { return adOnScreen(); });
    co_await waitReal(kPopupSeconds);
    setActive(canvas, false);
    handleLoadingCanvas(false);
}

void AdFrame::DoubleRewardHandler(bool action, std::string txt) { startSequence(DoubleRewardPanal(action, std::move(txt))); }

Sequence AdFrame::DoubleRewardPanal(bool action, std::string txt) {
    co_await wait(0.01f);
    setText(tryingToDoubleText, txt);
    setActive(tryingToDoublePanal, action);
}

Sequence AdFrame::Watchdog(float seconds, std::function<void()> giveUp) {
    co_await waitReal(kPanelDelay);
    handleLoadingCanvas(true);
    double waited = 0.0;
    while (waited < seconds) {
        co_await nextFrame();
        if (!loadingPanelUp()) co_return;
        // Frames under an ad do not count: with a limit of 10 s, 4 s of waiting, a 30 s ad and 6 s
        // more reach it.
        if (!adOnScreen()) waited += engine().clock().realFrameTime();
    }
    logError("ads: no ad came within {} s; the loading panel comes down", seconds);
    if (giveUp) giveUp();
    rewardedFailedCanvasPopup(kNoAds);
}

}  // namespace furrow::game
