/*
 * Stores a clip as 16-bit samples, float samples or just a length of silence, in a single variant.
 * The factories check the shape first and then hand out shared pointers to const clips; the
 * constructor itself checks nothing. Readers branch on the variant, and sampleAt gives one float
 * view over all three forms.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace furrow {

namespace {

// Maps -32768 to exactly -1 and 32767 to just under 1.
constexpr float kInt16Scale = 1.0f / 32768.0f;

void validate(int sampleRate, int channels, std::size_t sampleCount) {
    // Channels are checked first because the last test divides by them. Five stereo samples are
    // refused; six make three frames.
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("AudioClip: channels must be 1 or 2");
    if (sampleRate <= 0)
        throw std::invalid_argument("AudioClip: sample rate must be positive");
    if (sampleCount == 0 || sampleCount % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("AudioClip: samples must hold a whole, non-zero number of frames");
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, Samples samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::fromInt16(std::string name, int sampleRate, int channels,
                                                      std::vector<std::int16_t> samples) {
    // The size has to be read before the vector is moved away below.
    validate(sampleRate, channels, samples.size());
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, channels, Samples(std::move(samples))));
}

std::shared_ptr<const AudioClip> AudioClip::fromFloat(std::string name, int sampleRate, int channels,
                                                      std::vector<float> samples) {
    validate(sampleRate, channels, samples.size());
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, channels, Samples(std::move(samples))));
}

std::shared_ptr<const AudioClip> AudioClip::silent(std::string name, const ClipShape& shape) {
    // A negative channel count is raised to 0 before the unsigned cast, which would otherwise turn
    // it into a huge number; validate then rejects it. 100 stereo frames become a length of 200,
    // with no buffer allocated.
    const std::size_t samples = shape.frames * static_cast<std::size_t>(std::max(shape.channels, 0));
    validate(shape.sampleRate, shape.channels, samples);
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), shape.sampleRate, shape.channels, Samples(Silence{samples})));
}

SampleFormat AudioClip::format() const {
    // Silence reports Int16 as well, so use hasSamples to tell whether there is data.
    return std::holds_alternative<std::vector<float>>(samples_) ? SampleFormat::Float32 : SampleFormat::Int16;
}

bool AudioClip::hasSamples() const { return !std::holds_alternative<Silence>(samples_); }

// Counts samples over all channels; divide by the channel count to get frames.
std::size_t AudioClip::sampleCount() const {
    return std::visit([](const auto& v) -> std::size_t {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Silence>) return v.samples;
        else return v.size();
    }, samples_);
}

// The span points into the clip's own storage, so the clip must outlive it. Float and silent clips
// give an empty span.
std::span<const std::int16_t> AudioClip::int16Samples() const {
    if (const auto* v = std::get_if<std::vector<std::int16_t>>(&samples_)) return *v;
    return {};
}

std::span<const float> AudioClip::floatSamples() const {
    if (const auto* v = std::get_if<std::vector<float>>(&samples_)) return *v;
    return {};
}

float AudioClip::sampleAt(std::size_t frame, int channel) const {
    // Channels are interleaved: stereo frame 3, channel 1 is index 7. Only this combined index is
    // range-checked, so the channel must be below the channel count.
    const std::size_t index = frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
    if (const auto* v = std::get_if<std::vector<std::int16_t>>(&samples_))
        return static_cast<float>(v->at(index)) * kInt16Scale;
    if (const auto* s = std::get_if<Silence>(&samples_)) {
        // Throws the same exception type as at() does for stored samples, so silent clips end in
        // the same way.
        if (index >= s->samples) throw std::out_of_range("AudioClip::sampleAt: past the end of the clip");
        return 0.0f;
    }
    return std::get<std::vector<float>>(samples_).at(index);
}

}  // namespace furrow
