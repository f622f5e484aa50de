#pragma once
// The rewards kit's daily rewards: a calendar of prizes, one a day. A
// player who comes back every day claims day 1, day 2 ... day 7, then the
// calendar starts again; missing a day starts it again from day 1 (the
// screen says so). A day is the player's local calendar day on the wall
// clock, so a prize claimed at 23:59 leaves the next one for 00:00.
//
// The shared instance is the first one created (engine.service<DailyRewards>(),
// or DailyRewards::shared()); a second one is left out of service with an
// error line. It keeps two keys of its own in the settings store:
//   <storeKey>_LastDay  local day (days since 1970-01-01) of the last claim
//   <storeKey>_Streak   days claimed in a row up to and with that day
// A last claim dated after today (the phone's date was set back) counts as
// claimed today: nothing is paid twice, and tomorrow the calendar goes on.
//
// A claim writes both keys and announces the prize in one transaction of the
// store; listeners of prizeClaimed pay the prize inside it, so a claim is
// kept whole, prize and all, or not at all.
//
//   {"type": "DailyRewards", "screen": "/MenuUI/Panels/DailyRewardsPanel",
//    "rewards": [{"unit": "Coins", "amount": 100, "picture": "coin"}, ...]}
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/platform/WallClock.h"
#include "kits/rewards/RewardEntry.h"
#include "kits/rewards/RewardsStore.h"

namespace furrow::kits {

// What the calendar shows today.
struct DailyCalendar {
    int days = 0;                // days on the calendar (the prizes)
    int ticked = 0;              // days ticked off in the current run of the calendar
    int day = 0;                 // today's day of the calendar (0-based): claimed today, or waiting
    bool claimable = false;      // today's prize is waiting
    bool streakBroken = false;   // a day was missed: the calendar has started again from day 1
    int streak = 0;              // days claimed in a row, today's included once claimed
    WallClock::Duration untilTomorrow{0};  // until local midnight
};

class DailyRewards : public Component {
public:
    std::vector<RewardEntry> rewards;  // day 1 first
    std::string storeKey = "RewardsKit_Daily";
    Ref<Object> screen;  // the calendar screen's root, shown by ShowScreen

    // The calendar day (0-based) whose prize is being claimed, announced
    // inside the claim's transaction; pay it here.
    Signal<int> prizeClaimed;
    // After a claim is kept: screens and badges look again.
    Signal<> changed;

    static DailyRewards* shared();

    // The prize of calendar day `day` (0-based), if there is one.
    std::optional<RewardEntry> GetReward(int day) const;
    // Today as the calendar has it (a date set back is settled here first).
    DailyCalendar calendar();
    // Claims today's prize; false (nothing written or paid) when it is not waiting.
    bool ClaimPrize();

    void ShowScreen();
    void HideScreen();

    void onCreate() override;

    static void reflect(Reflector<DailyRewards>& r);

private:
    struct LastClaim {
        std::int64_t day;  // local day, never after today (a later one is moved to today)
        int streak;
    };
    std::optional<LastClaim> lastClaim(std::int64_t today);
    std::string lastDayKey() const { return storeKey + "_LastDay"; }
    std::string streakKey() const { return storeKey + "_Streak"; }
    RewardsStore& prefs();
    std::optional<RewardsStore> prefs_;
};

}  // namespace furrow::kits
