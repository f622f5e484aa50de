/*
 * Runs a repeating wait between prizes, worked out from the stored moment of the last claim and
 * not from a running timer. state() reads both keys, settles a claim dated in the future and tells
 * which entry is next and how long is left. ClaimPrize() acts on that state, moves both keys on
 * and emits prizeClaimed in one transaction, then emits changed after the commit.
 */
#include "kits/rewards/TimedRewards.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/settings/SettingsStore.h"

namespace furrow::kits {

namespace {
// Seconds since 1970 of 1 January of year 1 and the end of year 9999.
constexpr std::int64_t kFirstSecond = -62135596800, kLastSecond = 253402300799;
constexpr int kLongestWait = 60 * 24 * 366;  // minutes: a year

std::int64_t nowSeconds() { return std::chrono::floor<std::chrono::seconds>(WallClock::now()).time_since_epoch().count(); }
}  // namespace

void TimedRewards::reflect(Reflector<TimedRewards>& r) {
    using T = TimedRewards;
    r.field("rewards", &T::rewards).field("minutes", &T::minutes).field("storeKey", &T::storeKey);
    r.op("ClaimPrize", ValueKind::None, [](T& t, const Value&) { t.ClaimPrize(); });
    r.check([](const T& t, const Object*) -> std::optional<std::string> {
        if (t.rewards.empty()) return std::string("the timed rewards need at least one prize");
        if (t.minutes < 1 || t.minutes > kLongestWait)
            return "minutes must be from 1 to " + std::to_string(kLongestWait) + ", not " + std::to_string(t.minutes);
        if (t.storeKey.empty()) return std::string("the timed rewards need a storeKey for their settings");
        return std::nullopt;
    });
}

TimedRewards* TimedRewards::shared() { return findService<TimedRewards>(); }

void TimedRewards::onCreate() {
    if (!engine().provide<TimedRewards>(*this))
        logError("rewards kit: {} is a second timed rewards instance; the first one stays the shared one", object().path());
}

RewardsStore& TimedRewards::prefs() {
    if (!prefs_) prefs_.emplace(engine());
    return *prefs_;
}

std::optional<RewardEntry> TimedRewards::GetReward(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= rewards.size()) return std::nullopt;
    return rewards[static_cast<size_t>(index)];
}

TimedState TimedRewards::state() {
    TimedState s;
    // Returns with claimable false, so ClaimPrize() never indexes or takes a modulo by an empty
    // list.
    if (rewards.empty()) return s;
    const std::int64_t now = nowSeconds();
    std::optional<std::int64_t> last = prefs().whole(lastClaimKey(), kFirstSecond, kLastSecond, "time of the last timed prize");
    if (last && *last > now) {
        logInfo("rewards kit: the last timed prize is dated {} s from now (the phone's clock went back); the wait "
                "starts again from now",
                *last - now);
        // With a 30 min wait and a claim dated 600 s ahead, 2400 s would be left; moved to now, it
        // is 1800 s.
        prefs().setText(lastClaimKey(), std::to_string(now));
        last = now;
    }
    // Clamped to the bounds the reflection check uses, so a value set outside them still gives a
    // usable wait.
    const std::int64_t wait = std::int64_t{std::clamp(minutes, 1, kLongestWait)} * 60;
    // Claimed 1000 s ago with a 30 min wait leaves 800 s. With no readable last claim the prize is
    // ready at once.
    s.secondsLeft = last ? std::max<std::int64_t>(0, *last + wait - now) : 0;
    s.claimable = s.secondsLeft == 0;
    // The range follows the current list: if it is shortened below the stored index, the turn goes
    // back to entry 0.
    const auto next = prefs().whole(nextKey(), 0, static_cast<std::int64_t>(rewards.size()) - 1, "next timed prize");
    s.entry = static_cast<int>(next.value_or(0));
    return s;
}

bool TimedRewards::ClaimPrize() {
    const TimedState s = state();
    SettingsStore* store = prefs().store();
    if (!s.claimable || !store) return false;
    {
        SettingsStore::Transaction claim = store->transaction();
        // Kept as text because setInt() takes 32 bits, which seconds since 1970 outgrow in 2038;
        // whole() parses it back.
        prefs().setText(lastClaimKey(), std::to_string(nowSeconds()));
        // With 3 entries the turn runs 0, 1, 2 and back to 0.
        prefs().setInt(nextKey(), static_cast<std::int32_t>((s.entry + 1) % static_cast<int>(rewards.size())));
        prizeClaimed.emit(s.entry);  // the listeners pay inside the same transaction
        claim.commit();
    }
    const RewardEntry& prize = rewards[static_cast<size_t>(s.entry)];
    logInfo("rewards kit: timed prize {} claimed ({} {}); the next in {} min", s.entry + 1, prize.amount, prize.unit, minutes);
    changed.emit();
    return true;
}

}  // namespace furrow::kits
