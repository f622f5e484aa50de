/*
 * Builds the whole game from its options and drives it, on simulated time or in a window loop on
 * the real clock. The constructor locks the data folder, chooses a renderer, creates the engine
 * with its systems and registers the script commands; start() then reads the scene list and opens
 * the first scene. After that runHeadless() steps frames of fixed length, while runWindowed()
 * handles events, runs frames of measured length and shows them. Everything is shared through
 * Impl, whose engine holds the systems and services that the plain pointers refer to, so the
 * destructor takes it apart in a set order.
 */
#include "app/Runtime.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include <thread>
#include <ostream>

#include "app/BackgroundMute.h"
#include "app/FrameReport.h"
#include "app/MemoryTrim.h"
#include "app/InputBridge.h"
#include "engine/audio/AudioSystem.h"
#include "engine/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WallClock.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneLoader.h"
#include "engine/script/Scenario.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/MissingGlyphs.h"
#include "engine/ui/UiSystem.h"
#include "game/Game.h"
#include "game/frontend/QuickStart.h"
#include "kits/ads/AdNetwork.h"
#include "kits/consent/ConsentService.h"
#include "kits/tween/Tween.h"

namespace furrow {

namespace {
// Draws the frame only when asked: an offscreen run renders just the frames
// it takes pictures of, so simulated play runs at full speed in between.
class GatedRender : public EngineSystem {
public:
    // `always`: every `interval`-th frame; otherwise only when asked.
    GatedRender(std::shared_ptr<RenderSystem> inner, bool always, int interval)
        : inner_(std::move(inner)), always_(always), interval_(std::max(interval, 1)) {}
    // The other phases pass through on each frame, so the inner system keeps up with the game even
    // when nothing is drawn.
    void frameStart() override { inner_->frameStart(); }
    void fixedStep(float dt) override { inner_->fixedStep(dt); }
    void afterLateUpdate() override { inner_->afterLateUpdate(); }
    void frameEnd() override { inner_->frameEnd(); }
    void render() override {
        // The counter moves only when `always_` is set, since && stops early. With an interval of
        // 3, frames 3, 6 and 9 are drawn; a request from drawNextFrame() adds a draw in between,
        // or is used up by a frame that was due anyway.
        const bool due = always_ && ++frames_ % interval_ == 0;
        if (!due && !once_) return;
        once_ = false;
        inner_->render();
    }
    void drawNextFrame() { once_ = true; }

private:
    std::shared_ptr<RenderSystem> inner_;
    bool always_;
    int interval_;
    long long frames_ = 0;
    bool once_ = false;
};

// The ad and consent SDKs of the device, when this run has them.
void installAds(Engine& e, const RuntimeOptions& options) {
    if (!options.ads) return;
    auto ads = kits::ads::AdNetworkSettings::parse(*options.ads);
    if (auto* error = std::get_if<std::string>(&ads)) {
        logError("--ads: {}; the game runs without ads", *error);
        return;
    }
    auto consent = kits::consent::ConsentSettings::parse(options.consent);
    if (auto* error = std::get_if<std::string>(&consent)) {
        logError("--consent: {}; the region's default is used", *error);
        // Replacing the error string with a settings value is what lets the std::get below
        // succeed. The message must be logged first, because `error` points into this variant.
        consent = kits::consent::ConsentSettings{};
    }
    kits::ads::AdNetwork::install(e, std::get<kits::ads::AdNetworkSettings>(ads));
    kits::consent::ConsentService::install(e, std::get<kits::consent::ConsentSettings>(consent));
}
}  // namespace

struct Runtime::Impl {
    RuntimeOptions options;
    std::optional<DataFolderLock> folderLock;  // held for the whole run; none: the folder is only read
    std::optional<std::string> readOnlyBecause;  // why, when the lock could not be taken
    bool folderWasReadOnly = false;              // as another run in this process left it (tests)
    std::unique_ptr<Window> window;
    std::shared_ptr<Renderer> renderer;
    std::unique_ptr<Engine> engine;
    SceneLoader* loader = nullptr;
    std::unique_ptr<Scenario> scenario;
    SettingsStore* store = nullptr;
    RenderSystem* render = nullptr;
    GatedRender* gate = nullptr;
    // Renders one frame and returns it.
    Image capture() {
        // The request must come before the frame, or the gate may skip the drawing and there is no
        // new picture. The frame is a real one, so each capture also moves the game on by
        // `frameTime`.
        if (gate) gate->drawNextFrame();
        engine->runFrames(1, options.frameTime);
        return renderer->captureFrame();
    }
    bool paused = false;  // the window lost focus
    // The --perf-log report: the frame being measured, and whether the one before
    // was drawn (paused spells are left out).
    FrameReport report{0.0};
    // Filled in two halves: runWindowed() stores `update` and `present` after the swap, and
    // reportFrame() adds `wall` and `cpu` when the next pass begins.
    FrameTimes times;
    bool drewLast = false;
    double lastCpu = FrameReport::threadCpuSeconds();
    void reportFrame(double dt);
    BackgroundMute backgroundMute;

