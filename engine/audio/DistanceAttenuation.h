#pragma once

namespace furrow {

// How spatial voices fade with distance: OpenAL's inverse-distance-clamped
// model. Full volume within kReferenceDistance metres (the size of a tractor
// and its surroundings), half at twice that, and no further fading beyond
// kMaxDistance so far-off sounds keep a floor of about 1/15.
struct DistanceAttenuation {
    static constexpr float kReferenceDistance = 4.0f;
    static constexpr float kMaxDistance = 60.0f;
    static constexpr float kRolloff = 1.0f;

    static float gainAt(float distance);
};

}  // namespace furrow
