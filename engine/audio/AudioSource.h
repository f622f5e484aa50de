#pragma once
// An audio channel on an object: one clip, played, paused and stopped by game
// code, UI bindings or scene data. Its play position runs on the real clock
// (the device's), so a paused or slowed game keeps its music going.
//
// Scene data:
//   { "type": "AudioSource", "clip": "MenuMusic", "volume": 0.8, "loop": true,
//     "playOnAwake": false, "spatialBlend": 0 }
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/VolumeHold.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Hold.h"

#include <string>

namespace furrow {

class AudioSystem;

class AudioSource : public Component {
public:
    // Settings; code may change them at any time (the audio system applies
    // them every frame), or through the setters below to apply them at once.
    Asset<AudioClip> clip;      // a clip of the clip library, by name
    float volume = 1.0f;        // 0..1
    float pitch = 1.0f;         // playback speed: 2 plays an octave up, in half the time
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;    // starts playing each time the source becomes active
    float spatialBlend = 0.0f;  // 0: heard everywhere alike; 1: placed in the world, fading with distance

    static void reflect(Reflector<AudioSource>& r);

    // Starts the clip from its beginning. A source that is not active and
    // enabled, or has no clip, does not play (a warning says why).
    void play();
    // Holds a playing clip where it is; unPause() carries on from there.
    void pause();
    void unPause();
    // Stops and rewinds.
    void stop();

    bool isPlaying() const;
    bool isPaused() const;
    VoiceState state() const;
    // Play position in seconds of the clip (wraps on a loop; 0 when stopped
    // or when a one-shot has run out).
    double time() const;
    void setTime(double seconds);

    // A different clip stops the source (the same one leaves it alone).
    void setClip(const Asset<AudioClip>& c);
    void setClip(std::string name) { setClip(Asset<AudioClip>{std::move(name)}); }
    void setVolume(float v);
    void setPitch(float p);
    void setLoop(bool l);
    // The clip the source plays, built on first use (a silent stand-in of the
    // same length on the simulated device); null when none is set or known.
    AudioClipPtr clipData();
    // The device voice behind the source (valid once it has played or had a
    // clip set while an audio system runs), for tools and checks.
    VoiceId voice() const { return voice_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;
    AudioSystem* system() const;
    // Makes the voice exist and carry the current clip; false when there is
    // no audio system or no clip.
    bool prepare();
    void apply();  // volume, pitch, loop and placement onto the voice

    VoiceId voice_{};
    bool hasVoice_ = false;
    std::string boundClip_;        // the clip name the voice holds
    bool pausedByDeactivation_ = false;
};

// Where the game is heard from: usually on the camera. The first active
// listener counts. Its static volume is the master volume of all game audio.
class AudioListener : public Component {
public:
    static void reflect(Reflector<AudioListener>& r);

    // Master volume (0..1) of the current engine's audio now; 1 when it has none.
    static float volume();
    // The listener's own volume, the master volume while nothing holds it down.
    static void setBaseVolume(float v);
    // Holds the master volume of the current engine's audio down (an empty
    // Hold when there is no audio); see AudioSystem.
    [[nodiscard]] static Hold hold(VolumeHold reason, float volume);
    static bool held(VolumeHold reason);

    void onEnable() override;
    void onDisable() override;
};

}  // namespace furrow
