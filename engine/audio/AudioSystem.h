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
//
// The master volume is the listener's own volume (the base, 1 unless a
// setting lowers it) held down by whoever needs the game quiet: an advert, a
// window in the background, a menu's sound-off switch each keep a Hold with
// their reason, and the quietest hold wins. Releasing one never undoes
// another.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/VolumeHold.h"
#include "engine/core/Engine.h"
#include "engine/core/Hold.h"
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

    // Volume of all game audio now, 0..1: the lower of the base and every hold.
    float masterVolume() const { return device_->masterVolume(); }
    // The listener's own volume while nothing holds it down (clamped to 0..1;
    // not a number is refused with an error line).
    void setBaseVolume(float v);
    float baseVolume() const { return baseVolume_; }
    // Holds the master volume at `volume` or quieter until the Hold goes.
    [[nodiscard]] Hold holdVolume(VolumeHold reason, float volume);
    bool volumeHeld(VolumeHold reason) const { return volumeHolds_.has(static_cast<int>(reason)); }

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
    void applyMasterVolume();

    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    ClipLibrary& clips_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    float baseVolume_ = 1.0f;
    HoldSet volumeHolds_{[this] { applyMasterVolume(); }};
};

// Registers AudioSource and AudioListener, and lets scene data name the clips
// of the shared clip library.
void registerAudioTypes(TypeRegistry& registry);

}  // namespace furrow
