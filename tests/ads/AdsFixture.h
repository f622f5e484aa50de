#pragma once
// The real game with its ad manager on the stand-in ad network, headless on
// simulated clocks: the network answers after a short latency and fills
// every load unless a test says otherwise; the device has a network.
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "game/ads/AdFrame.h"
#include "game/ads/AdSettings.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BannerScript.h"
#include "game/ads/InterstitalScript.h"
#include "game/ads/RectBannerScript.h"
#include "game/ads/RewardedAdsScript.h"
#include "game/ads/RewardedInterstitialAdsScript.h"
#include "kits/ads/AdNetwork.h"
#include "kits/ads/AdScreen.h"
#include "tests/frontend/FrontEndFixture.h"

namespace furrow::test {

// A screen that asks for rewards and counts what it is paid.
class Payee : public Component {
public:
    int paid = 0;
    void Pay() { ++paid; }
    // A reward that writes two saved values, as an unlock and its selection
    // do; notes whether they were being written as one transaction.
    bool paidInOneTransaction = false;
    void PayTwoValues() {
        paidInOneTransaction = engine().service<SettingsStore>()->inTransaction();
        game::keys::UnlockedPlayer(1).set(1);
        game::keys::Coins.add(200);
        ++paid;
    }
    static void reflect(Reflector<Payee>&) {}
};

class AdsTest : public FrontEndTest {
public:
    // Short enough for quick tests, long enough to see each step.
    std::string adSettings = "fill=1,latency=0.5,video=4,close=1,seed=11";

    void configure(RuntimeOptions& options) override { options.ads = adSettings; }
    void SetUp() override {
        Platform::overrideNetwork(NetworkReachability::ViaLocalArea);
        FrontEndTest::SetUp();
        // The splash holds the ad manager; the main menu is where a player meets it.
        game::keys::consent.set(1);
        open("1");
        advanceReal(2.0);  // the SDK is up and the banners have loaded
        ASSERT_TRUE(manager().IsAdsIntitialized());
    }
    void TearDown() override {
        FrontEndTest::TearDown();
        Platform::overrideNetwork(std::nullopt);
        Platform::setWallClock(nullptr);
    }
    game::AdsManager& manager() { return *game::AdsManager::Instance(); }
    template <class T>
    T& part() { return *manager().getComponent<T>(); }
    game::AdFrame& frame() { return part<game::AdFrame>(); }
    kits::ads::AdNetwork& network() { return *kits::ads::AdNetwork::of(engine()); }
    kits::ads::AdScreen* screen() { return network().screen(); }
    bool panelUp() { return frame().loadingPanelUp(); }
    using FrontEndTest::active;
    bool active(const Ref<Object>& o) { return o && o->activeInHierarchy(); }
    float volume() { return AudioSystem::of(engine())->masterVolume(); }
    float speed() { return engine().clock().speed(); }

    // A payee in the running scene and a reward that pays it.
    Payee& payee() {
        if (!payee_) payee_ = Ref<Payee>(engine().createObject("Payee").addComponent<Payee>());
        return *payee_;
    }
    game::RewardAction reward() { return game::RewardAction(payee(), &Payee::Pay); }

    // The player taps the ad's close button once it shows (and leaves a video unfinished when asked).
    void closeAd() {
        ASSERT_TRUE(screen()) << "no ad on screen";
        while (screen() && !screen()->closable()) advanceReal(0.1);
        ASSERT_TRUE(screen());
        run("ads tap-close");
        if (screen() && screen()->asking()) run("ads leave");
        advanceReal(0.1);
    }
    // Waits for the ad to come up, lets it play out and closes it.
    void watchAd() {
        run("until 30 expect exists /RewardedVideo");
        while (screen() && !screen()->watched()) advanceReal(0.25);
        closeAd();
    }

private:
    Ref<Payee> payee_;
};

}  // namespace furrow::test
