/*
 * Owns an SDL window with its OpenGL context and turns SDL's queue into a few window events. The
 * constructor starts video, sets the context attributes, then makes window and context; it undoes
 * finished steps itself on failure, since the destructor does not run when a constructor throws.
 * pollEvents passes each event through translate, which also keeps focused_ and closeRequested_
 * current. Sizes are asked of SDL at each call, so no stored copy can fall behind a resize.
 */
#include "engine/render/Window.h"

#include <stdexcept>

#include <SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

namespace furrow {
namespace {

constexpr int kDefaultRefreshRate = 60;

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

// SDL reads these attributes while creating the window and context, so this has to run before
// both. The reset drops values left by an earlier request.
void requestContext(const WindowConfig& config) {
  SDL_GL_ResetAttributes();
  const bool es = config.api == GraphicsApi::GLES30;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (config.msaaSamples > 0) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, config.msaaSamples);
  }
}

std::string glString(GLenum name) {
  // glGetString can return null, from which a std::string must not be built.
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "";
}

}  // namespace

GraphicsApi preferredGraphicsApi() {
#if defined(__ANDROID__)
  return GraphicsApi::GLES30;
#else
  const char* gles = SDL_getenv("FURROW_GLES");
  // Unset, empty or beginning with 0 means desktop GL; another value, such as 1, selects GLES.
  return gles && gles[0] != '\0' && gles[0] != '0' ? GraphicsApi::GLES30 : GraphicsApi::DesktopGL33;
#endif
}

Window::Window(const WindowConfig& config) {
  // The game is played in landscape only, either way up.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("cannot start SDL video");
  requestContext(config);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.size.x,
                             config.size.y, flags);
  if (!window_) {
    // The message is copied first because the cleanup calls may overwrite SDL's error text.
    const std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot create the window: " + error);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    const std::string error = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(std::string("cannot create the ") +
                             (config.api == GraphicsApi::GLES30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
                             " context: " + error);
  }
  if (SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) != 0 && config.vsync)
    spdlog::info("vsync not available: {}", SDL_GetError());
  // The GL strings need a current context, which SDL_GL_CreateContext has just provided.
  info_ = GraphicsInfo{config.api, glString(GL_VERSION), glString(GL_RENDERER), SDL_GetCurrentVideoDriver()};
  spdlog::info("graphics: {} on {} ({})", info_.version, info_.renderer, info_.videoDriver);
}

Window::~Window() {
  // Undoes the constructor backwards: the context is detached and deleted before the window it
  // draws to, and video stops last.
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<WindowEvent> Window::pollEvents(const RawEventHandler& raw) {
  std::vector<WindowEvent> out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The raw handler sees an event first, including those that translate ignores.
    if (raw) raw(e);
    translate(e, out);
  }
  return out;
}

void Window::translate(const SDL_Event& e, std::vector<WindowEvent>& out) {
  if (e.type == SDL_QUIT) {
    closeRequested_ = true;
    out.emplace_back(CloseRequested{});
    return;
  }
  // A phone sends the game to the background without any window event.
  if (e.type == SDL_APP_DIDENTERBACKGROUND || e.type == SDL_APP_DIDENTERFOREGROUND) {
    const bool focused = e.type == SDL_APP_DIDENTERFOREGROUND;
    // Only a change is reported, since app and window events can both tell of the same switch: a
    // second loss in a row adds nothing.
    if (focused != focused_) {
      focused_ = focused;
      out.emplace_back(FocusChanged{focused});
    }
    return;
  }
  if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) return;
  switch (e.window.event) {
    // SDL sends this for resizes by the user and by program calls alike. The size is asked for
    // anew because the event carries window units, not pixels.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      out.emplace_back(WindowResized{drawableSize()});
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
      const bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      if (focused != focused_) {
        focused_ = focused;
        out.emplace_back(FocusChanged{focused});
      }
      break;
    }
    // SDL may follow the closing of its last window with SDL_QUIT, so one click can yield two
    // CloseRequested events.
    case SDL_WINDOWEVENT_CLOSE:
      closeRequested_ = true;
      out.emplace_back(CloseRequested{});
      break;
    default:
      break;
  }
}

void Window::swapBuffers() { SDL_GL_SwapWindow(window_); }

glm::ivec2 Window::drawableSize() const {
  glm::ivec2 size;
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

glm::vec2 Window::toFramePixels(glm::vec2 windowPoint) const {
  const glm::vec2 window(windowSize()), drawable(drawableSize());
  // With a 1280x720 window on a 2560x1440 surface the scale is 2, and point (100, 20) becomes
  // (200, 1400). A window side of 0 falls back to scale 1 to avoid dividing by zero.
  const glm::vec2 scale = glm::vec2(window.x > 0 ? drawable.x / window.x : 1.0f, window.y > 0 ? drawable.y / window.y : 1.0f);
  return {windowPoint.x * scale.x, drawable.y - windowPoint.y * scale.y};
}

glm::vec2 Window::touchToFramePixels(glm::vec2 normalised) const {
  const glm::vec2 drawable(drawableSize());
  // On a 2000x1000 surface, a touch at (0.25, 0.25) becomes (500, 750).
  return {normalised.x * drawable.x, (1.0f - normalised.y) * drawable.y};
}

glm::ivec2 Window::windowSize() const {
  glm::ivec2 size;
  SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return kDefaultRefreshRate;
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test covers the
// mode setFullscreen uses.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

bool Window::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    spdlog::warn("cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace furrow
