// The yardstick for the game's start-up and memory: the same window and GL
// context the game opens (SDL2, OpenGL 3.3 or GLES 3.0 through the engine's
// Window), shown once and nothing else. It prints when its first frame was on
// screen after exec and, a second later, its resident memory:
//
//   xvfb-run -a build/release/tools/gl_baseline
//   gl_baseline: first frame 137 ms after the process started, RSS 96.1 MB
//
// scripts/perf-report.sh subtracts its figures from the game's.
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/FrameReport.h"
#include "engine/render/Window.h"

int main() {
    furrow::Window window(furrow::WindowConfig{});
    window.pollEvents();
    window.swapBuffers();
    const double firstFrame = furrow::FrameReport::msSinceProcessStart();
    for (int i = 0; i < 30; ++i) {  // half a second of frames, as a window shows
        window.pollEvents();
        window.swapBuffers();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::printf("gl_baseline: first frame %.0f ms after the process started, RSS %.1f MB\n", firstFrame,
                double(furrow::FrameReport::residentBytes()) / (1024.0 * 1024.0));
    return 0;
}
