// A thousand ad requests from the game's screens, each meeting a random
// fault of the network and a random player, and nothing is left behind: the
// clock and the sound are what they were, no panel is up, no banner covers a
// button, and every reward the network reported was paid exactly once.
#include <random>

#include "engine/ui/UiSystem.h"
#include "tests/ads/AdsFixture.h"

namespace furrow::test {

class AdSoakTest : public AdsTest {
public:
    std::mt19937 rng{20260101};
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p; }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    void step(double s) { engine().advance(s, /*realTime=*/true, 0.05); }

    void randomFaults() {
        const char* fills[] = {"1", "1", "0.5", "0"};
        const char* latencies[] = {"0.1", "0.5", "2"};
        run(std::string("ads normal\nads fill ") + fills[pick(4)] + "\nads latency " + latencies[pick(3)] +
            "\nads video 2\nads close 0.5");
        if (chance(0.08)) run("ads hang");
        if (chance(0.1)) run("ads fail-show");
        if (chance(0.1)) run("ads close-early");
        if (chance(0.15)) run("ads reward-twice");
        Platform::overrideNetwork(chance(0.05) ? NetworkReachability::NotReachable : NetworkReachability::ViaLocalArea);
    }

    // The level-complete count-down runs on the game clock and comes only from a result screen, never paused.
    void randomRequest(bool paused) {
        const auto code = static_cast<game::BannersHandling>(pick(7));
        switch (pick(6)) {
            case 0: manager().ShowInterstital_1_Ads(code); break;
            case 1: manager().ShowInterstital_2_Ads(code); break;
            case 2: manager().ShowInterstital_3_Ads(code); break;
            case 3: manager().ShowRewaredInterstitaldAds(reward(), chance(0.5) ? "" : "x", code); break;
            case 4:
                if (paused) manager().ShowRewardedAds(reward(), "x", code);
                else manager().LevelCompleteAdController(reward(), "x", code);
                break;
            default: manager().ShowRewardedAds(reward(), chance(0.3) ? "" : "You Got 200 Coins", code); break;
        }
    }

    // A player who sometimes leaves early, taps the ad, or loses the network for a moment.
    void play() {
        const bool leaveEarly = chance(0.3);
        step(0.2);  // the panel goes up a tenth of a second after the request
        for (int i = 0; i < 900 && !settled(); ++i) {
            step(0.1);
            kits::ads::AdScreen* s = screen();
            if (!s) continue;
            if (chance(0.01)) run("ads tap-ad");
            if (chance(0.01)) {
                Platform::overrideNetwork(NetworkReachability::NotReachable);
                step(0.5);
                Platform::overrideNetwork(NetworkReachability::ViaLocalArea);
            }
            if (!s->closable() || (!s->watched() && !leaveEarly && s->played() > 0)) continue;
            run("ads tap-close");
            if (screen() && screen()->asking()) run(chance(0.8) ? "ads leave" : "ads resume");
        }
    }

    bool settled() {
        return !screen() && !panelUp() && network().loadsPending() == 0 && !frame().holding() && !active(frame().RewardCanvas) &&
               !active(frame().RewardFailedCanvas) && !active(frame().tryingToDoublePanal) && manager().rewInterTimer == 6;
    }
};

TEST_F(AdSoakTest, AThousandRandomRequestsLeaveNothingBehind) {
    game::keys::LevelsPlayed.set(1);
    engine().keepAcrossScenes(payee().object());
    const char* screens[] = {"1", "2", "3", "4"};
    for (int i = 0; i < 1000; ++i) {
        if (i % 100 == 0) {
            const int s = i == 0 ? 3 : pick(4);  // the level screen at least once
            if (s == 3) startLevel(0);
            else open(screens[s]);
            manager().ShowSimpleBannerAds();
        }
        randomFaults();
        Hold pause;
        if (chance(0.2)) pause = engine().clock().hold(ClockHold::Pause, 0.01f);
        randomRequest(static_cast<bool>(pause));
        play();
        Platform::overrideNetwork(NetworkReachability::ViaLocalArea);
        run("ads normal");
        step(3.5);  // a late answer, a pop-up, the banner code
        ASSERT_TRUE(settled()) << "request " << i << ": screen " << (screen() != nullptr) << ", panel " << panelUp()
                               << ", holding " << frame().holding() << ", reward pop-up " << active(frame().RewardCanvas)
                               << ", failure pop-up " << active(frame().RewardFailedCanvas) << ", count-down "
                               << manager().rewInterTimer << " " << active(frame().tryingToDoublePanal)
                               << (screen() ? " closable " + std::to_string(screen()->closable()) + " watched " + std::to_string(screen()->watched()) + " played " + std::to_string(screen()->played()) : "");
        EXPECT_FLOAT_EQ(speed(), pause ? 0.01f : 1.0f) << "request " << i;
        EXPECT_FLOAT_EQ(volume(), 1.0f) << "request " << i;
        ASSERT_EQ(payee().paid, network().adsRewarded()) << "request " << i;
    }
    EXPECT_GT(payee().paid, 50) << "the soak did watch videos";
    const auto targets = ui::UiSystem::of(engine())->touchTargetsBelow(kits::ads::AdNetwork::kBannerLayer);
    for (const Rect& banner : network().bannersOnScreen())
        for (const Rect& t : targets) EXPECT_TRUE(intersect(banner, t).empty());
}

}  // namespace furrow::test
