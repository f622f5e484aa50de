// Fuzzes the scene and prefab loader: each input is read as a scene file and
// as a prefab (built under a dark holder so no component wakes). The real
// prefabs, data assets and models are there to be referred to, and every
// engine and game type is registered, as in the game.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"

namespace fs = std::filesystem;
using namespace furrow;

namespace {
fs::path assetCopy;
Engine* engine = nullptr;

void writeFile(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                     static_cast<std::streamsize>(size));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::setEcho(false);
    assetCopy = fs::temp_directory_path() / ("furrow-fuzz-scene-" + std::to_string(::getpid()));
    fs::remove_all(assetCopy);
    fs::create_directories(assetCopy / "scenes");
    for (const char* folder : {"prefabs", "data", "models"})
        fs::copy(fs::path(FURROW_SOURCE_ASSETS) / folder, assetCopy / folder, fs::copy_options::recursive);
    registerEngineTypes(assetCopy.string());
    game::registerGame();
    engine = new Engine();  // lives for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeFile(assetCopy / "scenes" / "fuzz.json", data, size);
    writeFile(assetCopy / "prefabs" / "fuzz_input.json", data, size);
    SceneLoader loader(*engine, assetCopy.string());  // a fresh prefab cache for every input
    {
        auto scene = engine->makeScene("Fuzz", 99);
        (void)loader.loadScene("scenes/fuzz.json", *scene);
    }
    Object& dark = engine->createObject("(fuzz)");
    dark.setActive(false);
    if (Object* o = loader.instantiate("fuzz_input", &dark)) engine->destroy(*o);
    engine->destroy(dark);
    engine->runFrames(1);  // destruction happens at the end of a frame
    return 0;
}
