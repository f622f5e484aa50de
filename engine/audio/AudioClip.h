#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace furrow {

enum class SampleFormat { Int16, Float32 };

// Immutable PCM sound: mono or interleaved stereo, 16-bit or float samples.
// Clips are built once (by the synthesizer or a loader) and shared between
// voices as std::shared_ptr<const AudioClip>; backends may cache per clip.
class AudioClip {
public:
    // Scene data names clips as assets of this kind (Asset<AudioClip>).
    static constexpr const char* kAssetKind = "AudioClip";

    // Throws std::invalid_argument unless channels is 1 or 2, sampleRate > 0
    // and samples holds a non-zero whole number of frames.
    static std::shared_ptr<const AudioClip> fromInt16(std::string name, int sampleRate, int channels,
                                                      std::vector<std::int16_t> samples);
    static std::shared_ptr<const AudioClip> fromFloat(std::string name, int sampleRate, int channels,
                                                      std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channelCount() const { return channels_; }
    SampleFormat format() const;

    // One frame holds one sample per channel.
    std::size_t frameCount() const { return sampleCount() / static_cast<std::size_t>(channels_); }
    // All samples of all channels (frameCount() * channelCount()).
    std::size_t sampleCount() const;
    // Duration at pitch 1, in seconds.
    double length() const { return static_cast<double>(frameCount()) / sampleRate_; }

    // The raw interleaved samples; the span of the other format is empty.
    std::span<const std::int16_t> int16Samples() const;
    std::span<const float> floatSamples() const;

    // Sample of one channel at one frame as a float in [-1, 1], whatever the format.
    float sampleAt(std::size_t frame, int channel = 0) const;

private:
    using Samples = std::variant<std::vector<std::int16_t>, std::vector<float>>;
    AudioClip(std::string name, int sampleRate, int channels, Samples samples);

    std::string name_;
    int sampleRate_;
    int channels_;
    Samples samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace furrow
