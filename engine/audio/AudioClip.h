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

// What a clip is made of, without its samples: enough to know how long it
// plays and how a device would lay it out.
struct ClipShape {
    int sampleRate = 0;
    int channels = 1;
    std::size_t frames = 0;
    double length() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
    friend bool operator==(const ClipShape&, const ClipShape&) = default;
};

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
    // A clip of silence of that shape that stores no samples: what a device
    // that only keeps time (the simulated one) is handed, so the game's
    // sounds need not be synthesised for it. Same validation as above.
    static std::shared_ptr<const AudioClip> silent(std::string name, const ClipShape& shape);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channelCount() const { return channels_; }
    // Int16 for a silent clip.
    SampleFormat format() const;
    ClipShape shape() const { return {sampleRate_, channels_, frameCount()}; }
    // False for a silent clip (AudioClip::silent): its sample spans are empty
    // and every sample reads 0.
    bool hasSamples() const;

    // One frame holds one sample per channel.
    std::size_t frameCount() const { return sampleCount() / static_cast<std::size_t>(channels_); }
    // All samples of all channels (frameCount() * channelCount()).
    std::size_t sampleCount() const;
    // Duration at pitch 1, in seconds.
    double length() const { return static_cast<double>(frameCount()) / sampleRate_; }

    // The raw interleaved samples; the span of the other format (and both of
    // a silent clip) is empty.
    std::span<const std::int16_t> int16Samples() const;
    std::span<const float> floatSamples() const;

    // Sample of one channel at one frame as a float in [-1, 1], whatever the format.
    float sampleAt(std::size_t frame, int channel = 0) const;

private:
    // A silent clip keeps only its number of samples.
    struct Silence {
        std::size_t samples;
    };
    using Samples = std::variant<std::vector<std::int16_t>, std::vector<float>, Silence>;
    AudioClip(std::string name, int sampleRate, int channels, Samples samples);

    std::string name_;
    int sampleRate_;
    int channels_;
    Samples samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace furrow