    // Headless, the wall clock runs with the engine's simulated real time
    // from the moment the run began, so that simulated hours pass on the
    // wall as well (unless a test gave it a source first); the window's is
    // the system clock.
    bool simulatedWall = false;
    void runWallClockOnSimulatedTime();
    void handBackWallClock();

    void addScriptCommands(std::ostream& out);
    std::string shotPath(const std::string& file) const {
        if (file.empty() || file.front() == '/') return file;
        return options.shotsDir + "/" + file;
    }
};

void Runtime::Impl::runWallClockOnSimulatedTime() {
    simulatedWall = true;
    // The start is fixed here and the engine's real time is added on top, so 90 simulated seconds
    // put the wall 90 s past it. The source refers to the engine's clock and must be removed
    // before the engine goes.
    const WallClock::TimePoint start = WallClock::systemNow();
    WallClock::setSource([start, &clock = engine->clock()] {
        return start + std::chrono::round<WallClock::Duration>(std::chrono::duration<double>(clock.realTime()));
    });
}

// The simulated time that passed stays on the wall, so a game started again
// in the same process (a test restarting it) carries on from where it was.
void Runtime::Impl::handBackWallClock() {
    if (!simulatedWall) return;
    WallClock::shift(std::chrono::round<WallClock::Duration>(std::chrono::duration<double>(engine->clock().realTime())));
    WallClock::setSource(nullptr);
}

// Called as each frame starts: the one before is complete, `dt` long.
void Runtime::Impl::reportFrame(double dt) {
    if (options.perfLog > 0.0) {
        // Read on paused passes too, so that `lastCpu` stays current and the first frame after a
        // pause is not charged with the CPU time spent waiting.
        const double cpu = FrameReport::threadCpuSeconds();
        times.wall = dt;
        times.cpu = cpu - lastCpu;
        lastCpu = cpu;
        if (drewLast)
            if (auto line = report.add(times, FrameReport::residentBytes(), FrameReport::peakResidentBytes()))
                logInfo("{}", *line);
    }
    // Set after the test above, so it describes the frame now starting. On losing focus the last
    // drawn frame is still reported and the waits after it are not; the first call reports
    // nothing, since no frame came before it.
    drewLast = !paused;
}

Runtime::Runtime(const RuntimeOptions& options, std::ostream& out) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
    if (!options.dataDir.empty()) Platform::setDataFolder(options.dataDir);
    if (!options.assetDir.empty()) Platform::setAssetFolder(options.assetDir);
    // The quit flag belongs to the process: one left by an earlier Runtime would end both loops
    // before their first frame.
    Platform::clearQuit();
    // Without the folder's lock this run writes nothing there: it shows the
    // progress saved in the folder and says that its own will not be kept.
    auto lock = DataFolderLock::take(Platform::dataFolder());
    if (auto* held = std::get_if<DataFolderLock>(&lock)) {
        impl_->folderLock.emplace(std::move(*held));
    } else {
        const auto& refused = std::get<DataFolderLock::Refused>(lock);
        logError("{}; this run only reads the saved progress and keeps none of its own", refused.reason);
        impl_->readOnlyBecause = refused.otherCopy ? "another copy of Furrow is running on this data folder"
                                                         : "the data folder could not be locked";
    }
    // The flag is shared by the process, so the old value is kept first for the destructor to put
    // back. The new one is set before the store opens further down.
    impl_->folderWasReadOnly = Platform::dataFolderReadOnly();
    Platform::setDataFolderReadOnly(!impl_->folderLock);
    if (impl_->folderLock) Log::openFile(Platform::dataFolder() / Log::kFileName);

