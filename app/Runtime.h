#pragma once
// The running game: the engine with every system (physics, rendering, UI and
// input, audio), the settings store in the data folder, every registered
// component type, the scene list and the main loop. The executable, the
// scenario driver and the end-to-end tests all start the game through this
// one class, so they run exactly the same game.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace furrow {

class Engine;
class SceneLoader;
class Scenario;
class SettingsStore;

enum class Display {
    None,       // nothing drawn: a recording renderer (tests)
    Offscreen,  // real rendering into an invisible surface (headless screenshots)
    Window,     // the game window
};

struct RuntimeOptions {
    Display display = Display::None;
    bool realAudio = false;   // OpenAL; otherwise a silent device with the same behaviour
    bool fullscreen = false;
    int width = 1280, height = 720;  // the window, in pixels (landscape)
    std::string dataDir;      // empty: the platform's data folder
    std::string assetDir;     // empty: the installed assets
    std::string scene;        // scene number or name to start in; empty: scene 0
    double frameTime = 1.0 / 60.0;  // simulated frame length when headless
    std::string shotsDir = ".";     // where relative screenshot names go
    bool drawEveryFrame = false;    // offscreen: draw every frame, not only the screenshots (benchmarks)
    int drawInterval = 1;           // with drawEveryFrame: every this many frames (memory benchmarks)
    double perfLog = 0.0;           // window: a frame-time log line every this many seconds; 0 for none
    // The stand-in ad network's settings (kits/ads/AdNetworkSettings.h,
    // "fill=0.8,latency=1.5"); nothing: the run has no ad network, so no ad
    // manager and every video offer hidden (tests, scripts, headless play).
    std::optional<std::string> ads;
    // The stand-in consent service's settings ("required", "not-required,offline"),
    // installed with the ad network.
    std::string consent;
};

class Runtime {
public:
    explicit Runtime(const RuntimeOptions& options, std::ostream& out);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Loads the scene list and opens the first scene; false (with the reason
    // logged) when the game's data cannot be read. Each run holds the data
    // folder's lock; a run that cannot take it (another copy of the game is
    // running there) opens the store read-only: it shows the saved progress,
    // writes nothing to the folder, and says so on screen.
    bool start();

    Engine& engine();
    SettingsStore& store();
    SceneLoader& loader();
    Scenario& scenario();

    // The longest headless run: a day of simulated play.
    static constexpr double kMaxHeadlessSeconds = 24.0 * 60 * 60;

    // Runs simulated frames for `seconds` of real time, or until quit; a
    // time that is not a number from 0 to kMaxHeadlessSeconds is refused
    // with an error line and runs nothing.
    void runHeadless(double seconds);
    // The interactive loop on the real clock, until the window closes or the game quits.
    int runWindowed();
    // Renders the current frame to a PNG; false with the reason logged.
    bool screenshot(const std::string& file);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace furrow
