#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstddef>
#include <unordered_map>

namespace furrow {

// The silent backend: every voice behaves as on a real device, but nothing is
// heard and time moves only by the realDt handed to update(). Used headless,
// when no sound device exists, and by tests that run on simulated clocks.
class SimulatedAudioDevice final : public AudioDevice {
public:
    AudioBackend backend() const override { return AudioBackend::Simulated; }
    bool rendersSamples() const override { return false; }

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
    float masterVolume() const override { return master_; }

    void update(double realDt) override;

    // What a real device would apply to the voice's samples: its volume times
    // the master volume, times the distance fade of a spatial voice. A voice
    // that is not playing still reports the gain it would play at.
    float effectiveGain(VoiceId voice) const;
    std::size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        AudioClipPtr clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool spatial = false;
        glm::vec3 position{0.0f};
        VoiceState state = VoiceState::Stopped;
        double position_s = 0.0;
    };

    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    static void advance(Voice& voice, double clipSeconds);

    std::unordered_map<std::uint32_t, Voice> voices_;
    std::uint32_t nextId_ = 1;
    float master_ = 1.0f;
    glm::vec3 listener_{0.0f};
};

}  // namespace furrow
