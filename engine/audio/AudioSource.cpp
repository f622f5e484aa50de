/*
 * Turns the component's plain fields into calls on one device voice, which the first prepare()
 * creates and onDestroy() gives back. play() goes through prepare(), which binds the clip and
 * pushes the settings with apply(), and only then starts the voice. The audio system calls the
 * same two helpers during its frame pass, so they must not disturb a sound that is already
 * running. Without an audio system, playback calls have no effect and queries return neutral
 * values. The listener's static functions use the current engine, its enable hooks the component's
 * own.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace furrow {

void AudioSource::reflect(Reflector<AudioSource>& r) {
    r.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .op("Play", &AudioSource::play)
        .op("Pause", &AudioSource::pause)
        .op("UnPause", &AudioSource::unPause)
        .op("Stop", &AudioSource::stop)
        .op("SetVolume", &AudioSource::setVolume)
        .op("SetPitch", &AudioSource::setPitch);
}

AudioSystem* AudioSource::system() const { return AudioSystem::of(engine()); }

bool AudioSource::prepare() {
    AudioSystem* sys = system();
    if (!sys) return false;
    AudioDevice& device = sys->device();
    if (!hasVoice_ || !device.hasVoice(voice_)) {
        voice_ = device.createVoice();
        hasVoice_ = true;
        // A fresh voice carries no clip. Forgetting the bound name makes the comparison below bind
        // it again even when the name itself has not changed.
        boundClip_.clear();
        sys->enlist(*this);
    }
    // Binding stops the voice at position 0, so it happens only when the name differs.
    if (clip.name != boundClip_) {
        device.setClip(voice_, clip.empty() ? nullptr : sys->clip(clip.name));
        // Recorded even when the lookup gave null, so an unknown name is looked up once and not
        // again every frame.
        boundClip_ = clip.name;
    }
    apply();
    return device.clip(voice_) != nullptr;
}

void AudioSource::apply() {
    AudioSystem* sys = system();
    if (!sys || !hasVoice_) return;
    AudioDevice& device = sys->device();
    // Muting leaves the volume field alone, so clearing mute brings the old level back.
    device.setVolume(voice_, mute ? 0.0f : sys->blendedVolume(*this));
    device.setPitch(voice_, pitch);
    device.setLoop(voice_, loop);
    // At a blend of 0.5 the voice stays non-spatial, because blendedVolume() has already worked
    // the distance into the gain; placing it too would fade it twice.
    const bool placed = spatialBlend >= 1.0f;
    device.setSpatial(voice_, placed);
    if (placed) device.setPosition(voice_, transform().position());
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        logError("audio: '{}' cannot play while it is inactive", object().path());
        return;
    }
    if (!prepare()) {
        if (system()) logError("audio: '{}' has no clip to play ('{}')", object().path(), clip.name);
        return;
    }
    pausedByDeactivation_ = false;
    system()->device().play(voice_);
}

void AudioSource::pause() {
    if (AudioSystem* sys = system(); sys && hasVoice_) sys->device().pause(voice_);
}

void AudioSource::unPause() {
    if (AudioSystem* sys = system(); sys && hasVoice_) sys->device().resume(voice_);
}

void AudioSource::stop() {
    // Stopping a hidden source also cancels its automatic resume; otherwise onEnable() would take
    // that path and return before looking at playOnAwake.
    pausedByDeactivation_ = false;
    if (AudioSystem* sys = system(); sys && hasVoice_) sys->device().stop(voice_);
}

VoiceState AudioSource::state() const {
    AudioSystem* sys = system();
    return sys && hasVoice_ ? sys->device().state(voice_) : VoiceState::Stopped;
}

bool AudioSource::isPlaying() const { return state() == VoiceState::Playing; }
bool AudioSource::isPaused() const { return state() == VoiceState::Paused; }

double AudioSource::time() const {
    AudioSystem* sys = system();
    return sys && hasVoice_ ? sys->device().playPosition(voice_) : 0.0;
}

void AudioSource::setTime(double seconds) {
    if (AudioSystem* sys = system(); sys && hasVoice_) sys->device().setPlayPosition(voice_, seconds);
}

void AudioSource::setClip(const Asset<AudioClip>& c) {
    if (c == clip) return;
    clip = c;
    // Without a voice the new clip just waits in the field until play() prepares one.
    if (hasVoice_) prepare();
}

void AudioSource::setVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    apply();
}

void AudioSource::setPitch(float p) {
    pitch = std::clamp(p, AudioDevice::kMinPitch, AudioDevice::kMaxPitch);
    apply();
}

void AudioSource::setLoop(bool l) {
    loop = l;
    apply();
}

AudioClipPtr AudioSource::clipData() {
    AudioSystem* sys = system();
    if (!sys || clip.empty()) return nullptr;
    return sys->clip(clip.name);
}

void AudioSource::onEnable() {
    // Coming back after its object was hidden: carry on where it was.
    if (pausedByDeactivation_) {
        pausedByDeactivation_ = false;
        unPause();
        return;
    }
    // A voice that is already playing is not restarted, and an empty clip is skipped so that
    // play() logs no error for it.
    if (playOnAwake && !isPlaying() && !clip.empty()) play();
}

void AudioSource::onDisable() {
    // Only a playing voice is marked, so one that game code had paused stays paused when the
    // object comes back.
    if (isPlaying()) {
        pause();
        pausedByDeactivation_ = true;
    }
}

void AudioSource::onDestroy() {
    if (AudioSystem* sys = system(); sys && hasVoice_) sys->device().destroyVoice(voice_);
    hasVoice_ = false;
}

// ---- listener ----

void AudioListener::reflect(Reflector<AudioListener>&) {}

namespace {
AudioSystem* currentAudio() {
    Engine* e = Engine::current();
    return e ? AudioSystem::of(*e) : nullptr;
}
}  // namespace

float AudioListener::volume() {
    AudioSystem* sys = currentAudio();
    return sys ? sys->masterVolume() : 1.0f;
}

void AudioListener::setBaseVolume(float v) {
    if (AudioSystem* sys = currentAudio()) sys->setBaseVolume(v);
}

Hold AudioListener::hold(VolumeHold reason, float volume) {
    AudioSystem* sys = currentAudio();
    return sys ? sys->holdVolume(reason, volume) : Hold{};
}

bool AudioListener::held(VolumeHold reason) {
    AudioSystem* sys = currentAudio();
    return sys && sys->volumeHeld(reason);
}

void AudioListener::onEnable() {
    if (AudioSystem* sys = AudioSystem::of(engine())) sys->enlist(*this);
}

void AudioListener::onDisable() {
    if (AudioSystem* sys = AudioSystem::of(engine())) sys->delist(*this);
}

}  // namespace furrow
