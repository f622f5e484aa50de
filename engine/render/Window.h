#pragma once
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

union SDL_Event;
struct SDL_Window;

namespace furrow {

enum class GraphicsApi {
  DesktopGL33,  // OpenGL 3.3 core profile (desktop builds)
  GLES30        // OpenGL ES 3.0 (phones, and the phone-like test mode)
};

// The API this build should ask for: GLES 3.0 on Android, or when the
// environment says FURROW_GLES=1 (to try the phone's shaders on a desktop);
// OpenGL 3.3 core otherwise.
GraphicsApi preferredGraphicsApi();

struct WindowConfig {
  std::string title = "Furrow";
  glm::ivec2 size{1280, 720};  // landscape, like the phone the game is made for
  bool resizable = true;
#if defined(__ANDROID__)
  bool fullscreen = true;
#else
  bool fullscreen = false;
#endif
  GraphicsApi api = preferredGraphicsApi();
  bool vsync = true;
  int msaaSamples = 0;  // 0 for none; 4 is cheap on phones, expensive on software GL
};

// What the GL context turned out to be.
struct GraphicsInfo {
  GraphicsApi api = GraphicsApi::DesktopGL33;
  std::string version;   // GL_VERSION
  std::string renderer;  // GL_RENDERER, "llvmpipe (...)" on machines without a GPU
  std::string videoDriver;  // SDL's: "x11", "wayland", "offscreen", "android"...
};

struct WindowResized {
  glm::ivec2 drawableSize;  // pixels
};
struct FocusChanged {
  bool focused;
};
struct CloseRequested {};
using WindowEvent = std::variant<WindowResized, FocusChanged, CloseRequested>;

// Every SDL event as it arrives, for the input layer to translate.
using RawEventHandler = std::function<void(const SDL_Event&)>;

// The game's window and its GL context, current on the creating thread.
// Headless machines get a real context from SDL's offscreen driver
// (SDL_VIDEODRIVER=offscreen, rendering through EGL into a pbuffer) or a
// virtual X display (xvfb-run).
class Window {
 public:
  // Throws std::runtime_error carrying SDL's error when the window or the
  // context cannot be made.
  explicit Window(const WindowConfig& config = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Pumps SDL's queue: hands each event to `raw` (if given; the input layer
  // reads touches, keys and the back button there), keeps the window's own
  // state up to date and returns the window's events in order.
  std::vector<WindowEvent> pollEvents(const RawEventHandler& raw = nullptr);
  // Handles one event the way pollEvents does, for callers that pump SDL's
  // queue themselves.
  void handleEvent(const SDL_Event& e, std::vector<WindowEvent>& out) { translate(e, out); }
  void swapBuffers();

  glm::ivec2 drawableSize() const;  // pixels of the GL surface
  // SDL's mouse coordinates (window units, top-left origin, y down) as frame
  // pixels with the UI's bottom-left origin and y up.
  glm::vec2 toFramePixels(glm::vec2 windowPoint) const;
  // SDL's touch coordinates (0..1 across the window, top-left origin) likewise.
  glm::vec2 touchToFramePixels(glm::vec2 normalised) const;
  glm::ivec2 windowSize() const;    // screen units (differs from pixels on high-density displays)
  // Hz of the display mode the window is on; 60 when the display does not say.
  int refreshRate() const;
  bool focused() const { return focused_; }
  bool closeRequested() const { return closeRequested_; }
  bool fullscreen() const;
  // False (with a warning logged) when the display refuses.
  bool setFullscreen(bool on);
  bool toggleFullscreen() { return setFullscreen(!fullscreen()); }
  const GraphicsInfo& graphicsInfo() const { return info_; }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  void translate(const SDL_Event& e, std::vector<WindowEvent>& out);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  GraphicsInfo info_;
  bool focused_ = true;
  bool closeRequested_ = false;
};

}  // namespace furrow
