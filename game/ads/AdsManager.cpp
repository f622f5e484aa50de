/*
 * Takes the game's ad requests, decides whether each may go ahead, and passes it to the component
 * of that format. Interstitials and both rewarded kinds go through gate(), which checks the
 * network and the SDK, parks the banner code in the frame and asks for the loading panel. When the
 * frame later emits that code, applyBannerCode() shows or hides the banners. The level-complete
 * count-down is a sequence that ends in a rewarded interstitial; its counter rewInterTimer belongs
 * to the manager, so each way out of the count-down has to reset it.
 */
#include "game/ads/AdsManager.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdFrame.h"
#include "game/ads/AdSettings.h"
#include "game/ads/AnchoredBanner.h"
#include "game/ads/AppOpen.h"
#include "game/ads/BannerScript.h"
#include "game/ads/InterstitalScript.h"
#include "game/ads/RectBannerScript.h"
#include "game/ads/RewardedAdsScript.h"
#include "game/ads/RewardedInterstitialAdsScript.h"
#include "game/state/PrefKeys.h"
#include "kits/ads/AdNetwork.h"
#include "kits/ads/MobileAds.h"

namespace furrow::game {

namespace ads = kits::ads;

void AdsManager::reflect(Reflector<AdsManager>& r) {
    r.field("_bannerScript", &AdsManager::_bannerScript)
        .field("_rectbannerScript", &AdsManager::_rectbannerScript)
        .field("_adaptivebannerScript", &AdsManager::_adaptivebannerScript)
        .field("_interstitalScript", &AdsManager::_interstitalScript)
        .field("_RewardedScript", &AdsManager::_RewardedScript)
        .field("_RewardedInterstitialScript", &AdsManager::_RewardedInterstitialScript)
        .field("_AppOpenScript", &AdsManager::_AppOpenScript)
        .field("AdaptiveBannerBlackBar", &AdsManager::AdaptiveBannerBlackBar)
        .field("debugWindow", &AdsManager::debugWindow)
        .field("timescale", &AdsManager::timescale)
        .field("rewInterTimer", &AdsManager::rewInterTimer);
    // The three interstitial ops take the banner code as an Int; a value that does not read as one
    // becomes 0, which leaves the banners alone.
    r.op("Initizalization", &AdsManager::Initizalization)
        .op("ShowInterstital_1_Ads", ValueKind::Int, [](AdsManager& m, const Value& v) { m.interstitial(1, v.asInt().value_or(0)); })
        .op("ShowInterstital_2_Ads", ValueKind::Int, [](AdsManager& m, const Value& v) { m.interstitial(2, v.asInt().value_or(0)); })
        .op("ShowInterstital_3_Ads", ValueKind::Int, [](AdsManager& m, const Value& v) { m.interstitial(3, v.asInt().value_or(0)); })
        .op("LoadRewardedIntersttitial", &AdsManager::LoadRewardedIntersttitial)
        .op("CancelLevelCompleteAd", &AdsManager::CancelLevelCompleteAd)
        .op("ShowAppOpen", &AdsManager::ShowAppOpen)
        .op("LoadAppOpen", &AdsManager::LoadAppOpen)
        .op("ShowSimpleBannerAds", &AdsManager::ShowSimpleBannerAds)
        .op("HideSimpleBannerAds", &AdsManager::HideSimpleBannerAds)
        .op("ShowRectBannerAds", &AdsManager::ShowRectBannerAds)
        .op("HideRectBanner", &AdsManager::HideRectBanner)
        .op("ShowAdaptiveBanner", &AdsManager::ShowAdaptiveBanner)
        .op("HideAdaptiveBanner", &AdsManager::HideAdaptiveBanner)
        .op("HideAllBanners", &AdsManager::HideAllBanners)
        .op("RemoveAllLoadedAds", &AdsManager::RemoveAllLoadedAds);
}

// Null without a live service, and also when the live service is some other implementation of
// AdService.
AdsManager* AdsManager::Instance() { return dynamic_cast<AdsManager*>(AdService::live()); }

AdFrame* AdsManager::frame() const { return getComponent<AdFrame>(); }
AdSettings* AdsManager::settings() const { return getComponent<AdSettings>(); }

// ---- creation and initialisation ----

void AdsManager::onCreate() {
    if (!ads::MobileAds::available()) {
        // A device without an ad network has no ad manager: every offer hides itself.
        logInfo("ads: no ad network on this device; the game runs without ads");
        engine().destroy(object());
        return;
    }
    // A refused provide() means this manager does not become the service, so its object goes
    // before it is kept across scenes or connected to the frame.
    if (!engine().provide<AdService>(*this)) {
        engine().destroy(object());
        return;
    }
    engine().keepAcrossScenes(object());
    if (AdFrame* f = frame()) f->bannersAfterAd.connect(*this, &AdsManager::applyBannerCode);
    // Done at creation because initialisation starts only after onStart() and its delay, so the
    // sample identifiers are in place by then.
    if (AdSettings* s = settings(); s && s->Test_ads) {
        s->useSampleUnits();
        setActive(debugWindow, true);
    }
}

void AdsManager::onStart() { startSequence(Initialization_Delay()); }

Sequence AdsManager::Initialization_Delay() {
    co_await waitReal(kInitialisationDelay);
    Initizalization();
}

// Can run more than once: gate() calls it again for each request that arrives before the SDK has
// reported back.
void AdsManager::Initizalization() { ads::MobileAds::Initialize({*this, &AdsManager::onInitialized}); }

void AdsManager::onInitialized(ads::InitializationStatus status) {
    // The adapter states are only logged; one that is not ready does not keep the flag below from
    // being set.
    for (const auto& [name, adapter] : status.getAdapterStatusMap()) {
        if (adapter.InitializationState == ads::AdapterStatus::State::NotReady) logInfo("Adapter: {} not ready.", name);
        else logInfo("Adapter: {} is initialized.", name);
    }
    logInfo("Mobile Ads Initilized");
    if (AdSettings* s = settings()) s->IsAdsIntitialized = true;
}

bool AdsManager::IsAdsIntitialized() const {
    const AdSettings* s = settings();
    return s && s->IsAdsIntitialized;
}

void AdsManager::onUpdate() {
    if (timescale && timescale->object().activeInHierarchy())
        timescale->text = fmt::format("{}", engine().clock().speed());
}

// ---- the request gate ----

bool AdsManager::gate(int bannerAvailable) {
    AdFrame* f = frame();
    if (!f) return false;
    // Stamped before the checks, so a request refused for lack of network or initialisation also
    // holds back the count-down for a while.
    lastRequest_ = engine().clock().realTime();
    if (Platform::networkReachability() == NetworkReachability::NotReachable) {
        f->rewardedFailedCanvasPopup(AdFrame::kNoInternet);
        return false;
    }
    // The request is dropped, not queued: the caller gets false, no panel comes up, and the player
    // has to ask again.
    if (!IsAdsIntitialized()) {
        Initizalization();
        return false;
    }
    // The code goes in before the banners are hidden, and from then on the Show...Banner calls are
    // ignored until the frame clears it. A code of 0 (None) leaves the banners and any earlier
    // code as they are.
    if (bannerAvailable > 0) {
        f->handleBanner = bannerAvailable;
        HideAllBanners();
    }
    f->handleLoadingwithDelay(true);
    return true;
}

void AdsManager::interstitial(int slot, int bannerAvailable) {
    InterstitalScript* script = _interstitalScript.get();
    if (!script) return;
    // Asked before anything else, so an interstitial that is held back neither stops a count-down
    // nor hides banners nor counts as a request.
    if (auto why = script->heldBack()) {
        logInfo("ads: interstitial {} held back: {}", slot, *why);
        return;
    }
    // Comes before the gate, so the count-down stops even when the gate then refuses the request.
    CancelLevelCompleteAd();
    if (!gate(bannerAvailable)) return;
    if (slot == 1) script->LoadInterstitial_1_AD();
    else if (slot == 2) script->LoadInterstitial_2_AD();
    else script->LoadInterstitial_3_AD();
}

void AdsManager::ShowRewardedAds(RewardAction reward, std::string rewardText, BannersHandling banners) {
    CancelLevelCompleteAd();
    if (!gate(static_cast<int>(banners))) return;
    if (RewardedAdsScript* r = _RewardedScript.get()) r->LoadAds(std::move(reward), std::move(rewardText));
}

void AdsManager::ShowRewaredInterstitaldAds(RewardAction reward, std::string rewardText, BannersHandling banners) {
    // Unlike the other requests this one does not cancel the count-down: LevelCompleteAd() calls
    // it from inside its own sequence, which the cancel would stop in mid-run.
    if (!gate(static_cast<int>(banners))) return;
    if (RewardedInterstitialAdsScript* r = _RewardedInterstitialScript.get()) r->showAds(std::move(reward), std::move(rewardText));
}

void AdsManager::LoadRewardedIntersttitial() {
    if (RewardedInterstitialAdsScript* r = _RewardedInterstitialScript.get()) r->LoadRewardedAd();
}

// ---- the level-complete count-down ----

void AdsManager::LevelCompleteAdController(RewardAction reward, std::string rewardText, BannersHandling banners) {
    if (game::keys::LevelsPlayed.get() <= 0) return;
    const ads::AdNetwork* network = ads::AdNetwork::current();
    const std::optional<double> onScreen = network ? network->secondsSinceFullScreenAd() : std::nullopt;
    const std::optional<double> asked = lastRequest_ ? std::optional(engine().clock().realTime() - *lastRequest_) : std::nullopt;
    // An empty time (no network, no ad so far, no request so far) holds nothing back; either time
    // being shorter than kCountdownQuiet is enough to refuse.
    for (const auto& [since, what] : {std::pair{onScreen, "was on screen"}, std::pair{asked, "was asked for"}})
        if (since && *since < kCountdownQuiet) {
            logInfo("ads: the level-complete count-down held back: an ad {} {:.0f} s ago", what, *since);
            return;
        }
    countdowns_.push_back(startSequence(LevelCompleteAd(std::move(reward), std::move(rewardText), static_cast<int>(banners))));
}

void AdsManager::CancelLevelCompleteAd() {
    bool stopped = false;
    for (const SequenceHandle& h : countdowns_) {
        // running() has to be read before stop(). Handles of count-downs that ended by themselves
        // stay in the list until this clears it, and they must not count as stopped.
        stopped = stopped || h.running();
        h.stop();
    }
    countdowns_.clear();
    // With nothing stopped, the counter and the panel are left alone; this runs before every
    // interstitial and rewarded ad, mostly with no count-down under way.
    if (!stopped) return;
    rewInterTimer = kCountdownStart;
    DoubleRewardHandler(false, "");
}

void AdsManager::DoubleRewardHandler(bool action, std::string txt) {
    if (AdFrame* f = frame()) f->DoubleRewardHandler(action, std::move(txt));
}

Sequence AdsManager::LevelCompleteAd(RewardAction reward, std::string rewardText, int bannerAvailable) {
    logInfo("----------------");
    DoubleRewardHandler(true, AdFrame::kTryingToDouble);
    while (true) {
        // Catches a counter that starts at 0 or below, for example from scene data: it is reset
        // and the sequence ends without an ad.
        if (rewInterTimer <= 0) {
            rewInterTimer = kCountdownStart;
            co_return;
        }
        // Shows the panel at once and again on each round, whereas DoubleRewardHandler() takes
        // effect only after its own short wait.
        if (AdFrame* f = frame()) setActive(f->tryingToDoublePanal, true);
        --rewInterTimer;
        // One second of game time; the screen that asked may go meanwhile.
        const double until = engine().clock().time() + 1.0;
        // Measured on the game clock, so the count stands still while the clock is held at 0. A
        // reward whose component has gone ends the wait early.
        co_await waitUntil([&] { return !reward.valid() || engine().clock().time() >= until; });
        if (!reward.valid()) {
            rewInterTimer = kCountdownStart;
            DoubleRewardHandler(false, "");
            co_return;
        }
        logInfo("{}", rewInterTimer);
        // Starting from 6, the counter reads 3 after three seconds, when the text changes, and 0
        // after six, when the ad is requested.
        if (rewInterTimer == 3) DoubleRewardHandler(true, AdFrame::kInProgress);
        if (rewInterTimer == 0) {
            // The reward is moved out here, so nothing after this line may use it.
            ShowRewaredInterstitaldAds(std::move(reward), std::move(rewardText), static_cast<BannersHandling>(bannerAvailable));
            rewInterTimer = kCountdownStart;
            co_return;
        }
    }
}

// ---- banners ----

void AdsManager::applyBannerCode(int code) {
    BannerScript* simple = _bannerScript.get();
    RectBannerScript* rect = _rectbannerScript.get();
    // Code 3 shows both banners, 5 hides only the rectangular one, and 0 or an unknown code does
    // nothing. The adaptive banner has no code of its own.
    const bool showSimple = code == 1 || code == 3, showRect = code == 2 || code == 3;
    const bool hideSimple = code == 4 || code == 6, hideRect = code == 5 || code == 6;
    if (simple && showSimple) simple->ShowSimpleBanner();
    if (simple && hideSimple) simple->HideSimpleBanner();
    if (rect && showRect) rect->ShowRectBanner();
    if (rect && hideRect) rect->HideRectBanner();
}

namespace {
// True from the moment gate() stores a code until the frame clears it, shortly after the panel
// comes down. An ad requested with None does not count.
bool adInProgress(const AdFrame* f) { return f && f->handleBanner > 0; }
}  // namespace

void AdsManager::ShowSimpleBannerAds() {
    // The call is dropped, not remembered; the stored code alone decides what shows after the ad.
    if (adInProgress(frame())) return;
    if (BannerScript* b = _bannerScript.get()) b->ShowSimpleBanner();
}

void AdsManager::HideSimpleBannerAds() {
    // Hiding has no such check, because gate() hides the banners when the code is already stored
    // and a check would turn that into nothing.
    if (BannerScript* b = _bannerScript.get()) b->HideSimpleBanner();
}

void AdsManager::ShowRectBannerAds() {
    if (adInProgress(frame())) return;
    if (RectBannerScript* r = _rectbannerScript.get()) r->ShowRectBanner();
}

void AdsManager::HideRectBanner() {
    if (RectBannerScript* r = _rectbannerScript.get()) r->HideRectBanner();
}

void AdsManager::ShowAdaptiveBanner() {
    if (adInProgress(frame())) return;
    // The black bar is switched together with the adaptive banner, here and in
    // HideAdaptiveBanner(); changing only one of the two would leave them out of step.
    setActive(AdaptiveBannerBlackBar, true);
    if (AnchoredBanner* a = _adaptivebannerScript.get()) a->ShowAnchoredBanner();
}

void AdsManager::HideAdaptiveBanner() {
    if (AnchoredBanner* a = _adaptivebannerScript.get()) a->HideAnchoredBanner();
    setActive(AdaptiveBannerBlackBar, false);
}

void AdsManager::HideAllBanners() {
    HideSimpleBannerAds();
    HideRectBanner();
    HideAdaptiveBanner();
}

void AdsManager::RemoveAllLoadedAds() {
    setActive(AdaptiveBannerBlackBar, false);
    if (InterstitalScript* i = _interstitalScript.get()) i->DestroyInterstitial_1();
    if (AnchoredBanner* a = _adaptivebannerScript.get()) a->DestroyAnchoredAd();
    if (RectBannerScript* r = _rectbannerScript.get()) r->DestroyRectBannerAd();
    if (BannerScript* b = _bannerScript.get()) b->DestroyBannerAd();
}

// ---- app-open ----

void AdsManager::ShowAppOpen() {
    // Goes straight to its component, past gate(): no loading panel is requested, no banner code
    // is stored and lastRequest_ is not stamped.
    if (AppOpen* a = _AppOpenScript.get()) a->ShowAppOpenAd();
}

void AdsManager::LoadAppOpen() {
    if (AppOpen* a = _AppOpenScript.get()) a->LoadAppOpenAd();
}

}  // namespace furrow::game
