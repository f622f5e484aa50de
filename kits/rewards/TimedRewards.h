#pragma once
// The rewards kit's timed rewards: a prize that can be claimed again every
// `minutes` minutes of wall-clock time, the entries taken in turn (the first
// one at once on a new install). The wait runs on while the game is closed.
//
// The shared instance is the first one created (TimedRewards::shared()). Its
// keys in the settings store:
//   <storeKey>_LastClaim  the moment of the last claim, seconds since 1970 (UTC) as text
//   <storeKey>_Next       the entry the next claim pays (0-based)
// A last claim dated in the future (the phone's clock was set back) is moved
// to now: the wait starts again from now, at most `minutes` long, and nothing
// is paid twice.
//
// A claim writes both keys and announces the entry in one transaction of the
// store, so the prize its listeners pay is kept with it or not at all.
//
//   {"type": "TimedRewards", "minutes": 30, "rewards": [{"unit": "Coins", "amount": 50, "picture": "coin"}]}
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "kits/rewards/RewardEntry.h"
#include "kits/rewards/RewardsStore.h"

namespace furrow::kits {

struct TimedState {
    int entry = 0;              // the entry the next claim pays
    bool claimable = false;
    std::int64_t secondsLeft = 0;  // until it can be claimed; 0 when it can
};

class TimedRewards : public Component {
public:
    std::vector<RewardEntry> rewards;
    int minutes = 30;  // between two claims
    std::string storeKey = "RewardsKit_Timed";

    // The index of the entry being claimed, inside the claim's transaction.
    Signal<int> prizeClaimed;
    // After a claim is kept.
    Signal<> changed;

    static TimedRewards* shared();

    std::optional<RewardEntry> GetReward(int index) const;
    TimedState state();
    // Claims the waiting prize; false (nothing written or paid) while the wait runs.
    bool ClaimPrize();

    void onCreate() override;

    static void reflect(Reflector<TimedRewards>& r);

private:
    std::string lastClaimKey() const { return storeKey + "_LastClaim"; }
    std::string nextKey() const { return storeKey + "_Next"; }
    RewardsStore& prefs();
    std::optional<RewardsStore> prefs_;
};

}  // namespace furrow::kits
