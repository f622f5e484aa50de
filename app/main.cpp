// furrow: the game. With a display it opens the game window; with --headless
// it runs the same game on simulated clocks, optionally driven by a scenario
// script, and can render screenshots offscreen.
#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <filesystem>
#include <iostream>

#include "app/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/script/Scenario.h"
#include "game/analytics/AnalyticsReport.h"
#include "kits/ads/AdNetworkSettings.h"
#include "kits/consent/ConsentSettings.h"
#include "game/frontend/FPSCounter.h"
#include "game/frontend/QuickStart.h"
#include "game/play/AutoplayBot.h"
#include "game/play/LevelCatalog.h"
#include "kits/analytics/AnalyticsSettings.h"

#ifdef FURROW_SDL_MAIN
// On a phone SDLActivity starts the game by calling SDL_main in libmain.so:
// SDL's header renames the main() below to that.
#include <SDL_main.h>
#endif

namespace {
// Counts a variable that is set but empty as no display, so an empty DISPLAY with no
// WAYLAND_DISPLAY gives false. It reads only the environment and does not try to connect.
bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Prints the reason and hands back exit code 2. It does not end the program itself, so the caller
// has to return its result from main.
int refuse(const std::string& why) {
    std::fprintf(stderr, "furrow: %s\n", why.c_str());
    return 2;
}

// An empty folder name would quietly mean the home folder's data.
std::string notEmpty(const std::string& value) { return value.empty() ? "must not be empty" : ""; }

// The data folder must be a folder this run can make or find: a plain file or
// a name the system cannot hold would run the game without saving anything.
std::string usableFolder(const std::string& value) {
    if (value.empty()) return "must not be empty";
    std::error_code ec;
    // The result is ignored because it is also false for a folder that was already there; the
    // checks below decide instead. As a validator this runs during parsing, so the folder can be
    // made even when a later option is refused.
    std::filesystem::create_directories(value, ec);
    // Has to be tested before the calls below, which write their own result into ec.
    if (ec == std::errc::filename_too_long) return value.substr(0, 40) + "...: the name is too long for this system";
    if (std::filesystem::is_directory(value, ec)) return "";
    if (std::filesystem::exists(value, ec)) return value + " is a file, not a folder";
    return value + ": cannot make the folder (" + ec.message() + ")";
}

// Seconds between two frame-time lines: a positive number, at most an hour.
std::string reportInterval(const std::string& value) {
    char* end = nullptr;
    // strtod leaves end at the first character it could not use, so "5s" is refused because *end
    // is 's'. Empty text needs its own test, since there *end is already the terminator. The
    // isfinite test is needed for "nan", which would pass both range comparisons because each of
    // them is false for it.
    const double seconds = std::strtod(value.c_str(), &end);
    if (value.empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 || seconds > 3600)
        return "wants a number of seconds above 0, at most 3600, not " + value;
    // CLI11 takes an empty string from a check as accepted and any other text as the error to
    // show.
    return "";
}
}  // namespace

// Headless autoplay: the level plays itself until its complete screen (0) or
// its failure, or until its time limit (10 minutes of game time when it has
// none) runs out (4, with where the bot was).
int playItself(furrow::Runtime& runtime, int mode, int level, double frameTime) {
    using furrow::game::AutoplayBot;
    // In seconds of game time. It stands when the level is not found or has no time limit; a level
    // limited to 300 s gets 300 + 60 = 360 instead.
    double limit = 600.0;
    if (const auto l = furrow::game::LevelCatalog::one(runtime.engine(), mode, level); l && l->timeLimit)
        limit = *l->timeLimit + 60.0;  // + loading and revive
    // The clock is not at zero here, as main has already run frames to start the level, so the
    // time taken is a difference between two readings.
    const double started = runtime.engine().clock().time();
    const AutoplayBot::Outcome outcome = AutoplayBot::playHeadless(runtime.engine(), frameTime, limit);
    const double took = runtime.engine().clock().time() - started;
    // Looked up only after the run, and it may be null by then, hence the fallback text.
    AutoplayBot* bot = runtime.engine().findComponent<AutoplayBot>();
    const std::string where = bot ? bot->where() : "no level is running";
    if (outcome == AutoplayBot::Outcome::Won) {
        std::printf("autoplay: complete: %s (%.1f s of game time)\n", where.c_str(), took);
        return 0;
    }
    // Only Lost is reported as failed; every other outcome that is not Won reads as out of time.
    // Both share one exit code, so a caller that must tell them apart has to read the line.
    std::printf("autoplay: %s: %s (%.1f s of game time)\n", outcome == AutoplayBot::Outcome::Lost ? "failed" : "out of time",
                where.c_str(), took);
    return 4;
}

