#pragma once
// Services of the device the game runs on: where persistent data lives,
// whether the network is reachable, opening web pages, quitting, the screen
// (size, safe area, refresh rate), the frame-rate target and quality level.
//
// The desktop build answers from the operating system; tests and the
// scenario driver override what a phone would report (no network, a notch,
// a different screen) through the setters.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace furrow {

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

class Platform {
public:
    static constexpr std::string_view kAppId = "com.furrow.farmtractor";
    static constexpr std::string_view kProductName = "Furrow";

    // The folder for the settings store, the event log and other files that
    // outlive the process: $FURROW_DATA_DIR, else $XDG_DATA_HOME/furrow, else
    // ~/.local/share/furrow. Created on first use.
    static const std::filesystem::path& dataFolder();
    // Points the data folder elsewhere (the --data-dir flag, tests). Creates it.
    static void setDataFolder(const std::filesystem::path& folder);
    // True while this run may only read the data folder (another copy of the
    // game holds it): nothing writes there then, not even a log. Set by the
    // runtime from the folder's lock; false until then.
    static bool dataFolderReadOnly();
    static void setDataFolderReadOnly(bool readOnly);

    // Reachability of the internet. The desktop build asks the kernel for a
    // default route; an override (tests, "net off" in a script) wins.
    static NetworkReachability networkReachability();
    static void overrideNetwork(std::optional<NetworkReachability> value);

    // Opens an http(s) address with a host in the system browser. Anything
    // else, and any address with spaces, quotes or control bytes, is refused
    // (returns false, logs why). The address is handed to the opener as one
    // argument, never through a shell, and the opener is started detached so
    // that it never stays behind as a child of the game.
    static bool openUrl(std::string_view url);
    // Tests and the headless build record addresses instead of opening them.
    static void setUrlOpener(std::function<void(const std::string&)> opener);
    static const std::vector<std::string>& openedUrls();

    // Whether the game is in front of the player. The window loop reports the
    // window losing and regaining focus, as a phone reports the app sent to
    // the background and brought back; tests and scripts say so themselves.
    static bool inForeground();
    static void setInForeground(bool front);
    // Counts the returns to the foreground; with how long (wall-clock
    // seconds) the game was away the last time.
    static int foregroundReturns();
    static std::int64_t secondsAwayLastTime();

    // Quitting ends the main loop at the end of the frame.
    static void quit();
    static bool quitRequested();
    static void clearQuit();

    // Screen in pixels, its safe area (x, y, width, height; y from the
    // bottom) and refresh rate. The window sets these; tests may too.
    static glm::ivec2 screenSize();
    static glm::vec4 safeArea();
    static int refreshRate();
    static void setScreen(glm::ivec2 size, std::optional<glm::vec4> safeArea = std::nullopt, int refreshRate = 60);

    // Frames per second the main loop aims for; -1 means the display's rate.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);

    static const std::vector<std::string>& qualityLevels();  // "Low", "Medium", "High"
    static int qualityLevel();
    static void setQualityLevel(int level);

    // Reads a text file shipped under the assets folder. Names are relative
    // paths inside it; anything that would leave the folder is refused.
    static std::optional<std::string> loadTextAsset(std::string_view name);
    static const std::filesystem::path& assetFolder();
    static void setAssetFolder(const std::filesystem::path& folder);

    // The wall clock (engine/platform/WallClock.h) in whole seconds: local
    // date and time as "YYYY-MM-DD HH:MM:SS", seconds since 1970 (UTC), and
    // a source of seconds in place of the system clock (nothing: the system
    // clock again).
    static std::string localDateTime();
    static void setWallClock(std::function<std::int64_t()> secondsSinceEpoch);
    static std::int64_t wallClockSeconds();
};

}  // namespace furrow
