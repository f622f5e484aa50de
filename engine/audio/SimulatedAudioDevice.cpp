/*
 * Keeps voices as plain records and works out by arithmetic what playback would have done, without
 * touching any sound hardware. Control calls change a voice's state and position directly.
 * update() then moves the playing voices along through advance(), which is also what
 * setPlayPosition() uses, so the end of a clip is handled in one place. A voice that is Playing or
 * Paused has a clip, because play() refuses one without and setClip() stops the voice; advance()
 * depends on that.
 */
#include "engine/audio/SimulatedAudioDevice.h"

#include "engine/audio/DistanceAttenuation.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace furrow {

// Ids only count up, so the id of a destroyed voice keeps being ignored unless the counter wraps.
VoiceId SimulatedAudioDevice::createVoice() {
    const VoiceId id{nextId_++};
    voices_.emplace(id.value, Voice{});
    return id;
}

void SimulatedAudioDevice::destroyVoice(VoiceId voice) { voices_.erase(voice.value); }

bool SimulatedAudioDevice::hasVoice(VoiceId voice) const { return find(voice) != nullptr; }

// The pointer stays valid while other voices come and go, but not once this voice is destroyed.
SimulatedAudioDevice::Voice* SimulatedAudioDevice::find(VoiceId voice) {
    const auto it = voices_.find(voice.value);
    return it == voices_.end() ? nullptr : &it->second;
}

const SimulatedAudioDevice::Voice* SimulatedAudioDevice::find(VoiceId voice) const {
    const auto it = voices_.find(voice.value);
    return it == voices_.end() ? nullptr : &it->second;
}

// A null clip is accepted and leaves a voice that play() ignores.
void SimulatedAudioDevice::setClip(VoiceId voice, AudioClipPtr clip) {
    if (Voice* v = find(voice)) {
        v->clip = std::move(clip);
        v->state = VoiceState::Stopped;
        v->position_s = 0.0;
    }
}

AudioClipPtr SimulatedAudioDevice::clip(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->clip : nullptr;
}

void SimulatedAudioDevice::setVolume(VoiceId voice, float volume) {
    if (Voice* v = find(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

float SimulatedAudioDevice::volume(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->volume : 0.0f;
}

void SimulatedAudioDevice::setPitch(VoiceId voice, float pitch) {
    if (Voice* v = find(voice)) v->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

float SimulatedAudioDevice::pitch(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->pitch : 1.0f;
}

void SimulatedAudioDevice::setLoop(VoiceId voice, bool loop) {
    if (Voice* v = find(voice)) v->loop = loop;
}

bool SimulatedAudioDevice::isLooping(VoiceId voice) const {
    const Voice* v = find(voice);
    return v && v->loop;
}

// Starts from the beginning whatever the state was, so a paused voice restarts here; resume() is
// the call that keeps its position.
void SimulatedAudioDevice::play(VoiceId voice) {
    Voice* v = find(voice);
    if (!v || !v->clip) return;
    v->state = VoiceState::Playing;
    v->position_s = 0.0;
}

void SimulatedAudioDevice::pause(VoiceId voice) {
    Voice* v = find(voice);
    if (v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void SimulatedAudioDevice::resume(VoiceId voice) {
    Voice* v = find(voice);
    if (v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
}

void SimulatedAudioDevice::stop(VoiceId voice) {
    if (Voice* v = find(voice)) {
        v->state = VoiceState::Stopped;
        v->position_s = 0.0;
    }
}

VoiceState SimulatedAudioDevice::state(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->state : VoiceState::Stopped;
}

double SimulatedAudioDevice::playPosition(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->position_s : 0.0;
}

// Seeks by going back to 0 and advancing from there, so a target past the end wraps or finishes as
// in normal playback. A paused voice stays paused unless the seek finishes it.
void SimulatedAudioDevice::setPlayPosition(VoiceId voice, double seconds) {
    Voice* v = find(voice);
    if (!v || (v->state != VoiceState::Playing && v->state != VoiceState::Paused)) return;
    v->position_s = 0.0;
    advance(*v, std::max(seconds, 0.0));
}

// Moves a playing or paused voice on by clipSeconds, wrapping or finishing it
// at the end of its clip.
void SimulatedAudioDevice::advance(Voice& voice, double clipSeconds) {
    const double length = voice.clip->length();
    voice.position_s += clipSeconds;
    if (voice.position_s < length) return;
    if (voice.loop) {
        voice.position_s = std::fmod(voice.position_s, length);
    } else {
        voice.state = VoiceState::Finished;
        voice.position_s = 0.0;
    }
}

void SimulatedAudioDevice::setSpatial(VoiceId voice, bool spatial) {
    if (Voice* v = find(voice)) v->spatial = spatial;
}

void SimulatedAudioDevice::setPosition(VoiceId voice, glm::vec3 position) {
    if (Voice* v = find(voice)) v->position = position;
}

// Only the position matters, since effectiveGain() looks at distance and not at direction.
void SimulatedAudioDevice::setListener(glm::vec3 position, glm::vec3, glm::vec3) { listener_ = position; }

void SimulatedAudioDevice::setMasterVolume(float volume) { master_ = std::clamp(volume, 0.0f, 1.0f); }

void SimulatedAudioDevice::update(double realDt) {
    if (realDt <= 0.0) return;
    for (auto& [id, voice] : voices_)
        if (voice.state == VoiceState::Playing) advance(voice, realDt * voice.pitch);
}

// With volume 0.5 and master 0.8, a non-spatial voice gives 0.4; a spatial one multiplies that by
// its fade.
float SimulatedAudioDevice::effectiveGain(VoiceId voice) const {
    const Voice* v = find(voice);
    if (!v) return 0.0f;
    float gain = v->volume * master_;
    if (v->spatial) gain *= DistanceAttenuation::gainAt(glm::distance(v->position, listener_));
    return gain;
}

}  // namespace furrow
