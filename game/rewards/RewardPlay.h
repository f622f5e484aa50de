#pragma once
// Small pieces the reward screens share.
#include <cstdint>
#include <limits>

#include "engine/core/Ref.h"

namespace furrow {
class Object;
}

namespace furrow::game {

// a + b, held at the int range instead of wrapping (tallies that only grow).
inline int saturatingSum(int a, int b) {
    const std::int64_t s = std::int64_t{a} + b;
    if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(s);
}

// Shows a reward effect and plays its tweens (on it and below it) from the start.
void playRewardFx(const Ref<Object>& fx);

}  // namespace furrow::game
