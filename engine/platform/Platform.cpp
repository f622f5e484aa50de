#include "engine/platform/Platform.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

#include "engine/platform/Log.h"

extern char** environ;

namespace furrow {
namespace fs = std::filesystem;

namespace {
struct PlatformState {
    std::optional<fs::path> dataFolder;
    std::optional<NetworkReachability> network;
    std::function<void(const std::string&)> urlOpener;
    std::vector<std::string> openedUrls;
    bool quit = false;
    glm::ivec2 screen{1280, 720};
    std::optional<glm::vec4> safeArea;
    int refresh = 60;
    int targetFps = 60;
    int quality = 2;
    fs::path assetFolder = FURROW_ASSET_DIR;
    std::function<std::int64_t()> wallClock;
};
PlatformState& state() {
    static PlatformState s;
    return s;
}

fs::path defaultDataFolder() {
    if (const char* d = std::getenv("FURROW_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "furrow";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/furrow";
    return fs::temp_directory_path() / "furrow";
}

void ensureFolder(const fs::path& p) {
    std::error_code ec;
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

void spawnOpener(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ);
    if (rc != 0) {
        logError("cannot open {}: xdg-open is not available", url);
        return;
    }
    // Reap it without blocking the frame: the opener returns quickly.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
}
}  // namespace

const fs::path& Platform::dataFolder() {
    auto& s = state();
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

NetworkReachability Platform::networkReachability() {
    if (state().network) return *state().network;
    return hasDefaultRoute() ? NetworkReachability::ViaLocalArea : NetworkReachability::NotReachable;
}

void Platform::overrideNetwork(std::optional<NetworkReachability> value) { state().network = value; }

bool Platform::openUrl(std::string_view url) {
    std::string u(url);
    const bool web = u.rfind("https://", 0) == 0 || u.rfind("http://", 0) == 0;
    const bool clean = u.find_first_of(" \t\r\n\"'`") == std::string::npos;
    if (!web || !clean || u.size() > 2048) {
        logError("refused to open \"{}\": only plain http and https addresses are opened", u);
        return false;
    }
    auto& s = state();
    s.openedUrls.push_back(u);
    logInfo("opening {}", u);
    if (s.urlOpener) s.urlOpener(u);
    else spawnOpener(u);
    return true;
}

void Platform::setUrlOpener(std::function<void(const std::string&)> opener) { state().urlOpener = std::move(opener); }
const std::vector<std::string>& Platform::openedUrls() { return state().openedUrls; }

void Platform::quit() { state().quit = true; }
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
    state().quality = level < 0 ? 0 : (level > last ? last : level);
}

const fs::path& Platform::assetFolder() { return state().assetFolder; }
void Platform::setAssetFolder(const fs::path& folder) { state().assetFolder = folder; }

std::optional<std::string> Platform::loadTextAsset(std::string_view name) {
    const fs::path rel = fs::path(name).lexically_normal();
    if (rel.empty() || rel.is_absolute() || *rel.begin() == "..") {
        logError("refused to read asset \"{}\": not inside the assets folder", name);
        return std::nullopt;
    }
    std::ifstream in(assetFolder() / rel, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Platform::setWallClock(std::function<std::int64_t()> secondsSinceEpoch) { state().wallClock = std::move(secondsSinceEpoch); }
std::int64_t Platform::wallClockSeconds() {
    if (state().wallClock) return state().wallClock();
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::string Platform::localDateTime() {
    std::time_t t = static_cast<std::time_t>(wallClockSeconds());
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace furrow
