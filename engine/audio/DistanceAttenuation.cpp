/*
 * Clamps distance before the division, so 1 m gives 4/4 = 1 and 100 m counts as 60.
 */
#include "engine/audio/DistanceAttenuation.h"

#include <algorithm>

namespace furrow {

float DistanceAttenuation::gainAt(float distance) {
    const float d = std::clamp(distance, kReferenceDistance, kMaxDistance);
    return kReferenceDistance / (kReferenceDistance + kRolloff * (d - kReferenceDistance));
}

}  // namespace furrow
