/*
 * Works out a one-prize-a-day calendar from two stored numbers: the local day of the last claim
 * and the length of the run. No calendar state is cached; calendar() reads the store afresh
 * through lastClaim(), which also writes when the date has gone back. ClaimPrize() decides from
 * that same calendar(), writes both numbers and emits prizeClaimed inside a transaction, and emits
 * changed once it is committed.
 */
#include "kits/rewards/DailyRewards.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/settings/SettingsStore.h"

namespace furrow::kits {

namespace {
using namespace std::chrono;
// Local days of 1 January of year 1 and 31 December 9999, since 1970.
constexpr std::int64_t kFirstDay = -719162, kLastDay = 2932896;
// Upper bound for both the streak written by a claim and the streak accepted on reading.
constexpr std::int64_t kLongestStreak = 1'000'000;
}  // namespace

void DailyRewards::reflect(Reflector<DailyRewards>& r) {
    using D = DailyRewards;
    r.field("rewards", &D::rewards).field("storeKey", &D::storeKey).field("screen", &D::screen);
    r.op("ClaimPrize", ValueKind::None, [](D& d, const Value&) { d.ClaimPrize(); })
        .op("ShowScreen", &D::ShowScreen)
        .op("HideScreen", &D::HideScreen);
    r.check([](const D& d, const Object*) -> std::optional<std::string> {
        if (d.rewards.empty()) return std::string("the daily rewards need at least one day's prize");
        if (d.storeKey.empty()) return std::string("the daily rewards need a storeKey for their settings");
        return std::nullopt;
    });
}

DailyRewards* DailyRewards::shared() { return findService<DailyRewards>(); }

void DailyRewards::onCreate() {
    if (!engine().provide<DailyRewards>(*this))
        logError("rewards kit: {} is a second daily rewards instance; the first one stays the shared one", object().path());
}

// Built on first use and then kept, because the object remembers which problems it has already
// logged.
RewardsStore& DailyRewards::prefs() {
    if (!prefs_) prefs_.emplace(engine());
    return *prefs_;
}

std::optional<RewardEntry> DailyRewards::GetReward(int day) const {
    if (day < 0 || static_cast<size_t>(day) >= rewards.size()) return std::nullopt;
    return rewards[static_cast<size_t>(day)];
}

std::optional<DailyRewards::LastClaim> DailyRewards::lastClaim(std::int64_t today) {
    const auto day = prefs().whole(lastDayKey(), kFirstDay, kLastDay, "day of the last daily prize");
    const auto streak = prefs().whole(streakKey(), 1, kLongestStreak, "daily streak");
    if (!day || !streak) return std::nullopt;  // a claim without its streak starts the calendar fresh
    if (*day <= today) return LastClaim{*day, static_cast<int>(*streak)};
    logInfo("rewards kit: the last daily prize is dated {} day(s) after today (the phone's date went back); today "
            "counts as claimed",
            *day - today);
    // With day 105 stored and today 100, storing 100 makes the next prize claimable on 101; left
    // at 105, it would have to wait until 106.
    prefs().setInt(lastDayKey(), static_cast<std::int32_t>(today));
    return LastClaim{today, static_cast<int>(*streak)};
}

DailyCalendar DailyRewards::calendar() {
    const WallClock::TimePoint now = WallClock::now();
    const std::int64_t today = WallClock::localDay(now);
    const std::optional<LastClaim> last = lastClaim(today);
    DailyCalendar c;
    c.days = static_cast<int>(rewards.size());
    // Midnight is taken as if in UTC and then shifted by the offset in force now: at UTC+2, local
    // midnight is 22:00 UTC.
    const WallClock::TimePoint midnight{floor<WallClock::Duration>(sys_days(days(today + 1)) - WallClock::utcOffset(now))};
    c.untilTomorrow = std::max(WallClock::Duration(0), midnight - now);
    // With no prizes claimable stays false, which also keeps the modulo below from dividing by
    // zero.
    if (c.days == 0) return c;
    c.claimable = !last || last->day < today;
    // Last claim on day 99 and today 101 means day 100 was missed; a claim on day 100 keeps the
    // run.
    c.streakBroken = last && last->day < today - 1;
    if (!last || c.streakBroken) return c;  // day 1, nothing ticked
    c.streak = last->streak;
    // Claimed today: today's day is the last one ticked; else the next day of the run is today's.
    c.day = c.claimable ? last->streak % c.days : (last->streak - 1) % c.days;
    // With 7 prizes and a stored streak of 7: claimed today gives day 6 and 7 ticks, the next
    // morning gives day 0 and none.
    c.ticked = c.claimable ? c.day : c.day + 1;
    return c;
}

bool DailyRewards::ClaimPrize() {
    const DailyCalendar c = calendar();
    SettingsStore* store = prefs().store();
    if (!c.claimable || !store) return false;
    const std::int64_t today = WallClock::localDay(WallClock::now());
    // After a missed day c.streak is 0, so the run restarts at 1. The cap matters because
    // lastClaim() would treat a larger stored streak as absent.
    const int streak = std::min<int>(c.streak + 1, static_cast<int>(kLongestStreak));
    {
        SettingsStore::Transaction claim = store->transaction();
        prefs().setInt(lastDayKey(), static_cast<std::int32_t>(today));
        prefs().setInt(streakKey(), streak);
        prizeClaimed.emit(c.day);  // the listeners pay inside the same transaction
        claim.commit();
    }
    const RewardEntry& prize = rewards[static_cast<size_t>(c.day)];
    logInfo("rewards kit: daily prize of day {} claimed ({} {}), {} day(s) in a row", c.day + 1, prize.amount, prize.unit,
            streak);
    changed.emit();
    return true;
}

void DailyRewards::ShowScreen() {
    if (Object* s = screen.get()) s->setActive(true);
}

void DailyRewards::HideScreen() {
    if (Object* s = screen.get()) s->setActive(false);
}

}  // namespace furrow::kits