    static bool registered = false;
    if (!registered) {
        registerEngineTypes(Platform::assetFolder().string());
        game::registerGame();
        registered = true;
    }

    if (options.display != Display::None) {
        WindowConfig config;
        config.fullscreen = options.fullscreen;
        config.size = {options.width, options.height};
        try {
            impl_->window = std::make_unique<Window>(config);
            impl_->renderer = std::make_shared<GLRenderer>(*impl_->window);
            const glm::ivec2 size = impl_->window->drawableSize();
            Platform::setScreen(size, std::nullopt, impl_->window->refreshRate());
        } catch (const std::exception& e) {
            logError("no graphics: {}; drawing nothing", e.what());
            // Later code takes a window to mean that pictures can be drawn, so one whose renderer
            // failed must not stay. `renderer` is still empty when either constructor threw, which
            // leads to the NullRenderer below.
            impl_->window.reset();
        }
    }
    if (!impl_->renderer) impl_->renderer = std::make_shared<NullRenderer>(glm::ivec2(1280, 720));

    impl_->engine = std::make_unique<Engine>();
    Engine& e = *impl_->engine;
    // Needs the engine's clock, so the engine comes first; the store and systems come after, so a
    // wall time they read while being built is already simulated. Offscreen counts as headless
    // here.
    if (options.display != Display::Window && !WallClock::hasSource()) impl_->runWallClockOnSimulatedTime();
    SettingsStore::Options storeOptions;
    storeOptions.readOnlyBecause = impl_->readOnlyBecause;
    impl_->store = &e.setService(std::make_shared<SettingsStore>(Platform::dataFolder() / "settings.db", storeOptions));
    impl_->loader = &e.setService(std::make_shared<SceneLoader>(e, Platform::assetFolder().string()));
    e.scenes().setBuilder([loader = impl_->loader, renderer = impl_->renderer](const SceneEntry& entry, Scene& scene) {
        const auto start = std::chrono::steady_clock::now();
        auto error = loader->loadScene(entry.file, scene);
        logInfo("scene {} ({}) built in {:.1f} ms", entry.index, entry.name,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!error) ui::reportMissingGlyphs(scene, renderer->font());
        return error;
    });

    PhysicsSystem::install(e);
    ui::UiSystem& uiSystem = ui::UiSystem::install(e);
    installInputBridge(e);
    kits::TweenSystem::install(e);
    AudioSystem::install(e, options.realAudio ? AudioBackend::OpenAL : AudioBackend::Simulated);
    auto render = std::make_shared<RenderSystem>(e, impl_->renderer);
    impl_->render = render.get();
    // The window draws every frame; offscreen runs and tests only the frames they look at.
    const bool window = options.display == Display::Window;
    // Three cases: the window draws each frame; offscreen with `drawEveryFrame` and an interval of
    // 5 draws frames 5, 10 and so on; otherwise only capture() causes a draw.
    auto gate = std::make_shared<GatedRender>(render, window || options.drawEveryFrame, window ? 1 : options.drawInterval);
    impl_->gate = gate.get();
    // Only the gate is added, not the inner system, which would otherwise run its phases twice and
    // draw without being asked.
    e.addSystem(gate);
    uiSystem.connectTo(*impl_->render);
    if (impl_->window) {
        Input& input = uiSystem.input();
        input.setWindowMetrics(impl_->window->windowSize(), impl_->window->drawableSize());
        if (options.display == Display::Window) input.startControllers();
    }

