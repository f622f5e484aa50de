#pragma once

#include "engine/audio/AudioClip.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace furrow {

// The game's sounds by name. Each name has a recipe that builds its clip the
// first time the clip is asked for (or earlier, when the library is warmed up
// in the background); the same name always builds the same samples. Scene
// data names clips with Asset<AudioClip>, and the asset catalog checks those
// names against the shared library.
//
// Thread-safe: the background warm-up and the main thread may ask for the
// same clip at once; it is built exactly once.
class ClipLibrary {
public:
    using Recipe = std::function<AudioClipPtr()>;

    ClipLibrary() = default;
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // The process's library, holding the synthesized stock sounds
    // (synth/StockClips.h); the audio system plays from it unless told otherwise.
    static ClipLibrary& shared();

    // A recipe under a name (replacing an earlier one, and its clip, if built).
    // `loops`: the clip is made to repeat seamlessly. `shape`: what the recipe
    // will build, when that is known without building it (the stock sounds
    // know their lengths); it lets silentStandIn() skip the build.
    void add(std::string name, Recipe recipe, bool loops = false, std::optional<ClipShape> shape = std::nullopt);
    // A clip that already exists, under its own name.
    void add(AudioClipPtr clip, bool loops = false);

    bool has(std::string_view name) const;
    bool loops(std::string_view name) const;
    bool isBuilt(std::string_view name) const;
    std::vector<std::string> names() const;

    // The clip of that name, built now if it has not been yet; null (with an
    // error in the log) for an unknown name or a recipe that fails.
    AudioClipPtr get(std::string_view name);

    // A silent clip (AudioClip::silent) of the same name, rate, channels and
    // length as get(name), the same one each time; null where get() is null.
    // For a device that only keeps time: with a declared shape the recipe
    // never runs, otherwise the real clip is built once to measure it.
    AudioClipPtr silentStandIn(std::string_view name);

    // Builds every clip not built yet, on this thread.
    void warmUp();
    // Builds them on one worker thread, short sounds first, while the game
    // starts; get() on a clip the worker has not reached builds it at once.
    void warmUpInBackground();
    // Waits for the background warm-up, if one runs.
    void finishWarmUp();

private:
    struct Entry {
        Recipe recipe;
        bool loops = false;
        std::once_flag once;
        AudioClipPtr clip;
        std::atomic<bool> built{false};
        std::optional<ClipShape> shape;  // declared with the recipe
        std::once_flag silentOnce;
        AudioClipPtr silent;
    };
    std::shared_ptr<Entry> find(std::string_view name) const;
    static AudioClipPtr build(Entry& e, std::string_view name);

    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Entry>, std::less<>> entries_;
    std::thread worker_;
    std::atomic<bool> stopWorker_{false};
};

}  // namespace furrow
