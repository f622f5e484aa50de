/*
 * Simulates an ad service inside the game: it answers loads, shows full-screen ads and places
 * banners. Load answers and ad events go onto one queue through later() and are run by
 * frameStart(). A load passes from requestAd() through that queue to answerLoad(). A show passes
 * from present() through openScreen() to closeScreen(), and showing_ marks the single ad on screen
 * between the last two. Banners are held weakly, and after each late update they are gathered,
 * given a place and drawn.
 */
#include "kits/ads/AdNetwork.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "kits/ads/AdScreen.h"
#include "kits/ads/BannerPlacement.h"
#include "kits/ads/BannerState.h"
#include "kits/ads/BannerTile.h"

namespace furrow::kits::ads {

namespace {
// The close-early fault: a full-screen ad goes away this soon, before any reward.
constexpr double kEarlyCloseSeconds = 1.0;
// A load's answer comes within a quarter either side of the set latency.
constexpr double kLatencySpread = 0.25;

// With a set seed the latency, fill and creative draws repeat from run to run, provided the loads
// are sent and answered in the same order, because they all share one generator.
std::uint32_t seedOf(const AdNetworkSettings& s) {
    if (s.seed) return *s.seed;
    return std::random_device{}();
}

// What a filled ad earned, in micros of a dollar: a few tenths of a cent.
std::int64_t valueOf(AdFormat format) {
    switch (format) {
        // A million micros make a dollar, so 350 is 0.00035 dollars and the 4200 below is 0.0042
        // dollars, or 0.42 cents.
        case AdFormat::Banner: return 350;
        case AdFormat::Interstitial: return 4200;
        case AdFormat::Rewarded: return 9800;
        case AdFormat::RewardedInterstitial: return 7600;
        case AdFormat::AppOpen: return 3100;
    }
    // Reached only by a value that none of the cases names.
    return 0;
}
}  // namespace

// rng_ is seeded from the member settings_, not from the moved-from parameter, so settings_ must
// stay declared before rng_ in the class.
AdNetwork::AdNetwork(Engine& engine, AdNetworkSettings settings, Screens screens)
    : engine_(engine), settings_(std::move(settings)), screens_(std::move(screens)), rng_(seedOf(settings_)) {}

AdNetwork::~AdNetwork() = default;

AdNetwork& AdNetwork::install(Engine& engine, AdNetworkSettings settings, Screens screens) {
    // A second install changes nothing: its settings and screens are dropped and the running
    // network is returned.
    if (AdNetwork* existing = of(engine)) return *existing;
    auto network = std::make_shared<AdNetwork>(engine, std::move(settings), std::move(screens));
    AdNetwork& ref = *network;
    engine.addSystem(network);
    logInfo("ads: the stand-in ad network runs ({})", ref.settings_.describe());
    return ref;
}

AdNetwork* AdNetwork::current() {
    Engine* e = Engine::current();
    return e ? of(*e) : nullptr;
}

bool AdNetwork::reachable() const {
    return !settings_.offline && Platform::networkReachability() != NetworkReachability::NotReachable;
}

// ---- the delivery queue: everything reaches the game at the start of a frame ----

void AdNetwork::later(double seconds, std::function<void()> run) {
    // Uses real time because a full-screen ad holds the game clock at 0; on game time the events
    // of that ad would not come due until it had gone.
    answers_.add(engine_.clock().realTime() + seconds, std::move(run));
}

void AdNetwork::frameStart() { answers_.runDue(engine_.clock().realTime()); }

// ---- initialisation ----

void AdNetwork::initialize(BoundCall<InitializationStatus> done) {
    // Reachability is read when the answer falls due, not when it was asked for, so a connection
    // gained or lost in that half second counts. The house adapter reports ready either way.
    later(kInitSeconds, [this, done = std::move(done)] {
        InitializationStatus status;
        AdapterStatus house{AdapterStatus::State::Ready, "House ads of the game", 12};
        AdapterStatus network{reachable() ? AdapterStatus::State::Ready : AdapterStatus::State::NotReady,
                              reachable() ? "Connected" : "Timeout: the ad servers could not be reached", 480};
        status.adapters = {{"com.furrow.ads.HouseAdapter", house}, {"com.furrow.ads.NetworkAdapter", network}};
        // Set before the callback, so that code run by it already sees initialized() as true.
        initialized_ = true;
        done(status);
    });
}

// ---- loads ----

void AdNetwork::requestAd(AdFormat format, const std::string& unitId, const AdRequest& request, Answer answer) {
    AdNetwork* network = current();
    if (!network) {
        logError("ads: no ad network runs; the {} load for \"{}\" is dropped", formatName(format), unitId);
        return;
    }
    // Recorded before the hang check, so a load that will get no answer still shows up in sent().
    network->sent_.push_back({format, unitId, request});
    if (network->sent_.size() > kLoadsKept) network->sent_.erase(network->sent_.begin());
    // Leaves before the pending count is raised, so loadsPending() does not include hanging loads.
    if (network->settings_.hang) return;  // the answer never comes
    std::uniform_real_distribution<double> spread(1.0 - kLatencySpread, 1.0 + kLatencySpread);
    // With a set latency of 2 seconds the factor of 0.75 to 1.25 gives a wait of 1.5 to 2.5
    // seconds, so two loads can be answered in the other order than they were sent.
    const double latency = network->settings_.latency * spread(network->rng_);
    ++network->pendingLoads_;
    network->later(latency, [network, format, unitId, answer = std::move(answer)] {
        // Lowered before the answer runs, so that a callback which reads loadsPending() or sends
        // the next load does not count this one.
        --network->pendingLoads_;
        network->answerLoad(format, unitId, answer);
    });
}

void AdNetwork::answerLoad(AdFormat format, const std::string& unitId, const Answer& answer) {
    // The checks run from the request itself to the network to chance, and the first to fail
    // decides the error. The random draws come last, so a load refused earlier uses none of them.
    if (unitId.empty()) {
        answer(AdError{AdError::InvalidRequest, "Invalid request: the ad unit ID is empty."}, {});
        return;
    }
    if (!reachable()) {
        answer(AdError{AdError::NetworkError, "Network error: the ad servers could not be reached."}, {});
        return;
    }
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    // The draw is at least 0 and below 1, so a fill of 0 refuses every load and a fill of 1
    // refuses none. At 0.8 a draw of 0.85 is refused and one of 0.79 is filled.
    if (draw(rng_) >= settings_.fill) {
        answer(AdError{AdError::NoFill, "No fill: the network has no ad for this request."}, {});
        return;
    }
    std::uniform_int_distribution<int> creative(0, 9999);
    ResponseInfo info;
    info.creativeIndex = creative(rng_);
    info.responseId = fmt::format("house-{}-{}", formatName(format), answers_.added());
    info.adapter = "com.furrow.ads.HouseAdapter";
    info.creative = fmt::format("house creative {}", info.creativeIndex);
    answer(std::nullopt, std::move(info));
}

// ---- full-screen ads ----

void AdNetwork::failShow(const std::shared_ptr<FullScreenAd>& ad, AdError error) {
    // Queued even though the delay is 0, so the failure event does not fire inside the caller's
    // present(). The captured pointer keeps the ad alive until then.
    later(0.0, [ad, error] { ad->OnAdFullScreenContentFailed.emit(error); });
}

void AdNetwork::present(std::shared_ptr<FullScreenAd> ad) {
    // These three refusals come before used_ is set, so an ad turned away because another is
    // showing or the app is in the background can be presented again later.
    if (!ad->CanShowAd()) return failShow(ad, {AdError::AdAlreadyUsed, "The ad has already been shown or destroyed."});
    if (showing_) return failShow(ad, {AdError::InternalError, "Another full-screen ad is on screen."});
    if (!Platform::inForeground()) return failShow(ad, {AdError::AppNotInForeground, "The app is not in the foreground."});
    // From here on the ad is spent, even if the show then fails by setting or because its screen
    // cannot be drawn.
    ad->used_ = true;
    if (settings_.failShow) return failShow(ad, {AdError::InternalError, "The ad failed to show full screen content."});
    openScreen(ad);
}

void AdNetwork::openScreen(const std::shared_ptr<FullScreenAd>& ad) {
    const bool video = ad->format() == AdFormat::Rewarded || ad->format() == AdFormat::RewardedInterstitial;
    SceneLoader* loader = engine_.service<SceneLoader>();
    Object* root = loader ? loader->instantiate(video ? screens_.video : screens_.card) : nullptr;
    AdScreen* screen = root ? root->getComponent<AdScreen>() : nullptr;
    // Checked before showing_ and the two holds are set, so a missing prefab or one without an
    // AdScreen leaves the game running and the network free for the next show.
    if (!screen) {
        if (root) engine_.destroy(*root);
        logError("ads: the house-ad screen \"{}\" cannot be drawn", video ? screens_.video : screens_.card);
        return failShow(ad, {AdError::InternalError, "The ad's screen could not be drawn."});
    }
    engine_.keepAcrossScenes(*root);
    if (auto* canvas = root->getComponent<ui::Canvas>()) canvas->sortOrder = kScreenLayer;
    screenObject_ = Ref<Object>(root);
    showing_ = ad;
    // Clock and volume stay held until closeScreen() releases them, so each way an ad can end has
    // to pass through there.
    clockHold_ = engine_.clock().hold(ClockHold::Ad, 0.0f);
    if (AudioSystem* audio = AudioSystem::of(engine_)) volumeHold_ = audio->holdVolume(VolumeHold::Ad, 0.0f);

    AdScreen::Play play;
    play.video = video;
    play.seconds = settings_.videoSeconds;
    play.closeDelay = settings_.closeDelay;
    // The smaller of one second and half the video length: a 30 second video closes after 1
    // second, a 1 second video after 0.5. Cards use the same figure.
    if (settings_.closeEarly) play.closesItselfAfter = std::min(kEarlyCloseSeconds, 0.5 * settings_.videoSeconds);
    play.creative = ad->GetResponseInfo().creativeIndex;
    play.stalled = [this] { return !reachable(); };
    play.clicked = [this, ad] { later(0.0, [ad] { ad->OnAdClicked.emit(); }); };
    play.earned = [this] { earned(); };
    play.closed = [this] { closeScreen(); };
    screen->begin(std::move(play));

    const AdValue value{valueOf(ad->format()), "USD", AdValue::Precision::Estimated};
    // One queued call for all three events, so they arrive together and in this order.
    later(0.0, [ad, value] {
        ad->OnAdFullScreenContentOpened.emit();
        ad->OnAdImpressionRecorded.emit();
        ad->OnAdPaid.emit(value);
    });
}

void AdNetwork::earned() {
    if (!showing_) return;
    // A copy, because the game's callback may destroy the ad, which clears showing_ through
    // dismiss().
    const BoundCall<Reward> reward = showing_->reward_;
    // Counted once per ad, outside the loop, so a reward reported twice still adds one.
    ++adsRewarded_;
    const int times = settings_.rewardTwice ? 2 : 1;
    for (int i = 0; i < times; ++i) reward(Reward{});
}

std::optional<double> AdNetwork::secondsSinceFullScreenAd() const {
    if (showing_) return 0.0;
    if (!lastFullScreenAt_) return std::nullopt;
    return engine_.clock().realTime() - *lastFullScreenAt_;
}

void AdNetwork::closeScreen() {
    // Stamped at closing, so an ad that closed at 100 seconds reads as 30 seconds ago at 130,
    // however long it was on screen.
    lastFullScreenAt_ = engine_.clock().realTime();
    // Emptied first, so the network counts as free while the rest is torn down; the local pointer
    // keeps the ad alive for its closing event.
    std::shared_ptr<FullScreenAd> ad = std::exchange(showing_, nullptr);
    if (Object* o = screenObject_.get()) engine_.destroy(*o);
    screenObject_.reset();
    clockHold_.release();
    volumeHold_.release();
    if (ad && !ad->destroyed()) later(0.0, [ad] { ad->OnAdFullScreenContentClosed.emit(); });
}

void AdNetwork::dismiss(FullScreenAd& ad) {
    // Destroying an ad that is not the one on screen must not close another ad's screen.
    if (showing_.get() != &ad) return;
    // Destroyed by the game while on screen: it goes without a word.
    closeScreen();
}

AdScreen* AdNetwork::screen() const {
    Object* o = screenObject_.get();
    return o ? o->getComponent<AdScreen>() : nullptr;
}

// ---- banners ----

void AdNetwork::addBanner(std::shared_ptr<BannerView::State> banner) { banners_.push_back(banner); }

void AdNetwork::dropBanner(BannerView::State& banner) {
    // Cleared at once, so bannersOnScreen() stops listing the banner even while something still
    // holds its state.
    banner.drawn.reset();
    if (Object* tile = banner.tile.get()) engine_.destroy(*tile);
    banner.tile.reset();
}

Object& AdNetwork::bannerLayer() {
    if (Object* layer = bannerLayer_.get()) return *layer;
    // Made in the kept scene so that the banners outlast scene loads; if the layer is destroyed
    // all the same, the next call builds a new one.
    Object& layer = engine_.createObjectIn(engine_.keptScene(), "AdBanners");
    auto* canvas = layer.addComponent<ui::Canvas>();
    canvas->sortOrder = kBannerLayer;
    canvas->matchWidthOrHeight = 1.0f;  // a banner's picture scales with the screen's height, as the screens do
    bannerLayer_ = Ref<Object>(&layer);
    return layer;
}

std::vector<Rect> AdNetwork::bannersOnScreen() const {
    std::vector<Rect> out;
    for (const auto& weak : banners_)
        if (auto b = weak.lock(); b && b->drawn) out.push_back(*b->drawn);
    return out;
}

void AdNetwork::afterLateUpdate() {
    // Only weak pointers are kept, so a state that has been released drops out here instead of
    // piling up in the list.
    std::erase_if(banners_, [](const std::weak_ptr<BannerView::State>& w) { return w.expired(); });
    placeBanners();
}

const std::vector<std::optional<Rect>>& AdNetwork::placementsFor(const std::vector<std::shared_ptr<BannerView::State>>& wanted) {
    if (ui::UiSystem* ui = ui::UiSystem::of(engine_)) ui->touchTargetsBelow(kBannerLayer, controls_);
    else controls_.clear();
    asked_.clear();
    // The load serial is part of the key, so a new load is placed again even at the same position.
    // The state pointer is only compared, not followed.
    for (const auto& b : wanted) asked_.emplace_back(b.get(), b->position, b->loadSerial);
    const glm::vec4 s = Platform::safeArea();
    // With the safe area, controls and asks unchanged, last frame's places are reused. They match
    // the banners by index, which holds because asked_ compares in order.
    if (s == placed_.safeArea && controls_ == placed_.controls && asked_ == placed_.asked) return placed_.at;
    BannerPlacement placement(Rect{s.x, s.y, s.z, s.w}, BannerPlacement::pixelsPerDp(Platform::screenSize()), controls_);
    placed_.safeArea = s;
    placed_.controls = controls_;
    placed_.asked = asked_;
    placed_.at.clear();
    for (const auto& b : wanted) placed_.at.push_back(placement.place(b->size, b->position));
    return placed_.at;
}

void AdNetwork::placeBanners() {
    std::vector<std::shared_ptr<BannerView::State>>& wanted = wanted_;
    // Keeps the capacity for reuse and lets go of the states held since the last pass.
    wanted.clear();
    for (const auto& weak : banners_) {
        auto b = weak.lock();
        if (!b) continue;
        if (b->loaded && b->shown && !b->destroyed && b->view) {
            wanted.push_back(b);
        } else {
            // The tile is hidden, not destroyed, so a banner shown again needs no new instance.
            b->drawn.reset();
            if (Object* tile = b->tile.get()) tile->setActive(false);
        }
    }
    // Saves collecting the touch controls when no banner wants a place.
    if (wanted.empty()) return;
    const std::vector<std::optional<Rect>>& places = placementsFor(wanted);
    for (size_t i = 0; i < wanted.size(); ++i) {
        BannerView::State& b = *wanted[i];
        b.drawn = places[i];
        if (places[i]) drawBanner(wanted[i], *places[i]);
        else if (Object* tile = b.tile.get()) tile->setActive(false);
    }
}

// The banner's picture at `at`, made on first use; its impression counted once per load.
void AdNetwork::drawBanner(const std::shared_ptr<BannerView::State>& b, const Rect& at) {
    Object* tile = b->tile.get();
    if (!tile) {
        SceneLoader* loader = engine_.service<SceneLoader>();
        tile = loader ? loader->instantiate(screens_.banner, &bannerLayer()) : nullptr;
        if (!tile) return;
        b->tile = Ref<Object>(tile);
    }
    BannerPlacement::apply(*tile, at, bannerLayer().getComponent<ui::Canvas>()->scaleFor(Platform::screenSize()));
    tile->setActive(true);
    std::weak_ptr<BannerView::State> weak = b;
    // This runs every frame the banner has a place, so the picture is set only when the load has
    // changed.
    if (b->tileShows != b->loadSerial) {
        b->tileShows = b->loadSerial;
        if (auto* picture = tile->getComponent<BannerTile>())
            picture->present(b->response.creativeIndex, [this, weak] {
                // The view is looked up again on delivery, since the banner may be gone by then.
                // Holding it weakly keeps the tile from prolonging the state's life.
                later(0.0, [weak] {
                    if (auto s = weak.lock(); s && s->view) s->view->OnAdClicked.emit();
                });
            });
    }
    if (b->impressed) return;
    // Set before the events are queued; otherwise the next frame would queue them a second time.
    b->impressed = true;
    later(0.0, [weak] {
        auto s = weak.lock();
        if (!s || !s->view) return;
        s->view->OnAdImpressionRecorded.emit();
        s->view->OnAdPaid.emit(AdValue{valueOf(AdFormat::Banner), "USD", AdValue::Precision::Estimated});
    });
}

}  // namespace furrow::kits::ads