    installAds(e, options);

    impl_->scenario = std::make_unique<Scenario>(e, out);
    impl_->scenario->frameTime = static_cast<float>(options.frameTime);
    impl_->addScriptCommands(out);
    game::addScriptCommands(*impl_->scenario);
    kits::ads::addAdNetworkCommands(*impl_->scenario);
    kits::consent::addConsentCommands(*impl_->scenario);
}

Runtime::~Runtime() {
    // Goes first because it reads the engine's clock and removes the source that refers to it.
    impl_->handBackWallClock();
    impl_->scenario.reset();
    impl_->engine.reset();  // the store closes before the folder lock goes
    // The GL renderer was built on the window and has to go before it; the engine went earlier
    // because its scene builder and render system hold the renderer too.
    impl_->renderer.reset();
    impl_->window.reset();
    // Closed after the engine, so that messages from its shutdown can still reach the file, and
    // before the lock is released with Impl.
    if (impl_->folderLock) Log::closeFile();
    Platform::setDataFolderReadOnly(impl_->folderWasReadOnly);
}

void Runtime::Impl::addScriptCommands(std::ostream&) {
    Scenario& s = *scenario;
    // Shared by the commands that act on one object. `n` counts the command name too, so click
    // needs 2 and the path is a[1]. A returned string is the error message; nothing means success.
    // `act` runs before the return, so the callers may capture their arguments by reference.
    auto withObject = [this](const Scenario::Args& a, size_t n, const char* usage,
                             auto&& act) -> std::optional<std::string> {
        if (a.size() < n) return std::string("usage: ") + usage;
        Object* o = engine->find(a[1]);
        if (!o) return "no object " + a[1];
        return act(*o);
    };
    s.add("click", "click <path>", [withObject](const Scenario::Args& a) {
        return withObject(a, 2, "click <path>", [](Object& o) { return ui::uiClick(o); });
    });
    s.add("toggle", "toggle <path> on|off", [withObject](const Scenario::Args& a) {
        return withObject(a, 3, "toggle <path> on|off", [&](Object& o) -> std::optional<std::string> {
            if (a[2] != "on" && a[2] != "off") return "expected on or off";
            return ui::uiToggle(o, a[2] == "on");
        });
    });
    s.add("slide", "slide <path> <value>", [withObject](const Scenario::Args& a) {
        return withObject(a, 3, "slide <path> <value>", [&](Object& o) -> std::optional<std::string> {
            double v = 0.0;
            // The limits keep the value within what a float holds, so the cast below is defined.
            if (auto e = Scenario::readNumber(a[2], -FLT_MAX, FLT_MAX, "the value", v)) return e;
            return ui::uiSlide(o, static_cast<float>(v));
        });
    });
    s.add("type", "type <path> <text>", [withObject](const Scenario::Args& a) {
        return withObject(a, 3, "type <path> <text>", [&](Object& o) { return ui::uiType(o, a[2]); });
    });
    s.add("hold", "hold <path> down|up", [withObject](const Scenario::Args& a) {
        return withObject(a, 3, "hold <path> down|up", [&](Object& o) { return ui::uiHold(o, a[2] == "down"); });
    });
    s.add("key", "key <name> [down|up|tap]", [this](const Scenario::Args& a) -> std::optional<std::string> {
        if (a.size() < 2) return "usage: key <name> [down|up|tap]";
        Input* in = Input::of(*engine);
        if (!in) return "no input system";
        const std::string how = a.size() > 2 ? a[2] : "tap";
        if (!in->isKeyName(a[1])) return "unknown key " + a[1];
        if (how == "down") in->keyDown(a[1]);
        else if (how == "up") in->keyUp(a[1]);
        else if (how == "tap") {
            // A tap takes two frames: one in which the key is down, so the game can see the press,
            // and one in which it is up, so the next command starts after the release.
            in->keyDown(a[1]);
            engine->runFrames(1, scenario->frameTime);
            in->keyUp(a[1]);
            engine->runFrames(1, scenario->frameTime);
        } else return "expected down, up or tap";
        return std::nullopt;
    });
    s.add("axis", "axis <name> <value>", [this](const Scenario::Args& a) -> std::optional<std::string> {
        if (a.size() < 3) return "usage: axis <name> <value>";
        Input* in = Input::of(*engine);
        if (!in) return "no input system";
        double v = 0.0;
        if (auto e = Scenario::readNumber(a[2], -FLT_MAX, FLT_MAX, "the value", v)) return e;
        in->setAxis(a[1], std::clamp(static_cast<float>(v), -1.0f, 1.0f));
        return std::nullopt;
    });
    s.add("screenshot", "screenshot <file.png>", [this](const Scenario::Args& a) -> std::optional<std::string> {
        if (a.size() < 2) return "usage: screenshot <file.png>";
        if (!window) {
            // Nothing is drawn in this run: say so and carry on, so one script serves both.
            scenario->out() << "screenshot " << a[1] << " skipped (nothing is drawn; run with --offscreen)\n";
            return std::nullopt;
        }
        Image shot = capture();
        if (!shot.writePng(shotPath(a[1]))) return "cannot write " + shotPath(a[1]);
        scenario->out() << "screenshot " << shotPath(a[1]) << "\n";
        return std::nullopt;
    });
}

