// furrow: the game. With a display it opens the game window; with --headless
// it runs the same game on simulated clocks, optionally driven by a scenario
// script, and can render screenshots offscreen.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/script/Scenario.h"
#include "game/frontend/FPSCounter.h"
#include "game/frontend/QuickStart.h"

#ifdef FURROW_SDL_MAIN
// On a phone SDLActivity starts the game by calling SDL_main in libmain.so:
// SDL's header renames the main() below to that.
#include <SDL_main.h>
#endif

namespace {
bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Furrow - drive the tractor, work the farm"};
    furrow::RuntimeOptions options;
    std::string script, screenshot;
    double seconds = 0;
    int frames = 0;
    bool headless = false, demo = false, offscreen = false;
    int mode = 0, level = -1, tractor = -1;
    cli.add_flag("--headless", headless, "run without a window or sound, on simulated clocks");
    cli.add_flag("--offscreen", offscreen, "headless, but render for real (screenshots)");
    cli.add_flag("--fullscreen", options.fullscreen, "start in fullscreen (F11 toggles)");
    std::string size;
    cli.add_option("--size", size, "window size in pixels, e.g. 2340x1080 (default 1280x720)");
    cli.add_option("--scene", options.scene, "scene number or name to start in (default: 0)");
    cli.add_option("--data-dir", options.dataDir, "folder for saved progress and logs");
    cli.add_option("--asset-dir", options.assetDir, "folder of the game's scene data");
    cli.add_option("--script", script, "scenario script to run (see docs/scripting.md)");
    cli.add_option("--seconds", seconds, "headless: run this many seconds, then quit");
    cli.add_option("--frames", frames, "headless: run this many frames, then quit");
    cli.add_option("--screenshot", screenshot, "headless: render the running scene to this PNG at the end");
    cli.add_option("--shots-dir", options.shotsDir, "folder for screenshots named without a path");
    cli.add_flag("--demo", demo, "play the scripted demo of the first level headless");
    cli.add_option("--mode", mode, "start this mode (1-4) directly, with --level and --tractor");
    cli.add_option("--level", level, "level index within the mode (from 0)");
    cli.add_option("--tractor", tractor, "tractor index (0-3)");
    cli.add_flag("--fps", furrow::game::FPSCounter::showAtStart, "show the frame-rate counter");
    CLI11_PARSE(cli, argc, argv);
    if (!size.empty()) {
        int w = 0, h = 0;
        if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w < 320 || h < 240 || w > 7680 || h > 4320) {
            std::fprintf(stderr, "furrow: --size wants WIDTHxHEIGHT, e.g. 2340x1080\n");
            return 2;
        }
        options.width = w;
        options.height = h;
    }

    std::string demoData;
    if (demo) {
        headless = true;
        offscreen = true;
        if (script.empty()) script = "demo/level0.txt";
        // The demo plays on a farm of its own: the player's saved progress is never touched.
        if (options.dataDir.empty()) {
            char folder[] = "/tmp/furrow-demo-XXXXXX";
            if (mkdtemp(folder)) options.dataDir = demoData = folder;
        }
    }
    const bool scripted = !script.empty() || !screenshot.empty() || seconds > 0 || frames > 0;
    const bool windowed = !headless && !offscreen && !scripted && haveDisplay();
    if (!headless && !offscreen && !windowed && !scripted) {
        std::fprintf(stderr, "furrow: no display found; use --headless (or --demo) to run without one\n");
        return 2;
    }
    options.display = windowed ? furrow::Display::Window
                               : (offscreen || !screenshot.empty() ? furrow::Display::Offscreen : furrow::Display::None);
    options.realAudio = windowed;

    furrow::Runtime runtime(options, std::cout);
    if (!runtime.start()) {
        std::fprintf(stderr, "furrow: the game could not start (see the log above)\n");
        return 1;
    }
    if (mode > 0) {
        if (auto error = furrow::game::playLevel(runtime.engine(), mode, level < 0 ? 0 : level, tractor < 0 ? 0 : tractor)) {
            std::fprintf(stderr, "furrow: %s\n", error->c_str());
            return 2;
        }
        runtime.scenario().execute({"frames", "2"});
    }
    if (windowed) return runtime.runWindowed();

    if (!script.empty()) {
        std::string path = script;
        if (demo && path.front() != '/') path = furrow::Platform::assetFolder().string() + "/" + path;
        auto result = runtime.scenario().runFile(path);
        if (!result.ok) {
            std::fprintf(stderr, "furrow: %s\n", result.error.c_str());
            return 3;
        }
    }
    if (frames > 0) runtime.scenario().execute({"frames", std::to_string(frames)});
    if (seconds > 0) runtime.runHeadless(seconds);
    if (!screenshot.empty() && !runtime.screenshot(screenshot)) return 4;
    if (!demoData.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(demoData, ec);
    }
    return 0;
}
