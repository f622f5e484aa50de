// The game window headless: size, the raw event hand-off, focus and close.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/render/Window.h"

using namespace furrow;

namespace {

// Turns a failed window creation into a null result with the reason in *why, so that a machine
// without a usable display skips the test instead of failing it. The pointer must not be null,
// since the catch writes through it.
std::unique_ptr<Window> openOrNull(std::string* why, WindowConfig config = {}) {
  config.vsync = false;
  try {
    return std::make_unique<Window>(config);
  } catch (const std::exception& e) {
    *why = e.what();
    return nullptr;
  }
}

// Builds a window event addressed to this window by its SDL id. The rest stays zero, so a size
// event made here carries no size of its own.
SDL_Event windowEvent(const Window& w, Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(w.sdlWindow());
  e.window.event = what;
  return e;
}

}  // namespace

TEST(Window, OpensLandscapeByDefault) {
  std::string why;
  auto w = openOrNull(&why);
  if (!w) GTEST_SKIP() << "no window on this machine: " << why;
  EXPECT_EQ(w->windowSize(), glm::ivec2(1280, 720));
  EXPECT_EQ(w->drawableSize(), glm::ivec2(1280, 720));
  EXPECT_FALSE(w->graphicsInfo().version.empty());
  EXPECT_GT(w->refreshRate(), 0);
}

TEST(Window, HandsOnRawEventsAndReportsFocusAndClose) {
  std::string why;
  auto w = openOrNull(&why, WindowConfig{.size = {320, 180}});
  if (!w) GTEST_SKIP() << "no window on this machine: " << why;
  w->pollEvents();  // whatever the window's creation queued

  SDL_Event lost = windowEvent(*w, SDL_WINDOWEVENT_FOCUS_LOST);
  // SDL copies the event into its queue, which is why a local can be pushed, and further down even
  // pushed twice.
  SDL_PushEvent(&lost);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  std::vector<Uint32> raw;
  // The two outputs differ: the callback sees raw SDL events, while the returned list holds only
  // what the window translates. The key press therefore reaches raw but adds nothing to events.
  auto events = w->pollEvents([&](const SDL_Event& e) { raw.push_back(e.type); });
  EXPECT_NE(std::find(raw.begin(), raw.end(), Uint32(SDL_KEYDOWN)), raw.end()) << "input events reach the input layer";
  ASSERT_EQ(events.size(), 1u);
  ASSERT_TRUE(std::holds_alternative<FocusChanged>(events[0]));
  EXPECT_FALSE(std::get<FocusChanged>(events[0]).focused);
  EXPECT_FALSE(w->focused());

  SDL_Event gained = windowEvent(*w, SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_PushEvent(&gained);
  SDL_PushEvent(&gained);  // told twice: reported once
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  events = w->pollEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(std::get<FocusChanged>(events[0]).focused);
  EXPECT_TRUE(std::holds_alternative<CloseRequested>(events[1]));
  // The request is also remembered by the window after its event has been handed out.
  EXPECT_TRUE(w->closeRequested());
}

// The events go straight to handleEvent, without SDL's queue. Each call appends to out, so the two
// results can be checked in order.
TEST(Window, BackgroundingThePhoneCountsAsLosingFocus) {
  std::string why;
  auto w = openOrNull(&why, WindowConfig{.size = {320, 180}});
  if (!w) GTEST_SKIP() << "no window on this machine: " << why;
  w->pollEvents();
  std::vector<WindowEvent> out;
  SDL_Event e{};
  e.type = SDL_APP_DIDENTERBACKGROUND;
  w->handleEvent(e, out);
  e.type = SDL_APP_DIDENTERFOREGROUND;
  w->handleEvent(e, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_FALSE(std::get<FocusChanged>(out[0]).focused);
  EXPECT_TRUE(std::get<FocusChanged>(out[1]).focused);
}

// The variable belongs to the whole process, so its value is put back at the end. The checks are
// EXPECT, not ASSERT, so that a mismatch still reaches the restoring code.
TEST(Window, GlesIsChosenByTheEnvironment) {
  const char* before = SDL_getenv("FURROW_GLES");
  // Copied because setting the variable may invalidate the returned pointer. Afterwards the
  // pointer serves only to tell an unset variable from an empty one.
  const std::string saved = before ? before : "";
  SDL_setenv("FURROW_GLES", "1", 1);
  EXPECT_EQ(preferredGraphicsApi(), GraphicsApi::GLES30);
  SDL_setenv("FURROW_GLES", "0", 1);
  EXPECT_EQ(preferredGraphicsApi(), GraphicsApi::DesktopGL33);
  if (before)
    SDL_setenv("FURROW_GLES", saved.c_str(), 1);
  else
    unsetenv("FURROW_GLES");
}

TEST(Window, ResizeIsReportedWithTheNewDrawableSize) {
  std::string why;
  auto w = openOrNull(&why, WindowConfig{.size = {320, 180}});
  if (!w) GTEST_SKIP() << "no window on this machine: " << why;
  w->pollEvents();
  // The event's own size fields are zero, so the reported size has to come from the window.
  SDL_Event e = windowEvent(*w, SDL_WINDOWEVENT_SIZE_CHANGED);
  std::vector<WindowEvent> out;
  w->handleEvent(e, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(std::get<WindowResized>(out[0]).drawableSize, w->drawableSize());
}

TEST(Window, FullscreenTogglesBackAndForth) {
  std::string why;
  auto w = openOrNull(&why, WindowConfig{.size = {320, 180}});
  if (!w) GTEST_SKIP() << "no window on this machine: " << why;
  EXPECT_FALSE(w->fullscreen());
  if (!w->toggleFullscreen()) GTEST_SKIP() << "this display has no fullscreen";
  EXPECT_TRUE(w->fullscreen());
  // The result says whether the switch worked, not which state it led to: it is true here although
  // the window leaves fullscreen.
  EXPECT_TRUE(w->toggleFullscreen());
  EXPECT_FALSE(w->fullscreen());
}

// Window positions count y from the top, frame pixels from the bottom, so y becomes 180 - y.
// Touches arrive as fractions of the window: (0.5, 0.25) gives 0.5 * 320 = 160 and 180 - 0.25 *
// 180 = 135.
TEST(Window, PointerPositionsBecomeFramePixelsWithYUp) {
  std::string why;
  auto w = openOrNull(&why, WindowConfig{.size = {320, 180}});
  if (!w) GTEST_SKIP() << "no window on this machine: " << why;
  EXPECT_EQ(w->toFramePixels({0, 0}), glm::vec2(0, 180)) << "top-left of the window";
  EXPECT_EQ(w->toFramePixels({320, 180}), glm::vec2(320, 0));
  EXPECT_EQ(w->touchToFramePixels({0.5f, 0.25f}), glm::vec2(160, 135));
}
