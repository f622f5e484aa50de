#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>
#include <span>
#include <string>

namespace furrow {

// The audio backend on OpenAL Soft: one source per voice, one buffer per clip
// (uploaded on first use and shared by every voice that plays the clip).
class OpenALDevice final : public AudioDevice {
public:
    // Sounds the output device mixes at once (mono, stereo); a voice asked
    // for past them is silent.
    static constexpr int kMonoVoices = 48;
    static constexpr int kStereoVoices = 8;

    // Opens the named output device, or the system's default one when the name
    // is empty. Returns nullptr, with an error in the log, when it can't.
    static std::unique_ptr<OpenALDevice> open(const std::string& deviceName = {});

    // Opens an OpenAL Soft loopback device that mixes mono float samples at
    // sampleRate into memory instead of a sound card. Its mix advances only in
    // update(realDt), which renders exactly that much time (carrying fractions
    // of a frame over) into lastMix(). Returns nullptr, with an error in the
    // log, when the ALC_SOFT_loopback extension or that format is missing.
    static std::unique_ptr<OpenALDevice> openLoopback(int sampleRate);

    ~OpenALDevice() override;
    OpenALDevice(const OpenALDevice&) = delete;
    OpenALDevice& operator=(const OpenALDevice&) = delete;

    bool isLoopback() const;
    // The samples rendered by the latest update() of a loopback device.
    std::span<const float> lastMix() const;

    AudioBackend backend() const override { return AudioBackend::OpenAL; }
    bool rendersSamples() const override { return true; }

    VoiceId createVoice() override;
    void destroyVoice(VoiceId voice) override;
    bool hasVoice(VoiceId voice) const override;

    void setClip(VoiceId voice, AudioClipPtr clip) override;
    AudioClipPtr clip(VoiceId voice) const override;
    void setVolume(VoiceId voice, float volume) override;
    float volume(VoiceId voice) const override;
    void setPitch(VoiceId voice, float pitch) override;
    float pitch(VoiceId voice) const override;
    void setLoop(VoiceId voice, bool loop) override;
    bool isLooping(VoiceId voice) const override;

    void play(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void stop(VoiceId voice) override;
    VoiceState state(VoiceId voice) const override;

    double playPosition(VoiceId voice) const override;
    void setPlayPosition(VoiceId voice, double seconds) override;

    void setSpatial(VoiceId voice, bool spatial) override;
    void setPosition(VoiceId voice, glm::vec3 position) override;
    void setListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) override;

    void setMasterVolume(float volume) override;
    float masterVolume() const override;

    void update(double realDt) override;

private:
    struct Impl;
    explicit OpenALDevice(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace furrow
