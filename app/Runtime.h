#pragma once
// The running game: the engine, the settings store in the data folder, every
// registered component type, the scene list and the main loop. The
// executable, the scenario driver and the end-to-end tests all start the game
// through this one class, so they run exactly the same game.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace furrow {

class Engine;
class SceneLoader;
class Scenario;
class SettingsStore;

struct RuntimeOptions {
    bool headless = true;
    std::string dataDir;      // empty: the platform's data folder
    std::string assetDir;     // empty: the installed assets
    std::string scene;        // scene number or name to start in; empty: scene 0
    double frameTime = 1.0 / 60.0;  // simulated frame length when headless
};

class Runtime {
public:
    explicit Runtime(const RuntimeOptions& options, std::ostream& out);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Loads the scene list and opens the first scene; false (with the reason
    // logged) when the game's data cannot be read.
    bool start();

    Engine& engine();
    SettingsStore& store();
    SceneLoader& loader();
    Scenario& scenario();

    // Runs simulated frames for `seconds` of real time, or until quit.
    void runHeadless(double seconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace furrow
