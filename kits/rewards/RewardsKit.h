#pragma once
// The daily and timed rewards kit: our own layer in place of a platform
// rewards kit. It knows nothing of the game; the game listens to the
// prize-claimed signals of the shared instances and pays the prizes.
//   DailyRewards, TimedRewards      the shared instances, their state in the settings store
//   DailyRewardsScreen              the calendar screen
//   TimedRewardsScreen              the timed prize's strip
//   WaitingBadge                    a menu button's "something to collect" mark
#include "engine/core/TypeRegistry.h"

namespace furrow::kits {

void registerRewardsKit(TypeRegistry& r);

}  // namespace furrow::kits
