#pragma once

#include "engine/audio/AudioClip.h"

#include <glm/vec3.hpp>

#include <compare>
#include <cstdint>
#include <memory>

namespace furrow {

// Names one voice (an audio channel) of one device. Ids are never reused, so an
// id kept after destroyVoice() simply names nothing: setters ignore it and
// getters report a stopped, silent voice.
struct VoiceId {
    std::uint32_t value = 0;
    friend auto operator<=>(const VoiceId&, const VoiceId&) = default;
};

enum class VoiceState {
    Stopped,   // never played, stopped, or given a new clip; position 0
    Playing,
    Paused,    // keeps its position; resume() carries on from there
    Finished,  // a non-looping clip ran out; position back at 0, like OpenAL
};

enum class AudioBackend { OpenAL, Simulated };

// The engine's sound output. One device serves the whole game; the game's audio
// channels are voices of it. All calls come from the main thread.
//
// Semantics shared by every backend:
// - play() starts the clip from 0 (also when paused or playing); without a clip
//   it does nothing.
// - pause() acts only on a playing voice, resume() only on a paused one.
// - stop() and setClip() leave the voice Stopped at position 0.
// - playPosition() is in seconds of clip time (pitch 2 advances it twice as
//   fast); it wraps at the loop point of a looping voice. A non-looping voice
//   that runs out becomes Finished and reports 0, never the clip length, so the
//   end of a one-shot is seen in state(), not in the position.
// - setPlayPosition() moves a playing or paused voice (wrapping when looping,
//   finishing it when past the end of a one-shot); a stopped voice stays at 0.
// - Volumes are clamped to [0, 1]; pitch to [kMinPitch, kMaxPitch].
// - Voices are not spatial by default: they play at full volume wherever the
//   listener is. A spatial voice (mono clips only) is attenuated with distance
//   as DistanceAttenuation describes.
class AudioDevice {
public:
    static constexpr float kMinPitch = 0.125f;
    static constexpr float kMaxPitch = 8.0f;

    virtual ~AudioDevice() = default;

    virtual AudioBackend backend() const = 0;
    // Whether the device turns clips' samples into sound. One that does not
    // (the simulated device) only keeps time, and is handed silent clips of
    // the same shape (ClipLibrary::silentStandIn) instead of synthesised ones.
    virtual bool rendersSamples() const = 0;

    virtual VoiceId createVoice() = 0;
    virtual void destroyVoice(VoiceId voice) = 0;
    virtual bool hasVoice(VoiceId voice) const = 0;

    virtual void setClip(VoiceId voice, AudioClipPtr clip) = 0;
    virtual AudioClipPtr clip(VoiceId voice) const = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual float volume(VoiceId voice) const = 0;
    virtual void setPitch(VoiceId voice, float pitch) = 0;
    virtual float pitch(VoiceId voice) const = 0;
    virtual void setLoop(VoiceId voice, bool loop) = 0;
    virtual bool isLooping(VoiceId voice) const = 0;

    virtual void play(VoiceId voice) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual VoiceState state(VoiceId voice) const = 0;
    bool isPlaying(VoiceId voice) const { return state(voice) == VoiceState::Playing; }

    virtual double playPosition(VoiceId voice) const = 0;
    virtual void setPlayPosition(VoiceId voice, double seconds) = 0;

    virtual void setSpatial(VoiceId voice, bool spatial) = 0;
    virtual void setPosition(VoiceId voice, glm::vec3 position) = 0;
    virtual void setListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) = 0;

    // The volume of all game audio (the listener's gain), clamped to [0, 1].
    virtual void setMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;

    // Called once per frame with the real (unscaled) frame time in seconds, so
    // sound keeps its pace while the game clock is slowed or stopped.
    virtual void update(double realDt) = 0;
};

// Opens the backend asked for. OpenAL falls back to a silent simulated device,
// with an error in the log, when no output device can be opened; check
// backend() to see which one was made. Never returns nullptr.
std::unique_ptr<AudioDevice> createAudioDevice(AudioBackend kind);

}  // namespace furrow
