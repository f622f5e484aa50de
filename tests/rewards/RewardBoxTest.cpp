// The main menu's reward box: six rewards, one per press, each after its
// LOADING.. wait and the bar's growth; shut after the sixth until the wait is
// over; progress kept across restarts; damaged progress starting it afresh.
#include "game/rewards/RewardBox.h"
#include "game/state/GameData.h"
#include "game/state/PrefKeys.h"
#include "tests/rewards/RewardsFixture.h"

using namespace furrow;
using namespace furrow::test;
using namespace std::chrono_literals;

namespace {

const std::string kBox = "/MenuUI/Panels/RewardBoxPanel/Safe/Window";
const std::string kButton = kBox + "/WatchButton";
const char* const kAmounts[] = {"100", "150", "1", "250", "2", "500"};

class RewardBoxTest : public RewardsTest {
public:
    void openBox() {
        menu();
        click("/MenuUI/Main/Safe/RewardBoxButton");
    }
    float bar() { return get<ui::Image>(kBox + "/Progress/Fill")->fillAmount; }
    bool slotShown(int i) { return active(kBox + "/Slots/Slot" + std::to_string(i)); }
    bool ticked(int i) { return active(kBox + "/Ticks/Tick" + std::to_string(i)); }
    // One press to its end: the wait, the bar and the reward.
    void takeOne() {
        click(kButton);
        advance(1.35 + 1.55);
    }
};

// What the box shows when it opens, with nothing taken and with two taken.
TEST_F(RewardBoxTest, OpensWithTheRewardsStillToTakeDrawnAndTheTakenTicked) {
    for (int taken : {0, 2}) {
        SCOPED_TRACE(taken);
        game::keys::CurrentRewardIndex.set(taken);
        openBox();
        EXPECT_TRUE(active(kBox)) << "the box takes the menu's place";
        EXPECT_FALSE(active("/MenuUI/Main"));
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(slotShown(i), i >= taken) << i;
            EXPECT_EQ(ticked(i), i < taken) << i;
            if (i >= taken) EXPECT_EQ(text(kBox + "/Slots/Slot" + std::to_string(i) + "/Amount"), kAmounts[i]);
        }
        EXPECT_FLOAT_EQ(bar(), taken / 6.0f);
        EXPECT_EQ(text(kBox + "/Badge/Left"), std::to_string(6 - taken));
        EXPECT_EQ(text(kBox + "/Count"), std::to_string(taken) + "/6");
        EXPECT_EQ(text("/MenuUI/Main/Safe/RewardBoxButton/Badge/Left"), std::to_string(6 - taken)) << "the menu's badge";
        EXPECT_TRUE(interactable(kButton));
    }
}

// A press shows LOADING.. for 0.3 to 1.3 s, then the bar grows for 1.5 s,
// then the coins reach the wallet and the box's tally, once; a second press
// meanwhile takes nothing more.
TEST_F(RewardBoxTest, APressPaysTheNextRewardOnceAfterItsWaitAndTheBar) {
    openBox();
    click(kButton);
    EXPECT_EQ(text(kButton + "/Label"), "LOADING..");
    EXPECT_FALSE(interactable(kButton));
    run("call /Rewards RewardBox.WatchAdButtonClick");  // a second press while the first is under way
    advance(0.25);
    EXPECT_EQ(text(kButton + "/Label"), "LOADING..") << "not before 0.3 s";
    advance(1.1);
    EXPECT_EQ(text(kButton + "/Label"), "OPEN GIFT") << "by 1.3 s the wait is over";
    EXPECT_EQ(coins(), 0) << "paid when the bar has grown";
    EXPECT_GT(bar(), 0.0f);
    advance(1.55);
    EXPECT_FLOAT_EQ(bar(), 1 / 6.0f);
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(game::GameData::Coins(), 100);
    EXPECT_EQ(game::keys::totalCoins.get(), 100);
    EXPECT_EQ(text("/MenuUI/Main/Safe/CoinsCounter/Value"), "100") << "the menu's coin label";
    EXPECT_EQ(game::keys::CurrentRewardIndex.get(), 1);
    EXPECT_FALSE(slotShown(0));
    EXPECT_TRUE(ticked(0));
    EXPECT_EQ(text(kBox + "/Count"), "1/6");
    EXPECT_TRUE(interactable(kButton));
    advance(5);
    EXPECT_EQ(coins(), 100) << "one press, one reward";
    EXPECT_EQ(game::keys::CurrentRewardIndex.get(), 1);
}

TEST_F(RewardBoxTest, AGemRewardGoesToTheGemsAndNotTheWallet) {
    game::keys::CurrentRewardIndex.set(2);
    openBox();
    takeOne();
    EXPECT_EQ(game::GameData::Gems(), 1);
    EXPECT_EQ(game::keys::Gems.get(), 1);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(game::keys::CurrentRewardIndex.get(), 3);
}

