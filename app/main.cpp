// furrow: the game. With a display it opens the game window; with --headless
// (or no display) it runs the same game on simulated clocks, optionally
// driven by a scenario script.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "app/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/script/Scenario.h"

int main(int argc, char** argv) {
    CLI::App cli{"Furrow - drive the tractor, work the farm"};
    furrow::RuntimeOptions options;
    std::string script;
    double seconds = 0;
    int frames = 0;
    bool headless = false;
    cli.add_flag("--headless", headless, "run without a window or sound, on simulated clocks");
    cli.add_option("--scene", options.scene, "scene number or name to start in (default: 0)");
    cli.add_option("--data-dir", options.dataDir, "folder for saved progress and logs");
    cli.add_option("--asset-dir", options.assetDir, "folder of the game's scene data");
    cli.add_option("--script", script, "scenario script to run (see docs/scripting.md)");
    cli.add_option("--seconds", seconds, "run this many seconds, then quit");
    cli.add_option("--frames", frames, "run this many frames, then quit");
    CLI11_PARSE(cli, argc, argv);

    furrow::Runtime runtime(options, std::cout);
    if (!runtime.start()) {
        std::fprintf(stderr, "furrow: the game could not start (see the log above)\n");
        return 1;
    }
    if (!script.empty()) {
        auto result = runtime.scenario().runFile(script);
        if (!result.ok) {
            std::fprintf(stderr, "furrow: %s\n", result.error.c_str());
            return 3;
        }
    }
    if (frames > 0) runtime.scenario().execute({"frames", std::to_string(frames)});
    if (seconds > 0) runtime.runHeadless(seconds);
    return 0;
}
