/*
 * Runs three interstitial slots through one shared set of steps: a request marks its slot as
 * awaiting, an ad is loaded or an already loaded one reused, and after a short delay show() puts
 * it on screen. The awaiting flag ties the steps together: the watchdog and show() clear it, and a
 * delayed show that finds it cleared does nothing. StartUp() has to copy the ad-unit identifiers
 * from AdSettings before a load can ask for the right ad. The ad's events come back to handlers
 * shared by all three slots, which log, report analytics, note the time for the pacing rule and
 * clear the loaded flags.
 */
#include "game/ads/InterstitalScript.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdFrame.h"
#include "game/ads/AdSettings.h"
#include "game/analytics/AnalyticsService.h"
#include "game/state/PrefKeys.h"

namespace furrow::game {

namespace ads = kits::ads;

void InterstitalScript::reflect(Reflector<InterstitalScript>& r) {
    using I = InterstitalScript;
    r.field("_adUnitId_1", &I::_adUnitId_1)
        .field("_adUnitId_2", &I::_adUnitId_2)
        .field("_adUnitId_3", &I::_adUnitId_3)
        .field("Is_Inter_1_Loaded", &I::Is_Inter_1_Loaded)
        .field("Is_Inter_2_Loaded", &I::Is_Inter_2_Loaded)
        .field("Is_Inter_3_Loaded", &I::Is_Inter_3_Loaded);
    // The ops bind the numbered wrappers because they take no argument; load(), show() and
    // destroy() need a slot number.
    r.op("LoadInterstitial_1_AD", &InterstitalScript::LoadInterstitial_1_AD)
        .op("LoadInterstitial_2_AD", &InterstitalScript::LoadInterstitial_2_AD)
        .op("LoadInterstitial_3_AD", &InterstitalScript::LoadInterstitial_3_AD)
        .op("ShowInter_1_Ads", &InterstitalScript::ShowInter_1_Ads)
        .op("ShowInter_2_Ads", &InterstitalScript::ShowInter_2_Ads)
        .op("ShowInter_3_Ads", &InterstitalScript::ShowInter_3_Ads)
        .op("DestroyInterstitial_1", &InterstitalScript::DestroyInterstitial_1)
        .op("DestroyInterstitial_2", &InterstitalScript::DestroyInterstitial_2)
        .op("DestroyInterstitial_3", &InterstitalScript::DestroyInterstitial_3)
        .op("NoAds", &InterstitalScript::NoAds);
}

// Builds a bundle of references, so assigning through the result changes the component's own
// fields. The slot must be 1 to 3: slot 3 uses index 2 of the arrays, and another number would
// fall through to the third slot's fields while indexing outside the arrays.
InterstitalScript::Slot InterstitalScript::at(int slot) {
    const size_t i = static_cast<size_t>(slot - 1);
    if (slot == 1) return {_adUnitId_1, interstitialAd_1, Is_Inter_1_Loaded, awaiting_[i], watchdogs_[i]};
    if (slot == 2) return {_adUnitId_2, interstitialAd_2, Is_Inter_2_Loaded, awaiting_[i], watchdogs_[i]};
    return {_adUnitId_3, interstitialAd_3, Is_Inter_3_Loaded, awaiting_[i], watchdogs_[i]};
}

bool InterstitalScript::isLoaded(int slot) const {
    return slot == 1 ? Is_Inter_1_Loaded : slot == 2 ? Is_Inter_2_Loaded : Is_Inter_3_Loaded;
}

AdFrame* InterstitalScript::frame() const { return getComponent<AdFrame>(); }
AdSettings* InterstitalScript::settings() const { return getComponent<AdSettings>(); }

void InterstitalScript::onStart() { startSequence(StartUp()); }

Sequence InterstitalScript::StartUp() {
    // The first wait also covers a missing AdSettings, which is why the second may dereference
    // settings() unchecked. While show_Interstital stays off, the identifiers are not copied.
    co_await waitUntil([this] { return settings() && settings()->show_Interstital; });
    co_await waitUntil([this] { return settings()->IsAdsIntitialized; });
    const AdSettings& s = *settings();
    _adUnitId_1 = s.Admob_Interstital_1;
    _adUnitId_2 = s.Admob_Interstital_2;
    _adUnitId_3 = s.Admob_Interstital_3;
}

// Only reports the pacing verdict. load() and show() do not consult it, so a caller that wants the
// rule applied has to ask before it requests an ad.
std::optional<std::string> InterstitalScript::heldBack() const { return pacing_.heldBack(engine().clock().realTime()); }

void InterstitalScript::load(int slot) {
    // Set before either branch, because both end in show(), which ignores a slot that is not
    // awaiting.
    at(slot).awaiting = true;
    if (at(slot).loaded) startSequence(ShowWithDelay(slot, 2.0f));
    else loadAd(slot);
}

void InterstitalScript::loadAd(int slot) {
    // Lets go of the ad the slot may still hold, so that the new one does not replace it without a
    // Destroy() call.
    destroy(slot);
    logInfo("{}", slot == 1 ? "load interstitial ads" : fmt::format("load interstitial {} ads", slot));
    // The countdown starts before the request goes out, so it covers the whole wait for the
    // network's answer.
    watch(slot);
    ads::InterstitialAd::Load(at(slot).unitId, AdSettings::request(),
                              {*this, [this, slot](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError> error) {
                                   loaded(slot, std::move(ad), std::move(error));
                               }});
}

void InterstitalScript::watch(int slot) {
    AdFrame* f = frame();
    if (!f) return;
    // Stopping the previous countdown keeps one per slot; otherwise an older one could cancel a
    // newer request early. Without an AdFrame there is no watchdog at all.
    at(slot).watchdog.stop();
    at(slot).watchdog = startSequence(f->Watchdog(kWatchdogSeconds, [this, slot] {
        at(slot).awaiting = false;
        destroy(slot);
    }));
}

void InterstitalScript::loaded(int slot, std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError> error) {
    if (error || !ad) {
        // A failure nobody waits for is only logged. With a request pending, the countdown
        // restarts: a load failing after 4 s leaves the player waiting until about 14 s after the
        // request.
        if (at(slot).awaiting) watch(slot);  // the player waits 10 s more, then hears there is none
        logError("interstitial ad failed to load an ad with error : {}", error ? error->GetMessage() : "");
        return;
    }
    logInfo("Interstitial ad loaded with response : {}", ad->GetResponseInfo().ToString());
    // Logging and connecting both use the ad through this pointer, so they must come before the
    // move below empties it.
    listenTo(*ad);
    at(slot).ad = std::move(ad);
    at(slot).loaded = true;
    // If the watchdog has already cleared the flag, the ad stays in the slot with its loaded flag
    // set, and the next load() takes the two-second path instead of asking the network.
    if (at(slot).awaiting) startSequence(ShowWithDelay(slot, 0.5f));
}

// The handlers are connected without a slot number, so none of them can tell which slot's ad
// raised the event.
void InterstitalScript::listenTo(ads::InterstitialAd& ad) {
    ad.OnAdPaid.connect(*this, &InterstitalScript::onPaid);
    ad.OnAdImpressionRecorded.connect(*this, &InterstitalScript::onImpression);
    ad.OnAdClicked.connect(*this, &InterstitalScript::onClicked);
    ad.OnAdFullScreenContentOpened.connect(*this, &InterstitalScript::onOpened);
    ad.OnAdFullScreenContentClosed.connect(*this, &InterstitalScript::onClosed);
    ad.OnAdFullScreenContentFailed.connect(*this, &InterstitalScript::onFailed);
}

Sequence InterstitalScript::ShowWithDelay(int slot, float seconds) {
    co_await waitReal(seconds);
    show(slot);
}

void InterstitalScript::show(int slot) {
    // The bundle holds references, so clearing s.awaiting below updates the component. Two delayed
    // shows for one slot therefore lead to one attempt: the first clears the flag and the second
    // returns here.
    Slot s = at(slot);
    if (!s.awaiting) return;  // the watchdog already told the player there is none
    AdFrame* f = frame();
    if (Platform::networkReachability() == NetworkReachability::NotReachable) {
        // The ad stays for the next request; the player is not left behind the panel.
        s.awaiting = false;
        if (f) f->handleLoadingwithDelay(false);
        return;
    }
    s.awaiting = false;
    // The slot can be empty by now, or its ad may no longer be showable, so both are checked at
    // the last moment before Show().
    if (s.ad && s.ad->CanShowAd()) {
        if (f) f->handleLoadingwithDelay(false);
        s.ad->Show();
    } else {
        NoAds();
    }
}

void InterstitalScript::destroy(int slot) {
    // The exchange empties the slot before Destroy() runs, so the slot does not refer to an ad
    // being torn down, and a second call finds nothing to do.
    if (std::shared_ptr<ads::InterstitialAd> ad = std::exchange(at(slot).ad, nullptr)) ad->Destroy();
}

void InterstitalScript::NoAds() {
    if (AdFrame* f = frame()) f->rewardedFailedCanvasPopup(AdFrame::kNoAds);
}

// Clears all three flags because the closing and failing events do not say which slot they belong
// to. A slot with a cleared flag loads afresh on its next request, replacing any ad it still
// holds.
void InterstitalScript::clearLoaded() { Is_Inter_1_Loaded = Is_Inter_2_Loaded = Is_Inter_3_Loaded = false; }

namespace {
// "Mode_2_Level_5_Interstitial_ADImpression": the stored mode and the 1-based level.
std::string levelEvent(std::string_view what) {
    // The stored level counts from 0, so a stored 4 is reported as level 5; the mode is written as
    // stored.
    return fmt::format("Mode_{}_Level_{}_Interstitial_{}", keys::CurrentMode.get(), keys::SelectedLevel.get() + 1, what);
}
}  // namespace

void InterstitalScript::onPaid(ads::AdValue value) {
    logInfo("Interstitial ad paid {} {}.", value.Value, value.CurrencyCode);
}

void InterstitalScript::onImpression() {
    logInfo("Interstitial ad recorded an impression.");
    logAnalyticsEvent(levelEvent("ADImpression"));
}

void InterstitalScript::onClicked() {
    logInfo("Interstitial ad was clicked.");
    logAnalyticsEvent(levelEvent("AD_Clicked"));
}

void InterstitalScript::onOpened() {
    logInfo("Interstitial ad full screen content opened.");
    // Spacing is counted from the moment an ad opens, whichever slot it came from. A failed load
    // does not reach this point and so does not use up the player's interval.
    pacing_.shown(engine().clock().realTime());
}

void InterstitalScript::onClosed() {
    logInfo("Interstitial ad full screen content closed.");
    if (AdFrame* f = frame()) f->handleLoadingwithDelay(false);
    clearLoaded();
}

void InterstitalScript::onFailed(ads::AdError error) {
    // With the flags down, the next request loads a new ad instead of retrying the one that
    // failed.
    clearLoaded();
    logError("Interstitial ad failed to open full screen content with error : {}", error.GetMessage());
    NoAds();
}

}  // namespace furrow::game