bool Runtime::start() {
    std::vector<SceneEntry> list;
    if (auto error = impl_->loader->loadBuildList(list)) {
        logError("cannot read the scene list: {}", *error);
        return false;
    }
    Engine& e = *impl_->engine;
    // loadAsync() below takes an index or a name from this list, so it must be set first.
    e.scenes().setBuildList(std::move(list));
    const std::string& first = impl_->options.scene;
    std::shared_ptr<SceneLoad> op;
    // Digits alone mean a scene number counted from 0: "3" opens the fourth scene, while "farm3"
    // is looked up as a name.
    if (first.empty()) op = e.scenes().loadAsync(0);
    else if (first.find_first_not_of("0123456789") == std::string::npos) op = e.scenes().loadAsync(std::stoi(first));
    else op = e.scenes().loadAsync(std::string_view(first));
    e.runFrames(1, impl_->options.frameTime);
    // The load gets exactly one frame. A missing, unfinished or failed load gives false.
    return op && op->isDone() && !op->failed();
}

Engine& Runtime::engine() { return *impl_->engine; }
SettingsStore& Runtime::store() { return *impl_->store; }
SceneLoader& Runtime::loader() { return *impl_->loader; }
Scenario& Runtime::scenario() { return *impl_->scenario; }

void Runtime::runHeadless(double seconds) {
    // isfinite() is needed for NaN, which would slip past both comparisons because neither holds
    // for it.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > kMaxHeadlessSeconds) {
        logError("cannot run headless for {} s: the time must be a number of seconds from 0 to {}", seconds,
                 kMaxHeadlessSeconds);
        return;
    }
    Engine& e = *impl_->engine;
    const double dt = impl_->options.frameTime;
    // Counted in whole frames: adding dt to a huge total would stop changing it.
    const auto frames = static_cast<std::int64_t>(std::ceil(seconds / dt - 1e-9));
    // The count is rounded up: 0.5 s in steps of 0.2 makes 3 frames. The 1e-9 keeps division noise
    // from adding one, so a quotient of 60.0000000001 gives 60, not 61. Quit is checked before
    // each frame, so it takes effect at the next one.
    for (std::int64_t i = 0; i < frames && !Platform::quitRequested(); ++i) e.frame(dt);
}

bool Runtime::screenshot(const std::string& file) {
    if (!impl_->window) {
        logError("cannot take a screenshot: nothing is being drawn");
        return false;
    }
    Image shot = impl_->capture();
    if (!shot.writePng(impl_->shotPath(file))) {
        logError("cannot write {}", impl_->shotPath(file));
        return false;
    }
    return true;
}

