/*
 * Drives the device in two steps per frame: frameStart() advances time, and afterLateUpdate()
 * hands over the listener and then the settings of the enlisted sources. Sources enlist when they
 * get a voice, listeners when they are enabled, and both are held as Refs that can go empty, so
 * they are checked or swept before use. The master volume is worked out from the base and the
 * holds in one place, applyMasterVolume().
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/DistanceAttenuation.h"
#include "engine/core/TypeRegistry.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace furrow {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device, ClipLibrary& clips)
    : engine_(engine), device_(std::move(device)), clips_(clips) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setBaseVolume(float v) {
    // std::clamp() would let NaN through, since comparisons with it are false.
    if (std::isnan(v)) {
        logError("audio: master volume {} refused; it stays {}", v, baseVolume_);
        return;
    }
    baseVolume_ = std::clamp(v, 0.0f, 1.0f);
    applyMasterVolume();
}

Hold AudioSystem::holdVolume(VolumeHold reason, float volume) {
    if (std::isnan(volume)) {
        logError("audio: a hold at volume {} refused", volume);
        return {};
    }
    // The device is not touched here: volumeHolds_ is built with applyMasterVolume() as its
    // callback.
    return volumeHolds_.add(static_cast<int>(reason), std::clamp(volume, 0.0f, 1.0f));
}

void AudioSystem::applyMasterVolume() {
    // With a base of 0.8, a lowest hold of 0.3 gives 0.3 and one of 0.9 leaves 0.8; with no hold
    // the base stands in for it.
    device_->setMasterVolume(std::min(baseVolume_, volumeHolds_.lowest().value_or(baseVolume_)));
}

AudioSystem& AudioSystem::install(Engine& engine, AudioBackend backend, ClipLibrary& clips) {
    auto sys = std::make_shared<AudioSystem>(engine, createAudioDevice(backend), clips);
    if (backend == AudioBackend::OpenAL) clips.warmUpInBackground();
    // Taken before the move, which leaves sys null.
    AudioSystem& ref = *sys;
    engine.addSystem(std::move(sys));
    return ref;
}

AudioClipPtr AudioSystem::clip(std::string_view name) {
    return device_->rendersSamples() ? clips_.get(name) : clips_.silentStandIn(name);
}

void AudioSystem::frameStart() { device_->update(engine_.clock().realFrameTime()); }

void AudioSystem::enlist(AudioSource& s) { sources_.emplace_back(&s); }

void AudioSystem::enlist(AudioListener& l) {
    if (std::find(listeners_.begin(), listeners_.end(), Ref<AudioListener>(&l)) == listeners_.end())
        listeners_.emplace_back(&l);
}

void AudioSystem::delist(const AudioListener& l) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return !r || r.get() == &l; });
}

AudioListener* AudioSystem::listener() const {
    for (const auto& l : listeners_)
        if (l && l->isActiveAndEnabled()) return l.get();
    return nullptr;
}

float AudioSystem::blendedVolume(const AudioSource& s) const {
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    // Fully placed sources are faded by the device; partly placed ones get
    // their share of the fade here.
    if (blend <= 0.0f || blend >= 1.0f) return s.volume;
    const AudioListener* l = listener();
    const glm::vec3 ear = l ? l->transform().position() : glm::vec3(0.0f);
    // At volume 0.8, blend 0.5 and 8 metres the gain is 0.5, so the result is 0.8 * (0.5 + 0.25) =
    // 0.6. With no active listener the distance is measured from the world origin.
    const float fade = DistanceAttenuation::gainAt(glm::distance(ear, s.transform().position()));
    return s.volume * ((1.0f - blend) + blend * fade);
}

void AudioSystem::afterLateUpdate() {
    if (const AudioListener* l = listener()) {
        const Transform& t = l->transform();
        device_->setListener(t.position(), t.forward(), t.up());
    }
    // Must come before the loop, which dereferences each Ref without a check.
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    for (const auto& r : sources_) {
        AudioSource& s = *r;
        // Settings changed straight on the fields (by scene data or a binding) take effect here.
        if (s.clip.name != s.boundClip_) s.prepare();
        else s.apply();
    }
}

void registerAudioTypes(TypeRegistry& registry) {
    registry.add<AudioSource>();
    registry.add<AudioListener>();
    AssetCatalog::global().setKind(AudioClip::kAssetKind,
                                   [](std::string_view name) { return ClipLibrary::shared().has(name); });
}

}  // namespace furrow