// The sixth reward shuts the box and stamps the time; a box opened again
// before the wait is over stays shut and says how long is left; after the
// wait it starts again from the first reward.
TEST_F(RewardBoxTest, TheSixthRewardShutsTheBoxUntilTheWaitIsOver) {
    freezeWall();
    game::keys::CurrentRewardIndex.set(5);
    openBox();
    takeOne();
    EXPECT_EQ(coins(), 500);
    EXPECT_EQ(game::keys::CurrentRewardIndex.get(), 6);
    EXPECT_EQ(game::keys::RewardsCompletionDateTime.get(), WallClock::localText(now()));
    EXPECT_FALSE(interactable(kButton));
    EXPECT_TRUE(active(kBox + "/NoMoreRewards"));
    EXPECT_EQ(text(kBox + "/NoMoreRewards/When"), "NEW REWARDS IN 30 MIN");
    EXPECT_FALSE(active(kBox + "/Badge"));
    EXPECT_FALSE(active("/MenuUI/Main/Safe/RewardBoxButton/Badge")) << "nothing waits: no badge on the menu";

    later(10min);
    logged("");
    openBox();
    EXPECT_TRUE(active(kBox + "/NoMoreRewards"));
    EXPECT_TRUE(logged("wait for 20 Minutes")) << "the minutes left";
    EXPECT_EQ(text(kBox + "/NoMoreRewards/When"), "NEW REWARDS IN 20 MIN");
    EXPECT_FALSE(interactable(kButton));

    later(21min);
    openBox();
    EXPECT_EQ(game::keys::CurrentRewardIndex.get(), 0);
    EXPECT_EQ(game::keys::RewardsCompletionDateTime.get(), "");
    EXPECT_FALSE(active(kBox + "/NoMoreRewards"));
    EXPECT_TRUE(slotShown(0) && slotShown(5));
    EXPECT_TRUE(interactable(kButton));
}

TEST_F(RewardBoxTest, ProgressSurvivesARestartOfTheGame) {
    openBox();
    takeOne();
    takeOne();
    restart();
    openBox();
    EXPECT_EQ(text(kBox + "/Count"), "2/6");
    EXPECT_TRUE(ticked(0) && ticked(1));
    EXPECT_TRUE(slotShown(2));
    EXPECT_EQ(coins(), 250);
    takeOne();
    EXPECT_EQ(game::GameData::Gems(), 1) << "the third reward, not the first again";
}

// Progress the box never writes: a count out of range, a value of another
// type, a shut box whose time does not read as one. Each starts the box from
// the first reward, with an error line.
TEST_F(RewardBoxTest, DamagedProgressStartsTheBoxFreshWithAnErrorLine) {
    struct Case {
        const char* name;
        std::function<void()> store;
    };
    const Case cases[] = {
        {"a count of 9", [] { game::keys::CurrentRewardIndex.set(9); }},
        {"a count of -1", [] { game::keys::CurrentRewardIndex.set(-1); }},
        {"text for a count", [this] { store().setString("CurrentRewardIndex", "three"); }},
        {"a shut box with no time",
         [] {
             game::keys::CurrentRewardIndex.set(6);
             game::keys::RewardsCompletionDateTime.set("");
         }},
        {"a shut box with a broken time",
         [] {
             game::keys::CurrentRewardIndex.set(6);
             game::keys::RewardsCompletionDateTime.set("2027-02-30 25:00:00");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        logs.errors();
        openBox();
        EXPECT_EQ(game::keys::CurrentRewardIndex.get(), 0);
        EXPECT_EQ(text(kBox + "/Count"), "0/6");
        EXPECT_TRUE(slotShown(0));
        EXPECT_TRUE(interactable(kButton));
        EXPECT_TRUE(loggedError("reward box")) << "said so in the log";
    }
}

// The phone's date set back a day after the sixth reward: the box neither
// opens at once nor stays shut for a day; it waits the usual 30 minutes from now.
TEST_F(RewardBoxTest, ACompletionTimeAfterNowWaitsFromNow) {
    freezeWall();
    game::keys::CurrentRewardIndex.set(6);
    game::keys::RewardsCompletionDateTime.set(WallClock::localText(now() + 24h));
    openBox();
    EXPECT_TRUE(active(kBox + "/NoMoreRewards"));
    EXPECT_EQ(game::keys::RewardsCompletionDateTime.get(), WallClock::localText(now()));
    later(30min);
    openBox();
    EXPECT_EQ(game::keys::CurrentRewardIndex.get(), 0);
    EXPECT_TRUE(interactable(kButton));
}

}  // namespace
