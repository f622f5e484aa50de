#pragma once
// The engine's audio: the sound device, the clip library, and the per-frame
// upkeep of every AudioSource and AudioListener.
//
//   AudioSystem::install(engine, AudioBackend::OpenAL);     // the game
//   AudioSystem::install(engine, AudioBackend::Simulated);  // tests, headless
//
// Every frame it advances the device by the engine's real frame time (so
// sound keeps going at speed 0), and after the frame's movement places the
// listener and spatial sources and applies changed source settings.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string_view>
#include <vector>

namespace furrow {

class AudioSource;
class AudioListener;
class TypeRegistry;

class AudioSystem final : public EngineSystem {
public:
    AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device, ClipLibrary& clips = ClipLibrary::shared());
    ~AudioSystem() override;

    // Creates the system on a device of that kind (OpenAL falls back to the
    // simulated one when no output opens) and adds it to the engine. On
    // OpenAL (the game) the clip library starts building every clip on a
    // worker thread, so sounds are ready by the time the menu wants them.
    static AudioSystem& install(Engine& engine, AudioBackend backend, ClipLibrary& clips = ClipLibrary::shared());
    // The system of the engine, or null.
    static AudioSystem* of(const Engine& engine) { return engine.system<AudioSystem>(); }

    AudioDevice& device() { return *device_; }
    ClipLibrary& clips() { return clips_; }
    // The clip of that name as this device plays it: the synthesised one on a
    // device that renders samples, a silent stand-in of the same length on
    // one that only keeps time (headless play synthesises nothing). Null for
    // an unknown name.
    AudioClipPtr clip(std::string_view name);

    // Volume of all game audio, 0..1.
    void setMasterVolume(float v) { device_->setMasterVolume(v); }
    float masterVolume() const { return device_->masterVolume(); }

    void frameStart() override;
    void afterLateUpdate() override;

private:
    friend class AudioSource;
    friend class AudioListener;
    void enlist(AudioSource& s);
    void enlist(AudioListener& l);
    void delist(const AudioListener& l);
    AudioListener* listener() const;
    float blendedVolume(const AudioSource& s) const;

    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    ClipLibrary& clips_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
};

// Registers AudioSource and AudioListener, and lets scene data name the clips
// of the shared clip library.
void registerAudioTypes(TypeRegistry& registry);

}  // namespace furrow
