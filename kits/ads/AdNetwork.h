#pragma once
// The stand-in ad network: what the mobile ad SDK and its servers would do on
// a phone, done here on the main thread and without any network traffic. It
// answers loads after a latency with a fill rate, fails the way real
// networks fail (no fill, no network, a show that fails, a video closed
// early, a reward reported twice, a load that never answers), and draws what
// it serves as house ads of the game's own making: the game hands it the
// prefabs of its full-screen card, its rewarded video and its banner.
//
//   AdNetwork::install(engine, settings);   // the app, once
//
// Every answer, event and reward reaches the game on the main thread at the
// start of a frame, through the owner-scoped callbacks and signals of the ad
// classes (InterstitialAd, RewardedAd, ..., BannerView). While a full-screen
// ad is on screen the game stands still and falls silent, as a phone app
// does behind an ad: the network holds the game clock at 0 and the master
// volume at 0 until the ad has gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/BoundCall.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/Engine.h"
#include "engine/core/Hold.h"
#include "engine/core/Ref.h"
#include "kits/ads/AdNetworkSettings.h"
#include "kits/ads/AdTypes.h"
#include "kits/ads/BannerView.h"
#include "kits/ads/FullScreenAd.h"

namespace furrow {
class Scenario;
}

namespace furrow::kits::ads {

class AdScreen;

// The game's pictures of what the network serves (prefab names).
struct AdScreens {
    std::string card = "ads/house_ad";        // interstitial and app-open (an AdScreen)
    std::string video = "ads/rewarded_video"; // rewarded formats (an AdScreen)
    std::string banner = "ads/banner";        // one banner (a BannerTile)
};

class AdNetwork final : public EngineSystem {
public:
    using Screens = AdScreens;
    // Sort orders of the network's layers: banners over every screen of the
    // game, full-screen ads over the banners.
    static constexpr int kBannerLayer = 1000;
    static constexpr int kScreenLayer = 1100;
    // Seconds from Initialize to its answer.
    static constexpr double kInitSeconds = 0.5;

    AdNetwork(Engine& engine, AdNetworkSettings settings, Screens screens);
    ~AdNetwork() override;

    static AdNetwork& install(Engine& engine, AdNetworkSettings settings, Screens screens = AdScreens());
    static AdNetwork* of(const Engine& engine) { return engine.system<AdNetwork>(); }
    // The network of the running engine, or null where none is installed.
    static AdNetwork* current();

    Engine& engine() const { return engine_; }
    AdNetworkSettings& settings() { return settings_; }
    // The servers can be reached: the device has a network and the network is not set offline.
    bool reachable() const;

    // ---- what the SDK's classes ask of it ----
    void initialize(BoundCall<InitializationStatus> done);
    bool initialized() const { return initialized_; }
    using Answer = std::function<void(std::optional<AdError>, ResponseInfo)>;
    // Sends a load; `answer` runs later on the main thread (or never, for a
    // hanging network). Without a network the load is dropped with an error line.
    static void requestAd(AdFormat format, const std::string& unitId, const AdRequest& request, Answer answer);
    void present(std::shared_ptr<FullScreenAd> ad);
    void dismiss(FullScreenAd& ad);
    void addBanner(std::shared_ptr<BannerView::State> banner);
    void dropBanner(BannerView::State& banner);

    // ---- what tests, scripts and the player see ----
    struct Sent {
        AdFormat format;
        std::string unitId;
        AdRequest request;
    };
    // Every load sent, oldest first (the last kLoadsKept).
    const std::vector<Sent>& sent() const { return sent_; }
    static constexpr size_t kLoadsKept = 200;
    // Loads still waiting for their answer.
    int loadsPending() const { return pendingLoads_; }
    // The full-screen ad on screen, or null.
    FullScreenAd* showing() const { return showing_.get(); }
    AdScreen* screen() const;
    // Real seconds since a full-screen ad was last on screen; nothing when none has been.
    std::optional<double> secondsSinceFullScreenAd() const;
    // Full-screen ads that reported their reward (once or more), since the start.
    int adsRewarded() const { return adsRewarded_; }
    // Banners drawn on screen now (pixels).
    std::vector<Rect> bannersOnScreen() const;

    void frameStart() override;
    void afterLateUpdate() override;

private:
    void later(double seconds, std::function<void()> run);
    void answerLoad(AdFormat format, const std::string& unitId, const Answer& answer);
    void failShow(const std::shared_ptr<FullScreenAd>& ad, AdError error);
    void openScreen(const std::shared_ptr<FullScreenAd>& ad);
    void closeScreen();
    void earned();
    Object& bannerLayer();
    void placeBanners();
    void drawBanner(const std::shared_ptr<BannerView::State>& banner, const Rect& at);
    const std::vector<std::optional<Rect>>& placementsFor(const std::vector<std::shared_ptr<BannerView::State>>& wanted);

    Engine& engine_;
    AdNetworkSettings settings_;
    Screens screens_;
    std::mt19937 rng_;
    DelayedCalls answers_;  // on the real clock, run at the start of a frame
    int pendingLoads_ = 0;
    int adsRewarded_ = 0;
    bool initialized_ = false;
    std::vector<Sent> sent_;
    std::shared_ptr<FullScreenAd> showing_;
    Ref<Object> screenObject_;
    std::optional<double> lastFullScreenAt_;
    Hold clockHold_;
    Hold volumeHold_;
    std::vector<std::weak_ptr<BannerView::State>> banners_;
    // The last placement: redone only when the controls or the banners asked for change.
    struct Placed {
        glm::vec4 safeArea{0.0f};
        std::vector<Rect> controls;
        std::vector<std::tuple<const BannerView::State*, AdPosition, std::uint64_t>> asked;
        std::vector<std::optional<Rect>> at;
    };
    Placed placed_;
    // Reused from frame to frame: the banners asked for, the controls and the asks of this frame.
    std::vector<std::shared_ptr<BannerView::State>> wanted_;
    std::vector<Rect> controls_;
    std::vector<std::tuple<const BannerView::State*, AdPosition, std::uint64_t>> asked_;
    Ref<Object> bannerLayer_;
};

// The scenario driver's `ads ...` commands (docs/scripting.md).
void addAdNetworkCommands(Scenario& scenario);

}  // namespace furrow::kits::ads
