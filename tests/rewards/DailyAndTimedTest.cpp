// The rewards kit's daily calendar and farm gift on the main menu: one daily
// prize per local day with its streak, the gift every 30 minutes counted in
// MY_REWARD_KEY while its strip is shown, both paid into the wallet, the
// badges on the menu, the phone's clock set back, and damaged kit state.
#include <algorithm>

#include "game/sound/SoundManager.h"
#include "game/state/PrefKeys.h"
#include "kits/rewards/DailyRewards.h"
#include "kits/rewards/TimedRewards.h"
#include "tests/rewards/RewardsFixture.h"

using namespace furrow;
using namespace furrow::test;
using namespace std::chrono_literals;

namespace {

const std::string kDaily = "/MenuUI/Panels/DailyRewardsPanel";
const std::string kWindow = kDaily + "/Safe/Window";
const std::string kClaim = kWindow + "/ClaimButton";
const std::string kGift = kWindow + "/FarmGift";
const std::string kDailyBadge = "/MenuUI/Main/Safe/DailyButton/Badge";

class DailyAndTimedTest : public RewardsTest {
public:
    void openDaily() {
        menu();
        click("/MenuUI/Main/Safe/DailyButton");
    }
    void claimDay() { click(kClaim); }
    bool ticked(int day) { return active(kWindow + "/Days/Day" + std::to_string(day) + "/Tick"); }
    // Moves the wall clock to `hour`:`minute` local time, `days` days on.
    void toLocal(int days, int hour, int minute = 0, int second = 0) {
        const auto local = now() + kZone;
        const auto midnight = std::chrono::floor<std::chrono::days>(local);
        later(midnight + std::chrono::days(days) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
              std::chrono::seconds(second) - local);
    }
};

TEST_F(DailyAndTimedTest, TimedPrizesAreCountedWhileShownAndPaidIntoTheWallet) {
    freezeWall();
    openDaily();
    EXPECT_EQ(text(kGift + "/Countdown"), "READY!");
    EXPECT_EQ(text(kGift + "/Amount"), "50");
    click(kGift + "/ClaimButton");
    EXPECT_EQ(game::keys::MY_REWARD_KEY.get(), 50);
    EXPECT_EQ(coins(), 50);
    EXPECT_FALSE(interactable(kGift + "/ClaimButton"));
    EXPECT_EQ(text(kGift + "/Countdown"), "30:00");
    EXPECT_EQ(text(kGift + "/Amount"), "100") << "the next gift";
    later(1s);
    advance(1.05);
    EXPECT_EQ(text(kGift + "/Countdown"), "29:59") << "counting down";
    run("call " + kGift + " TimedRewardsScreen.Claim");
    EXPECT_EQ(game::keys::MY_REWARD_KEY.get(), 50) << "nothing while the wait runs";

    later(30min);
    advance(1.05);
    EXPECT_TRUE(interactable(kGift + "/ClaimButton"));
    click(kGift + "/ClaimButton");
    EXPECT_EQ(game::keys::MY_REWARD_KEY.get(), 150);
    EXPECT_EQ(coins(), 150);
}

// With the strip hidden the gift still reaches the wallet, but the counter
// of timed prizes is left alone.
TEST_F(DailyAndTimedTest, AGiftClaimedWhileTheStripIsHiddenCountsNothing) {
    menu();
    ASSERT_FALSE(active(kGift));
    run("call /Rewards TimedRewards.ClaimPrize");
    EXPECT_EQ(game::keys::MY_REWARD_KEY.get(), 0);
    EXPECT_EQ(coins(), 50);
}

// One prize per local day: a second claim the same day is refused up to
// 23:59:59; from midnight day 2 waits.
TEST_F(DailyAndTimedTest, OneDailyPrizePerLocalDay) {
    freezeWall();
    openDaily();
    EXPECT_EQ(text(kClaim + "/Label"), "CLAIM DAY 1");
    EXPECT_TRUE(active(kWindow + "/Days/Day1/Today"));
    claimDay();
    EXPECT_EQ(coins(), 100);
    EXPECT_TRUE(ticked(1));
    EXPECT_FALSE(interactable(kClaim));
    EXPECT_EQ(text(kClaim + "/Label"), "NEXT GIFT IN 13:00:00") << "11:00 now, until midnight";
    run("call " + kDaily + " DailyRewardsScreen.Claim");
    EXPECT_EQ(coins(), 100) << "a second claim the same day pays nothing";

    toLocal(0, 23, 59, 59);
    openDaily();
    EXPECT_FALSE(interactable(kClaim));
    toLocal(1, 0, 0, 1);
    openDaily();
    EXPECT_EQ(text(kClaim + "/Label"), "CLAIM DAY 2");
    EXPECT_TRUE(ticked(1));
    claimDay();
    EXPECT_EQ(coins(), 250);
    EXPECT_TRUE(ticked(1) && ticked(2));
    EXPECT_EQ(text(kWindow + "/Streak"), "2 days in a row: keep it going!");
}

TEST_F(DailyAndTimedTest, AMissedDayStartsTheCalendarAgainAndSaysSo) {
    openDaily();
    claimDay();
    toLocal(1, 9);
    openDaily();
    claimDay();
    EXPECT_EQ(coins(), 250);
    toLocal(2, 9);  // the day after tomorrow: one day missed
    openDaily();
    EXPECT_EQ(text(kWindow + "/Streak"), "You missed a day, so the calendar starts again at day 1.");
    EXPECT_EQ(text(kClaim + "/Label"), "CLAIM DAY 1");
    EXPECT_FALSE(ticked(1) || ticked(2));
    claimDay();
    EXPECT_EQ(coins(), 350);
    EXPECT_EQ(text(kWindow + "/Streak"), "Come back tomorrow for day 2!");
}

// A week of claims: day 7 pays the big prize, then the calendar starts again.
TEST_F(DailyAndTimedTest, AFullWeekEndsOnTheBigPrizeAndGoesRound) {
    const int prizes[] = {100, 150, 200, 250, 300, 400, 750, 100};
    int total = 0;
    for (int day = 0; day < 8; ++day) {
        SCOPED_TRACE(day);
        if (day > 0) toLocal(1, 10);
        openDaily();
        claimDay();
        total += prizes[day];
        EXPECT_EQ(coins(), total);
    }
    EXPECT_TRUE(ticked(1));
    EXPECT_FALSE(ticked(2)) << "a new week";
    EXPECT_EQ(text(kWindow + "/Streak"), "8 days in a row: keep it going!");
}

// The phone's date set back after a claim: nothing is paid twice, and the
// calendar goes on the day after the new date; the gift's wait starts again
// from now, not from the future.
TEST_F(DailyAndTimedTest, AClockSetBackNeitherPaysTwiceNorLocksThePrizes) {
    openDaily();
    claimDay();
    click(kGift + "/ClaimButton");
    EXPECT_EQ(coins(), 150);
    later(-72h);
    openDaily();
    EXPECT_FALSE(interactable(kClaim)) << "the last claim counts as today's";
    EXPECT_FALSE(interactable(kGift + "/ClaimButton"));
    EXPECT_EQ(text(kGift + "/Countdown"), "30:00") << "the gift's wait runs again from now";
    run("call " + kDaily + " DailyRewardsScreen.Claim\ncall " + kGift + " TimedRewardsScreen.Claim");
    EXPECT_EQ(coins(), 150);
    later(30min);
    toLocal(1, 8);
    openDaily();
    EXPECT_EQ(text(kClaim + "/Label"), "CLAIM DAY 2");
    claimDay();
    click(kGift + "/ClaimButton");
    EXPECT_EQ(coins(), 150 + 150 + 100);
}

// The menu's buttons show what is waiting: a daily prize or the gift on DAILY,
// a spin on SPIN, the rewards left on REWARDS.
TEST_F(DailyAndTimedTest, TheMenuBadgesShowWhatIsWaiting) {
    menu();
    EXPECT_TRUE(active(kDailyBadge));
    EXPECT_TRUE(active("/MenuUI/Main/Safe/SpinButton/Ready/Badge"));
    EXPECT_EQ(text("/MenuUI/Main/Safe/RewardBoxButton/Badge/Left"), "6");
    click("/MenuUI/Main/Safe/DailyButton");
    claimDay();
    EXPECT_TRUE(active(kDailyBadge)) << "the gift still waits";
    click(kGift + "/ClaimButton");
    EXPECT_FALSE(active(kDailyBadge)) << "nothing waits";
    later(30min);
    advance(1.05);
    EXPECT_TRUE(active(kDailyBadge)) << "the next gift is ready";
}

// Kit state the kit never writes starts that reward fresh, logged once.
TEST_F(DailyAndTimedTest, DamagedKitStateStartsThatRewardFresh) {
    store().setString("RewardsKit_Daily_LastDay", "yesterday");
    store().setInt("RewardsKit_Daily_Streak", 3);
    store().setString("RewardsKit_Timed_LastClaim", "-");
    store().setInt("RewardsKit_Timed_Next", 7);
    logs.errors();
    openDaily();
    EXPECT_EQ(text(kClaim + "/Label"), "CLAIM DAY 1");
    EXPECT_EQ(text(kGift + "/Countdown"), "READY!");
    EXPECT_EQ(text(kGift + "/Amount"), "50");
    const auto errors = logs.errors();
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.find("RewardsKit_Daily_LastDay") != std::string::npos; }),
              1)
        << "said once, not every second";
    claimDay();
    EXPECT_EQ(coins(), 100);
}

// The calendar's buttons click on a menu opened again, whose own sound
// manager gave way to the first one: the click is heard, nothing is logged.
TEST_F(DailyAndTimedTest, TheCalendarsButtonsClickOnAMenuOpenedAgain) {
    menu();
    openDaily();
    game::SoundManager* sound = game::SoundManager::Get();
    ASSERT_NE(sound, nullptr);
    sound->sfxSource->stop();
    logs.errors();
    for (const std::string& button : {kClaim, kGift + "/ClaimButton"}) {
        click(button);
        EXPECT_TRUE(sound->sfxSource->isPlaying() && sound->sfxSource->clip.name == sound->buttonClick.name) << button;
        sound->sfxSource->stop();
    }
    EXPECT_EQ(coins(), 150);
    EXPECT_TRUE(logs.errors().empty());
}

}  // namespace
