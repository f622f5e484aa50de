// The yardstick for the game's start-up and memory: the same window and GL
// context the game opens (SDL2, OpenGL 3.3 or GLES 3.0 through the engine's
// Window), shown with nothing drawn; then, for the memory a driver holds
// once it has compiled shaders, one rectangle drawn through the game's
// renderer. It prints when the first frame was on screen after exec and the
// resident memory of each:
//
//   xvfb-run -a build/release/tools/gl_baseline
//   gl_baseline: first frame 92 ms after the process started, RSS 73.7 MB; drawing one rectangle: RSS 101.2 MB
//
// scripts/perf-report.sh sets the game's figures against these.
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/FrameReport.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Window.h"

namespace {
double residentMb() { return double(furrow::FrameReport::residentBytes()) / (1024.0 * 1024.0); }

// Half a second of frames, as a window shows them, and a moment to settle.
void showFor(furrow::Window& window) {
    for (int i = 0; i < 30; ++i) {
        window.pollEvents();
        window.swapBuffers();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}
}  // namespace

int main() {
    furrow::Window window(furrow::WindowConfig{});
    window.pollEvents();
    window.swapBuffers();
    const double firstFrame = furrow::FrameReport::msSinceProcessStart();
    showFor(window);
    const double bare = residentMb();
    {
        furrow::GLRenderer renderer(window);
        renderer.beginFrame(furrow::Colour(0.2f, 0.4f, 0.2f, 1.0f));
        renderer.beginUi(std::nullopt);
        renderer.fillRect(furrow::Rect{100, 100, 400, 200}, furrow::Colour(0.9f, 0.8f, 0.2f, 1.0f));
        renderer.endFrame();
        showFor(window);
        std::printf("gl_baseline: first frame %.0f ms after the process started, RSS %.1f MB; drawing one rectangle: RSS %.1f MB\n",
                    firstFrame, bare, residentMb());
    }
    return 0;
}