// The analytics report of a data folder; the game itself does not start.
int printAnalyticsReport(const std::string& dataDir) {
    // The folder has to be set before dataFolder() is read below. Without --data-dir the
    // platform's own choice stays in place.
    if (!dataDir.empty()) furrow::Platform::setDataFolder(dataDir);
    const auto& folder = furrow::Platform::dataFolder();
    std::cout << "Analytics spool in " << folder.string() << "\n"
              << furrow::game::AnalyticsReport::ofFolder(folder).text() << std::flush;
    return 0;
}

// Works in stages: parse, refuse bad values, settle display, sound and ads, start the runtime,
// start a level if asked, then hand over to the window or run the headless steps. Exit codes set
// here are 0 for success, 1 when the game cannot start or the level list is empty, 2 for refused
// options, no display or a level that cannot start, 3 for a failed script, and 4 for an unfinished
// autoplay or a failed screenshot.
int main(int argc, char** argv) {
    CLI::App cli{"Furrow - drive the tractor, work the farm"};
    furrow::RuntimeOptions options;
    std::string script, screenshot;
    double seconds = 0;
    int frames = 0;
    bool headless = false, demo = false, offscreen = false, levels = false, autoplay = false, byScreen = false;
    // Mode 0 and level -1 mean not given; a missing level becomes 0 where it is used. Whether a
    // tractor was given is judged by its option's count, so this -1 is not passed on.
    int mode = 0, level = -1, tractor = -1;
    cli.add_flag("--headless", headless, "run without a window or sound, on simulated clocks");
    cli.add_flag("--offscreen", offscreen, "headless, but render for real (screenshots)");
    cli.add_flag("--fullscreen", options.fullscreen, "start in fullscreen (F11 toggles)");
    std::string size;
    cli.add_option("--size", size, "window size in pixels, e.g. 2340x1080 (default 1280x720)");
    cli.add_option("--scene", options.scene, "scene number or name to start in (default: 0)")->check(notEmpty, "SCENE");
    cli.add_option("--data-dir", options.dataDir, "folder for saved progress and logs")->check(usableFolder, "FOLDER");
    cli.add_option("--asset-dir", options.assetDir, "folder of the game's scene data")->check(notEmpty, "FOLDER");
    cli.add_option("--script", script, "scenario script to run (see docs/scripting.md)");
    cli.add_option("--seconds", seconds, "headless: run this many seconds, then quit");
    cli.add_option("--frames", frames, "headless: run this many frames, then quit");
    cli.add_option("--screenshot", screenshot, "headless: render the running scene to this PNG at the end");
    cli.add_option("--shots-dir", options.shotsDir, "folder for screenshots named without a path");
    cli.add_flag("--demo", demo, "play the scripted demo of the first level headless");
    cli.add_flag("--autoplay", autoplay, "the game plays the level itself (mode 1 level 0 unless --mode is given); "
                 "headless: exit 0 once it is complete, 4 when it fails; in a window: an attract mode");
    cli.add_flag("--by-screen", byScreen, "--autoplay, the level played with keys by what the screen shows "
                 "(the direction pointer, the instruction, the buttons), knowing no route");
    cli.add_flag("--levels", levels, "print every level of every mode: <mode> <level> <tasks> <time limit or -> <reward> <title>");
    // The returned pointer is kept because count() tells a given option from a default value,
    // which the checks after parsing need.
    auto* modeOption = cli.add_option("--mode", mode, "start this mode (1-4) directly, with --level and --tractor")
                           ->check(CLI::Range(1, furrow::game::kModes));
    // The range refuses negative numbers, which keeps -1 free to mean that no level was given.
    auto* levelOption = cli.add_option("--level", level, "level index within the mode (from 0)")
                            ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    auto* tractorOption = cli.add_option("--tractor", tractor, "tractor index (0-3)");
    // Bound straight to the counter's static, so parsing sets it before the runtime exists.
    cli.add_flag("--fps", furrow::game::FPSCounter::showAtStart, "show the frame-rate counter");
    // The braces hold the value of the bare flag: --perf-log stores 5, --perf-log=10 stores 10.
    cli.add_flag("--perf-log{5}", options.perfLog,
                 "window: log the frame rate, frame times and memory every 5 (or --perf-log=N) seconds")
        ->check(reportInterval, "SECONDS");
    std::string analytics;
    bool analyticsReport = false;
    auto* analyticsOption = cli.add_option("--analytics", analytics,
                                           "the stand-in analytics SDK: deps=STATUS,latency=S,spool=SIZE (docs/scripting.md), or off");
    cli.add_flag("--analytics-report", analyticsReport,
                 "print what the analytics spool of the data folder says: sessions, levels started, completed, failed and quit, ads shown");
    std::string ads, consent;
    auto* adsOption = cli.add_option("--ads", ads,
                                     "the stand-in ad network: fill=F,latency=S,offline,fail-show,close-early,reward-twice,"
                                     "hang,video=S,close=S,seed=N (docs/scripting.md), or off; on by default in the window");
    cli.add_option("--consent", consent, "the stand-in consent service: required, not-required or unknown, and offline");
    // The macro returns from main on --help or a failed check, so the code below sees only values
    // that passed their validators.
    CLI11_PARSE(cli, argc, argv);
    // Comes before the remaining checks and before any Runtime is built, so the report needs
    // neither a display nor valid game options.
    if (analyticsReport) return printAnalyticsReport(options.dataDir);
    // Parsed here only to refuse bad text early: the parsed settings are dropped and the raw
    // string is passed on. The variant's string alternative carries the error message.
    if (analyticsOption->count() && analytics != "off")
        if (auto parsed = furrow::kits::analytics::AnalyticsSettings::parse(analytics); std::holds_alternative<std::string>(parsed))
            return refuse("--analytics: " + std::get<std::string>(parsed));
    // Three cases: not given leaves the default of RuntimeOptions alone, "off" clears it, and
    // other text replaces it.
    if (analyticsOption->count()) options.analytics = analytics == "off" ? std::nullopt : std::optional(analytics);
    // Must come before the --level and --tractor check and the ads choice, since both read
    // autoplay.
    if (byScreen) autoplay = true;
    if (adsOption->count() && ads != "off")
        if (auto parsed = furrow::kits::ads::AdNetworkSettings::parse(ads); std::holds_alternative<std::string>(parsed))
            return refuse("--ads: " + std::get<std::string>(parsed));
    if (auto parsed = furrow::kits::consent::ConsentSettings::parse(consent); std::holds_alternative<std::string>(parsed))
        return refuse("--consent: " + std::get<std::string>(parsed));
    // A level or tractor says which level to start: without --mode (or --autoplay, which starts mode 1) it would
    // be ignored.
    for (const auto* option : {levelOption, tractorOption})
        if (option->count() && !modeOption->count() && !autoplay)
            return refuse(fmt::format("{} requires --mode (or --autoplay)", option->get_name()));
    // The isfinite test is needed because NaN makes both comparisons false and would get through.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > furrow::Runtime::kMaxHeadlessSeconds)
        return refuse(fmt::format("--seconds wants a number of seconds from 0 to {:.0f}, not {}",
                                  furrow::Runtime::kMaxHeadlessSeconds, seconds));
    if (frames < 0 || frames > furrow::Engine::kMaxFramesPerCall)
        return refuse(fmt::format("--frames wants a number of frames from 0 to {}, not {}",
                                  furrow::Engine::kMaxFramesPerCall, frames));
    if (!size.empty()) {
        int w = 0, h = 0;
        // Both numbers must be read, so "800" alone is refused. Each side is checked by itself:
        // 320x240 is the smallest size taken and 7680x4320 the largest.
        if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w < 320 || h < 240 || w > 7680 || h > 4320) {
            std::fprintf(stderr, "furrow: --size wants WIDTHxHEIGHT, e.g. 2340x1080\n");
            return 2;
        }
        options.width = w;
        options.height = h;
    }

    std::string demoData;
    if (demo) {
        // Forcing both flags keeps the demo out of a window even when a display is present, while
        // still rendering for screenshots.
        headless = true;
        offscreen = true;
        if (script.empty()) script = "demo/level0.txt";
        // The demo plays on a farm of its own: the player's saved progress is never touched.
        if (options.dataDir.empty()) {
            // A writable array, not a literal, because mkdtemp replaces the X characters in place.
            // demoData is set only for a folder made here, which is what keeps the removal at the
            // end away from a folder given with --data-dir.
            char folder[] = "/tmp/furrow-demo-XXXXXX";
            if (mkdtemp(folder)) options.dataDir = demoData = folder;
        }
    }
    // Listing still starts the runtime, as the catalog is read through the engine, but it needs no
    // window.
    if (levels) headless = true;
    // Any of these makes the run headless even with a display: --seconds 5 alone on a desktop
    // opens no window. --autoplay is not among them, so by itself it still gets one.
    const bool scripted = !script.empty() || !screenshot.empty() || seconds > 0 || frames > 0;
    const bool windowed = !headless && !offscreen && !scripted && haveDisplay();
    if (!headless && !offscreen && !windowed && !scripted) {
        std::fprintf(stderr, "furrow: no display found; use --headless (or --demo) to run without one\n");
        return 2;
    }
    // A screenshot needs real rendering, so --screenshot selects Offscreen even without
    // --offscreen.
    options.display = windowed ? furrow::Display::Window
                               : (offscreen || !screenshot.empty() ? furrow::Display::Offscreen : furrow::Display::None);
    options.realAudio = windowed;
    // Ads run in the window unless turned off; a headless run (or the attract
    // mode, which no one is there to close an ad in) has them only when asked.
    if (adsOption->count() ? ads != "off" : windowed && !autoplay) options.ads = adsOption->count() ? ads : "";
    options.consent = consent;

    furrow::Runtime runtime(options, std::cout);
    if (!runtime.start()) {
        std::fprintf(stderr, "furrow: the game could not start (see the log above)\n");
        return 1;
    }
    // Answered before autoplay and --mode are looked at, so no level is started. An empty catalog
    // exits with 1.
    if (levels) {
        const auto& list = furrow::game::LevelCatalog::all(runtime.engine());
        std::cout << furrow::game::LevelCatalog::listing(list) << std::flush;
        return list.empty() ? 1 : 0;
    }
    if (autoplay) {
        furrow::game::AutoplayBot::request(runtime.engine(), true, /*attract=*/windowed,
                                           byScreen ? furrow::game::AutoplayDriver::Screen : furrow::game::AutoplayDriver::Autopilot);
        // Gives the block below a mode to start, so a bare --autoplay plays mode 1, level 0, with
        // tractor 0.
        if (mode <= 0) mode = 1;
    }
    if (mode > 0) {
        // An empty result means the level was started; otherwise it holds the error text.
        if (auto error = furrow::game::playLevel(runtime.engine(), mode, level < 0 ? 0 : level, tractorOption->count() ? tractor : 0)) {
            std::fprintf(stderr, "furrow: %s\n", error->c_str());
            return 2;
        }
        // These frames come on top of what was asked for: --mode 1 --frames 60 runs 2 + 60 = 62.
        runtime.scenario().execute({"frames", "2"});
    }
    if (windowed) return runtime.runWindowed();
    // With a script the bot has still been requested, but the script drives the run and decides
    // the exit code.
    if (autoplay && script.empty()) return playItself(runtime, mode, level < 0 ? 0 : level, options.frameTime);

    if (!script.empty()) {
        std::string path = script;
        // Only the demo looks in the asset folder: demo/level0.txt becomes that folder plus
        // /demo/level0.txt. Other relative paths are taken from the working directory, and
        // absolute ones are left as they are.
        if (demo && path.front() != '/') path = furrow::Platform::assetFolder().string() + "/" + path;
        std::error_code ec;
        // The ec overloads report a file system error as false instead of throwing. A bad path
        // exits with 2, while a script that runs and fails exits with 3.
        if (!std::filesystem::is_regular_file(path, ec))
            return refuse(fmt::format("--script: {} is {}", path,
                                      std::filesystem::is_directory(path, ec) ? "a folder, not a script file"
                                                                              : "not a script file that can be read"));
        auto result = runtime.scenario().runFile(path);
        if (!result.ok) {
            std::fprintf(stderr, "furrow: %s\n", result.error.c_str());
            return 3;
        }
    }
    // The order matters: script, then frames, then seconds, then the screenshot, so the picture
    // shows the final state. --frames and --seconds add up when both are given.
    if (frames > 0) runtime.scenario().execute({"frames", std::to_string(frames)});
    if (seconds > 0) runtime.runHeadless(seconds);
    if (!screenshot.empty() && !runtime.screenshot(screenshot)) return 4;
    if (!demoData.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(demoData, ec);
    }
    return 0;
}
