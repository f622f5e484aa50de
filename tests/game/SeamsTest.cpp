// The seams between the level's pieces: rewards that die with their owner,
// the player's choice read once per scene and made safe, and the level's one
// phase value as the controller, the pause panel and the results move it.
#include "engine/audio/AudioSource.h"
#include "game/ads/AdService.h"
#include "game/analytics/AnalyticsService.h"
#include "game/util/Singleton.h"
#include "game/state/LevelChoice.h"
#include "tests/game/GameplayFixture.h"
#include "tests/game/TestAds.h"

using namespace furrow;
using namespace furrow::test;

namespace {

class Payee : public Component {
public:
    int paid = 0;
    void Pay() { ++paid; }
};

TEST(RewardActionTest, PaysOnlyWhileItsOwnerLives) {
    Engine engine;
    Object& o = engine.createObject("Payee");
    auto* payee = o.addComponent<Payee>();
    game::RewardAction reward(*payee, &Payee::Pay);
    EXPECT_TRUE(reward());
    EXPECT_EQ(payee->paid, 1);
    engine.destroy(o);
    engine.runFrames(1);
    EXPECT_FALSE(reward.valid());
    EXPECT_FALSE(reward()) << "a reward whose screen is gone runs nothing";
    EXPECT_FALSE(game::RewardAction()()) << "an empty reward is safe to run";
}

// A stored choice the menus never write opens a playable level, with a clear
// line in the log, instead of an index past a list.
// An analytics client built on the named singleton base is also the
// analytics service: one component, one Component base, found by the one lookup.
class SingletonClient : public game::Singleton<SingletonClient>, public game::AnalyticsService {
public:
    std::vector<std::string> sent;
    bool InitSuccessful() const override { return true; }
    void LogEvent(std::string name) override { sent.push_back(std::move(name)); }
    bool singletonCreate() override {
        if (!Singleton::singletonCreate()) return false;
        engine().provide<game::AnalyticsService>(*this);
        return true;
    }
    static void reflect(Reflector<SingletonClient>&) {}
};

TEST(ServiceRuleTest, ASingletonClientIsTheAnalyticsServiceWhileItLives) {
    Engine engine;
    EXPECT_EQ(game::AnalyticsService::live(), nullptr);
    game::logAnalyticsEvent("dropped");  // no client: nothing happens
    SingletonClient* client = SingletonClient::Instance();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(game::AnalyticsService::live(), static_cast<game::AnalyticsService*>(client));
    game::logAnalyticsEvent("Level_1_Start");
    EXPECT_EQ(client->sent, std::vector<std::string>{"Level_1_Start"});
    engine.createObject("Second").addComponent<SingletonClient>();
    engine.runFrames(1);
    EXPECT_EQ(game::AnalyticsService::live(), static_cast<game::AnalyticsService*>(client)) << "a second copy removes itself";
    EXPECT_EQ(SingletonClient::Instance(), client);
    engine.destroy(client->object());
    engine.runFrames(1);
    EXPECT_EQ(game::AnalyticsService::live(), nullptr);
}

TEST_F(GameplayTest, AStoredChoiceOutOfRangeFallsBackToTheFirstOne) {
    struct Case {
        int mode, level, tractor;
        int expectMode, expectLevel, expectTractor;
        bool logged;
    } cases[] = {
        {2, 3, 1, 2, 3, 1, false},
        {9, 0, 0, 1, 0, 0, true},
        {1, -3, 0, 1, 0, 0, true},
        {1, 0, 12, 1, 0, 0, true},
        {0, 0, -1, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level << " tractor " << c.tractor);
        game::keys::CurrentMode.set(c.mode);
        game::keys::SelectedLevel.set(c.level);
        game::keys::currentSelectedPlayer.set(c.tractor);
        logs.errors();
        const game::LevelChoice choice = game::LevelChoice::readStored();
        EXPECT_EQ(choice.mode, c.expectMode);
        EXPECT_EQ(choice.level, c.expectLevel);
        EXPECT_EQ(choice.tractor, c.expectTractor);
        EXPECT_EQ(logs.errors().empty(), !c.logged);
    }
}

// The choice is read when a scene starts; a write during the level (the next
// button stores the next level) is what the next scene reads.
TEST_F(GameplayTest, TheChoiceIsReadOncePerScene) {
    startLevel(1);
    EXPECT_EQ(game::currentChoice().level, 1);
    game::keys::SelectedLevel.set(2);
    EXPECT_EQ(game::currentChoice().level, 1) << "this scene keeps its reading";
    EXPECT_EQ(gm().levelIndex(), 1);
    gm().restartGame();
    advanceReal(3.1);
    run("frames 3");
    EXPECT_EQ(game::currentChoice().level, 2);
    EXPECT_TRUE(active("/Levels/Mode1/Level2"));
}

TEST_F(GameplayTest, TheLevelHasOnePhaseAtATime) {
    using game::LevelPhase;
    startLevel(0, /*firstRun=*/true);
    EXPECT_EQ(gm().phase(), LevelPhase::OpeningCutScene);
    advance(31.1);
    EXPECT_EQ(gm().phase(), LevelPhase::Playing);
    closeInstruction();
    run("key Escape tap");
    EXPECT_EQ(gm().phase(), LevelPhase::Paused);
    run("key Escape tap");
    EXPECT_EQ(gm().phase(), LevelPhase::Playing);
    gm().markFailed();
    gm().markCompleted();
    EXPECT_EQ(gm().phase(), LevelPhase::Failed) << "an ended level keeps its end";
    run("key Escape tap");
    EXPECT_EQ(gm().phase(), LevelPhase::Failed) << "no pausing once it is over";
}

// The pause panel, the failed dialogue and an advert each hold the clock; an
// advert that ends gives back only its own hold, never someone else's.
TEST_F(GameplayTest, PauseThenAnAdThatEndsLeavesTheGamePaused) {
    auto& ads = *engine().createObject("Ads").addComponent<TestAds>();
    startLevel(0);
    closeInstruction();
    run("key Escape tap");
    ASSERT_EQ(ads.requests.back().what, "interstitial 3");
    ads.coverGame();
    EXPECT_FLOAT_EQ(engine().clock().speed(), 0.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    ads.uncoverGame();
    EXPECT_NEAR(engine().clock().speed(), 0.01, 1e-6) << "still behind the pause panel";
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_TRUE(active("/UI/Screens/PauseScreen"));
    run("key Escape tap");
    EXPECT_FLOAT_EQ(engine().clock().speed(), 1.0f);
}

TEST_F(GameplayTest, TheFailedScreenStaysSlowAfterAnAdAndAResume) {
    auto& ads = *engine().createObject("Ads").addComponent<TestAds>();
    startLevel(0);
    closeInstruction();
    gm().pause->pauseGameDialoug();
    gm().results->levelFailedDialoug();
    ads.coverGame();
    ads.uncoverGame();
    gm().pause->resumeGameplay();
    EXPECT_NEAR(engine().clock().speed(), 0.01, 1e-6) << "the failed dialogue still holds the world";
    run("click /UI/Screens/FailedScreen/Window/RestartButton");
    EXPECT_FLOAT_EQ(engine().clock().speed(), 1.0f) << "leaving the level gives its holds back";
}

// A hold kept by a level's piece goes with the scene.
TEST_F(GameplayTest, LeavingAPausedLevelLeavesNoHoldBehind) {
    startLevel(0);
    closeInstruction();
    run("key Escape tap");
    EXPECT_TRUE(engine().clock().held(ClockHold::Pause));
    run("load MainMenu\nframes 2");
    EXPECT_FALSE(engine().clock().held(ClockHold::Pause));
    EXPECT_FLOAT_EQ(engine().clock().speed(), 1.0f);
}

// The double-reward offer asks the ad manager with its own reward; the video
// pays once. A reward that arrives after the level screen is gone pays nothing.
TEST_F(GameplayTest, TheDoubleRewardVideoPaysOnceAndNotAfterTheScreenIsGone) {
    auto& ads = *engine().createObject("Ads").addComponent<TestAds>();
    startLevel(0);
    wallet().rewardPerLevels[0] = 100;
    const int before = wallet().getTotalEarnedCoins();
    gm().results->levelCompleteDialoug();
    advance(0.1);
    ASSERT_TRUE(active("/UI/Screens/CompleteScreen/Window/DoubleRewardButton"));
    run("click /UI/Screens/CompleteScreen/Window/DoubleRewardButton");
    ASSERT_EQ(ads.requests.back().what, "rewarded");
    EXPECT_EQ(ads.requests.back().text, "YOU HAVE DOUBLED YOUR CURRENT LEVEL REWARD");
    EXPECT_EQ(ads.requests.back().banners, game::BannersHandling::None);
    EXPECT_TRUE(ads.watchVideo());
    EXPECT_EQ(wallet().getTotalEarnedCoins(), before + 200);
    EXPECT_EQ(gm().results->levelRewardCoins, 200);
    EXPECT_FALSE(active("/UI/Screens/CompleteScreen/Window/DoubleRewardButton"));

    run("click /UI/Screens/CompleteScreen/Window/NextButton");
    ads.pending = game::RewardAction(*gm().results, &game::LevelResults::DoubleTheReward);
    advanceReal(3.1);
    run("frames 3");
    EXPECT_FALSE(ads.watchVideo()) << "the old level screen is gone";
    EXPECT_EQ(wallet().getTotalEarnedCoins(), before + 200);
}

}  // namespace