int Runtime::runWindowed() {
    Window* window = impl_->window.get();
    Engine& e = *impl_->engine;
    if (!window) {
        logError("no window to play in");
        return 1;
    }
    Input* input = Input::of(e);
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    Clock::time_point last = Clock::now();
    impl_->report = FrameReport(impl_->options.perfLog);
    MemoryTrim trim;
    bool firstShown = false;
    bool timingFirstFrame = false;
    double switchMs = 0.0;
    while (!Platform::quitRequested()) {
        for (const WindowEvent& ev : window->pollEvents([input](const SDL_Event& raw) {
                 if (input) input->handleSdlEvent(raw);
             })) {
            if (std::holds_alternative<CloseRequested>(ev)) Platform::quit();
            if (auto* f = std::get_if<FocusChanged>(&ev)) {
                // Like a phone sent to the background: the game stands still and falls silent.
                impl_->backgroundMute.focusChanged(e, f->focused);
                impl_->paused = !f->focused;
                Platform::setInForeground(f->focused);
            }
            if (auto* r = std::get_if<WindowResized>(&ev)) {
                Platform::setScreen(r->drawableSize, std::nullopt, window->refreshRate());
                if (input) input->setWindowMetrics(window->windowSize(), r->drawableSize);
            }
        }
        if (input && input->pressed("Fullscreen")) window->toggleFullscreen();
        const Clock::time_point now = Clock::now();
        const double dt = seconds(now - last);
        // Updated on paused passes as well, so the first frame after a long break gets a `dt` of
        // about 50 ms and not the whole break. `dt` covers the entire previous pass, with its swap
        // and sleep.
        last = now;
        impl_->reportFrame(dt);
        // While paused, events are still polled about 20 times a second, so the return of focus or
        // a close request is noticed.
        if (impl_->paused) {
            // Like a phone in the background: the game stands still until it is back.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        const unsigned long long scenesBefore = e.scenes().switches();
        const Clock::time_point frameStart = Clock::now();
        e.frame(dt);
        // Comes after the frame, so that a switch made inside it is seen at once. Its cost falls
        // into `update`.
        trim.frame(e.scenes().switches());
        const Clock::time_point drawn = Clock::now();
        window->swapBuffers();
        impl_->times.update = seconds(drawn - now);
        impl_->times.present = seconds(Clock::now() - drawn);
        if (!firstShown) {
            firstShown = true;
            logInfo("first frame on screen {:.0f} ms after the process started", FrameReport::msSinceProcessStart());
        }
        // What a scene change costs the player: the frame that builds and
        // switches, and the new scene's first frame (its starts, its meshes).
        const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        // This test stands before the one below so that the line comes one frame after its switch.
        // If frame 10 switches in 420 ms and frame 11 takes 35 ms, frame 11 logs both; in the
        // other order frame 10 would log itself as the first frame.
        if (timingFirstFrame) {
            timingFirstFrame = false;
            logInfo("scene {} ({}): switch {:.0f} ms, first frame {:.0f} ms, on screen {:.0f} ms after the process "
                    "started, RSS {:.0f} MB",
                    e.scenes().activeIndex(), e.scenes().activeName(), switchMs, frameMs, FrameReport::msSinceProcessStart(),
                    double(FrameReport::residentBytes()) / (1024.0 * 1024.0));
        }
        if (e.scenes().switches() != scenesBefore) {
            timingFirstFrame = true;
            switchMs = frameMs;
        }
        // Without vsync, hold the frame rate the game asks for instead of spinning.
        const int fps = Platform::targetFrameRate() > 0 ? Platform::targetFrameRate() : window->refreshRate();
        // At 60 fps a pass ends 16.7 ms after `now`, so 12 ms of work leaves a sleep of 4.7 ms,
        // and a swap that already waited that long leaves none. The floor of 15 also keeps a rate
        // of 0 out of the division.
        const auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(fps, 15)));
        if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
    }
    return 0;
}

}  // namespace furrow
