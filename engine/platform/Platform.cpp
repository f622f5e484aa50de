/*
 * Keeps one process-wide record of the device's state, which the static methods read and the
 * setters change. An override put there wins over what the system would say about the data folder,
 * the network or the way links are opened. An address goes through a syntax check, is recorded,
 * and then reaches either the installed opener or a detached xdg-open. Time is read through
 * WallClock, so a replaced clock also governs how long the game counts as away. The default data
 * folder is created by the first request for it, so a different one has to be set before that.
 */
#include "engine/platform/Platform.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/wait.h>

#include "engine/core/PlainText.h"
#include "engine/platform/Log.h"
#include "engine/platform/WallClock.h"

namespace furrow {
namespace fs = std::filesystem;

namespace {
struct PlatformState {
    std::optional<fs::path> dataFolder;
    bool dataFolderReadOnly = false;
    std::optional<NetworkReachability> network;
    std::function<void(const std::string&)> urlOpener;
    std::vector<std::string> openedUrls;
    bool quit = false;
    bool foreground = true;
    std::int64_t wentAway = 0;     // wall clock when the game last left the foreground
    std::int64_t lastAway = 0;     // seconds it stayed away then
    int returns = 0;
    glm::ivec2 screen{1280, 720};
    std::optional<glm::vec4> safeArea;
    int refresh = 60;
    int targetFps = 60;
    int quality = 2;
    fs::path assetFolder = FURROW_ASSET_DIR;
};
// Built on the first call, so code that runs during static initialisation can use it too.
PlatformState& state() {
    static PlatformState s;
    return s;
}

fs::path defaultDataFolder() {
    // The extra test of the first character treats a variable that is set but empty as unset. This
    // folder is taken as it stands, while XDG_DATA_HOME=/data gives /data/furrow.
    if (const char* d = std::getenv("FURROW_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "furrow";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/furrow";
    return fs::temp_directory_path() / "furrow";
}

void ensureFolder(const fs::path& p) {
    std::error_code ec;
    // A folder that already exists is no error here, and the error_code form turns a failure into
    // a log line instead of an exception.
    fs::create_directories(p, ec);
    if (ec) logError("cannot create the data folder {}: {}", p.string(), ec.message());
}

// True when the kernel has a default route (a cheap, offline-safe check).
bool hasDefaultRoute() {
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line);  // header
    while (std::getline(routes, line)) {
        std::istringstream in(line);
        std::string iface, dest;
        if (in >> iface >> dest && dest == "00000000" && iface != "lo") return true;
    }
    return false;
}

// The opener's full path, looked up in PATH before forking (the child may
// only make calls that are safe between fork and exec).
std::optional<std::string> findOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        const auto colon = dirs.find(':');
        // Without a colon left, this takes the whole rest and the next line empties dirs, which
        // ends the loop. "/a::/b" yields "/a", an empty entry and "/b".
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        // By convention an empty entry means the working directory; skipping it keeps a program
        // lying there from being started.
        if (dir.empty()) continue;
        const std::string candidate = std::string(dir) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// Starts the opener detached: a short-lived middle child forks the opener
// and exits at once, and is waited for here. The opener is then nobody's
// child but init's, so it never lingers as a zombie of the game, however
// many links are opened, and no SIGCHLD handling is needed.
void spawnOpener(const std::string& url) {
    const auto opener = findOnPath("xdg-open");
    if (!opener) {
        logError("cannot open {}: xdg-open is not available", url);
        return;
    }
    // Filled before the fork, so the child needs no allocation. The address is a single element,
    // so characters such as & or ; in it have no shell meaning.
    const char* argv[] = {opener->c_str(), url.c_str(), nullptr};
    const pid_t middle = ::fork();
    if (middle < 0) {
        logError("cannot open {}: {}", url, std::strerror(errno));
        return;
    }
    // Both children leave through _exit, which skips the exit handlers and the buffered output
    // they inherited from the game.
    if (middle == 0) {
        if (::fork() == 0) {
            ::execv(argv[0], const_cast<char**>(argv));
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    // A signal can interrupt the wait; without the retry the middle child could remain a zombie.
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
}

// A web address with a host, made of printable characters only: no spaces,
// quotes or control bytes that an opener or a terminal could read otherwise.
bool plainWebAddress(std::string_view u) {
    std::string_view rest;
    if (u.starts_with("https://")) rest = u.substr(8);
    else if (u.starts_with("http://")) rest = u.substr(7);
    else return false;
    for (const char c : u) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes from 0x7f up are refused as well, so a non-ASCII name or path must arrive already
        // encoded in ASCII.
        if (b <= 0x20 || b >= 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
    }
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // User details go first, or their colon would be taken for the port's: "user:1@host" leaves
    // "host".
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    std::string_view host = authority;
    if (host.starts_with("[")) {  // an IPv6 literal
        const auto close = host.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        const std::string_view port = host.substr(close + 1);
        // For "[::1]:8080" the remainder is ":8080". Nothing after the bracket is fine, and so is
        // a colon with no digits.
        if (!port.empty() && (port[0] != ':' || port.find_first_not_of("0123456789", 1) != std::string_view::npos))
            return false;
        return true;
    }
    if (const auto colon = host.find(':'); colon != std::string_view::npos) {
        // In "example.com:8080" the colon is at 11 and the digits are checked from 12. A second
        // colon fails here, as it is no digit.
        if (host.find_first_not_of("0123456789", colon + 1) != std::string_view::npos) return false;
        host = host.substr(0, colon);
    }
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    return host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") ==
           std::string_view::npos;
}
}  // namespace

const fs::path& Platform::dataFolder() {
    auto& s = state();
    // The environment is consulted only while no folder is set; later changes to it have no
    // effect.
    if (!s.dataFolder) {
        s.dataFolder = defaultDataFolder();
        ensureFolder(*s.dataFolder);
    }
    return *s.dataFolder;
}

void Platform::setDataFolder(const fs::path& folder) {
    state().dataFolder = folder;
    ensureFolder(folder);
}

bool Platform::dataFolderReadOnly() { return state().dataFolderReadOnly; }
void Platform::setDataFolderReadOnly(bool readOnly) { state().dataFolderReadOnly = readOnly; }

NetworkReachability Platform::networkReachability() {
    if (state().network) return *state().network;
    // A route does not tell the kind of link, so ViaCarrier comes only from an override.
    return hasDefaultRoute() ? NetworkReachability::ViaLocalArea : NetworkReachability::NotReachable;
}

void Platform::overrideNetwork(std::optional<NetworkReachability> value) { state().network = value; }

bool Platform::openUrl(std::string_view url) {
    std::string u(url);
    if (!plainWebAddress(u) || u.size() > 2048) {
        // Escaped so that control bytes in a refused address cannot reach the log as they are.
        logError("refused to open \"{}\": only plain http and https addresses with a host are opened",
                 escapedForTerminal(std::string_view(u).substr(0, 200)));
        return false;
    }
    auto& s = state();
    // Recorded before the opener runs, so the list holds accepted addresses, and true means
    // accepted rather than shown in a browser.
    s.openedUrls.push_back(u);
    logInfo("opening {}", u);
    if (s.urlOpener) s.urlOpener(u);
    else spawnOpener(u);
    return true;
}

void Platform::setUrlOpener(std::function<void(const std::string&)> opener) { state().urlOpener = std::move(opener); }
const std::vector<std::string>& Platform::openedUrls() { return state().openedUrls; }

void Platform::quit() { state().quit = true; }
bool Platform::inForeground() { return state().foreground; }
void Platform::setInForeground(bool front) {
    PlatformState& s = state();
    // A repeated report must not restart the time away or count a second return.
    if (front == s.foreground) return;
    s.foreground = front;
    if (!front) {
        s.wentAway = wallClockSeconds();
        return;
    }
    // Left at 1000 and back at 1090 gives 90 seconds.
    s.lastAway = wallClockSeconds() - s.wentAway;
    ++s.returns;
}
int Platform::foregroundReturns() { return state().returns; }
std::int64_t Platform::secondsAwayLastTime() { return state().lastAway; }

bool Platform::quitRequested() { return state().quit; }
void Platform::clearQuit() { state().quit = false; }

glm::ivec2 Platform::screenSize() { return state().screen; }
glm::vec4 Platform::safeArea() {
    auto& s = state();
    return s.safeArea ? *s.safeArea : glm::vec4(0, 0, s.screen.x, s.screen.y);
}
int Platform::refreshRate() { return state().refresh; }
void Platform::setScreen(glm::ivec2 size, std::optional<glm::vec4> safeArea, int refreshRate) {
    auto& s = state();
    s.screen = size;
    // Leaving the argument out clears an earlier safe area, and safeArea() then reports the full
    // screen.
    s.safeArea = safeArea;
    s.refresh = refreshRate > 0 ? refreshRate : 60;
}

int Platform::targetFrameRate() { return state().targetFps; }
void Platform::setTargetFrameRate(int fps) { state().targetFps = fps; }

const std::vector<std::string>& Platform::qualityLevels() {
    static const std::vector<std::string> names{"Low", "Medium", "High"};
    return names;
}
int Platform::qualityLevel() { return state().quality; }
void Platform::setQualityLevel(int level) {
    const int last = static_cast<int>(qualityLevels().size()) - 1;
    // Clamped to the list: with three names, -1 becomes 0 and 7 becomes 2.
    state().quality = level < 0 ? 0 : (level > last ? last : level);
}

const fs::path& Platform::assetFolder() { return state().assetFolder; }
void Platform::setAssetFolder(const fs::path& folder) { state().assetFolder = folder; }

std::optional<std::string> Platform::loadTextAsset(std::string_view name) {
    // Normalising first exposes hidden climbs: "a/../../b" becomes "../b" and is refused, while
    // "a/../b" becomes "b". The empty test must precede the look at the first element.
    const fs::path rel = fs::path(name).lexically_normal();
    if (rel.empty() || rel.is_absolute() || *rel.begin() == "..") {
        logError("refused to read asset \"{}\": not inside the assets folder", name);
        return std::nullopt;
    }
    std::ifstream in(assetFolder() / rel, std::ios::binary);
    // A missing file is not logged; the caller sees only the empty result.
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Platform::setWallClock(std::function<std::int64_t()> secondsSinceEpoch) {
    // An empty function must not be wrapped, since calling it would throw at the next reading of
    // the clock.
    if (!secondsSinceEpoch) return WallClock::setSource(nullptr);
    WallClock::setSource([f = std::move(secondsSinceEpoch)] { return WallClock::TimePoint(std::chrono::seconds(f())); });
}

std::int64_t Platform::wallClockSeconds() {
    // Floor rounds towards the past even before 1970, where a plain cast would round towards zero:
    // -0.5 s gives -1.
    return std::chrono::floor<std::chrono::seconds>(WallClock::now()).time_since_epoch().count();
}

std::string Platform::localDateTime() { return WallClock::localText(WallClock::now()); }

}  // namespace furrow
