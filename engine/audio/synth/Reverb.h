#pragma once

#include <array>
#include <vector>

namespace furrow::synth {

// A small room (four damped combs into two all-passes, after Schroeder and
// Freeverb). A little of it makes dry synthesized notes sound warm and placed.
class Reverb {
public:
    // roomSize: comb feedback in (0, 1), longer tails when higher.
    // damping in [0, 1): how fast the tail loses its treble.
    Reverb(int sampleRate, float roomSize, float damping);

    // The wet signal for one dry sample.
    float process(float x);

    // How long the tail takes to fade out: what a loop must prime with.
    static constexpr double kTailSeconds = 1.5;

private:
    struct Comb {
        std::vector<float> line;
        std::size_t index = 0;
        float store = 0.0f;
    };
    struct Allpass {
        std::vector<float> line;
        std::size_t index = 0;
    };

    std::array<Comb, 4> combs_;
    std::array<Allpass, 2> allpasses_;
    float feedback_;
    float damping_;
};

}  // namespace furrow::synth
