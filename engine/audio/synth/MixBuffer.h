#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace furrow::synth {

// A mono float buffer that notes are added into. A looping buffer wraps
// whatever runs past its end back to the start, so release tails of the last
// notes overlay the first ones and the loop point is seamless.
class MixBuffer {
public:
    MixBuffer(double seconds, int sampleRate, bool loops);
    // The number of frames a buffer of that length holds.
    static std::size_t framesFor(double seconds, int sampleRate);

    int sampleRate() const { return rate_; }
    bool loops() const { return loops_; }
    std::size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(samples_.size()) / rate_; }
    std::size_t frameAt(double seconds) const;

    // Adds one rendered sound starting at frame `start`, generated sample by
    // sample by `next()`, for `count` samples.
    template <typename Generator>
    void add(std::size_t start, std::size_t count, Generator&& next) {
        const std::size_t n = samples_.size();
        if (!loops_) count = start >= n ? 0 : std::min(count, n - start);
        std::size_t index = start % n;
        for (std::size_t i = 0; i < count; ++i) {
            samples_[index] += next();
            if (++index == n) index = 0;
        }
    }

    // Runs every sample through a stateful filter, in place. A looping buffer
    // first feeds the filter its last primeSeconds, so the filter's memory at
    // the start is what it would be coming round from the end.
    template <typename Filter>
    void filter(double primeSeconds, Filter&& process) {
        if (loops_) {
            const std::size_t prime = std::min(samples_.size(), frameAt(primeSeconds));
            for (std::size_t i = samples_.size() - prime; i < samples_.size(); ++i) process(samples_[i]);
        }
        for (float& s : samples_) s = process(s);
    }

    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }

private:
    int rate_;
    bool loops_;
    std::vector<float> samples_;
};

}  // namespace furrow::synth
