#pragma once

#include <cstdint>

namespace furrow::synth {

// Small seeded generator (xorshift32) so every build of a clip gives the same
// samples on every platform; <random>'s distributions are not portable.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [0, 1).
    float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1): white noise.
    float bipolar() { return unit() * 2.0f - 1.0f; }
    float between(float lo, float hi) { return lo + (hi - lo) * unit(); }
    // Uniform integer in [0, count).
    int below(int count) { return static_cast<int>(unit() * static_cast<float>(count)); }
    bool chance(float probability) { return unit() < probability; }

private:
    std::uint32_t state_;
};

}  // namespace furrow::synth
