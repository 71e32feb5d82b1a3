// The real window's mouse (the SDL backend on SDL's dummy video driver): SDL's events in
// the window's pixels become the frame's, through the window's scale and the black border
// around the picture, and only while the mouse is taken.
#include <gtest/gtest.h>

#include <SDL.h>

#include <ostream>
#include <vector>

#include "platform/host_internal.h"
#include "platform/sdl/sdl_backend.h"
#include "support/sdl_window.h"

namespace {

struct Got {
  HostEventKind kind;
  int code, x, y;
  bool operator==(const Got&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Got& g) {
  return os << "{kind " << static_cast<int>(g.kind) << " code " << g.code << " at " << g.x << ","
            << g.y << "}";
}

constexpr HostEventKind move = HostEventKind::MouseMove;
constexpr HostEventKind down = HostEventKind::MouseDown;
constexpr HostEventKind up = HostEventKind::MouseUp;

class SdlMouse : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test_host::open_dummy_window(2)) << "the SDL backend on the dummy driver";
    sdl_pump();
    host.pending.clear();  // the window's own events
  }
  void TearDown() override {
    host_take_mouse(false);
    test_host::close_dummy_window();
  }

  static void resize(int w, int h) {
    SDL_SetWindowSize(sdl_window(), w, h);
    int got_w = 0, got_h = 0;
    SDL_GetWindowSize(sdl_window(), &got_w, &got_h);
    ASSERT_EQ(got_w, w);
    ASSERT_EQ(got_h, h);
    sdl_pump();
    host.pending.clear();
  }
  static void push_motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(sdl_window());
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  static void push_button(bool pressed, uint8_t button, int x, int y) {
    SDL_Event e{};
    e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(sdl_window());
    e.button.button = button;
    e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  // The mouse's events the window's pending events hold now; the others are passed over.
  static std::vector<Got> taken() {
    sdl_pump();
    std::vector<Got> out;
    for (const HostEvent& e : host.pending)
      if (host_event_is_mouse(e.kind)) out.push_back({e.kind, e.code, e.x, e.y});
    host.pending.clear();
    return out;
  }
};

TEST_F(SdlMouse, NothingComesUntilTheMouseIsTaken) {
  push_motion(100, 100);
  push_button(true, SDL_BUTTON_LEFT, 100, 100);
  push_button(false, SDL_BUTTON_LEFT, 100, 100);
  EXPECT_TRUE(taken().empty());

  host_take_mouse(true);
  push_motion(100, 100);
  EXPECT_EQ(taken(), (std::vector<Got>{{move, 0, 50, 50}}));

  // Taken back: what came meanwhile is dropped with it, and nothing more comes.
  push_motion(10, 10);
  push_button(true, SDL_BUTTON_LEFT, 10, 10);
  sdl_pump();
  host_take_mouse(false);
  EXPECT_TRUE(taken().empty());
  push_motion(20, 20);
  EXPECT_TRUE(taken().empty());
}

TEST_F(SdlMouse, TheWindowsPixelsBecomeTheFramesThroughScaleAndBorder) {
  host_take_mouse(true);
  struct Case {
    int window_w, window_h;
    int x, y;     // in the window
    int fx, fy;   // in the frame
    bool inside;  // a press there counts
  } cases[] = {
      // Twice the frame, no border.
      {1280, 960, 0, 0, 0, 0, true},
      {1280, 960, 1, 1, 0, 0, true},
      {1280, 960, 641, 3, 320, 1, true},
      {1280, 960, 1279, 959, 639, 479, true},
      // Wider and taller: still twice, with a border of 60 and 20 pixels.
      {1400, 1000, 60, 20, 0, 0, true},
      {1400, 1000, 59, 500, 0, 240, false},
      {1400, 1000, 700, 19, 320, 0, false},
      {1400, 1000, 1339, 979, 639, 479, true},
      {1400, 1000, 1340, 979, 639, 479, false},
      {1400, 1000, 1399, 999, 639, 479, false},
      // Too small for twice: once, with a border of 30 and 10.
      {700, 500, 30, 10, 0, 0, true},
      {700, 500, 29, 10, 0, 0, false},
      {700, 500, 669, 489, 639, 479, true},
      {700, 500, 670, 250, 639, 240, false},
      // Smaller than the frame: once, its middle shown.
      {600, 400, 0, 0, 20, 40, true},
      {600, 400, 599, 399, 619, 439, true},
  };
  for (const Case& c : cases) {
    resize(c.window_w, c.window_h);
    push_motion(c.x, c.y);
    push_button(true, SDL_BUTTON_LEFT, c.x, c.y);
    push_button(false, SDL_BUTTON_LEFT, c.x, c.y);
    std::vector<Got> want = {{move, 0, c.fx, c.fy}};
    if (c.inside) {
      want.push_back({down, mouse_left, c.fx, c.fy});
      want.push_back({up, mouse_left, c.fx, c.fy});
    }
    EXPECT_EQ(taken(), want) << c.window_w << "x" << c.window_h << " at " << c.x << "," << c.y;
  }
}

TEST_F(SdlMouse, ADragLeavingTheFrameEndsAtItsEdgeAndOnlyLeftAndRightCount) {
  host_take_mouse(true);
  resize(1400, 1000);  // twice, with a border of 60 and 20
  push_button(true, SDL_BUTTON_LEFT, 100, 100);
  push_motion(-50, 1200);  // beyond the window: a drag goes on outside it
  push_button(false, SDL_BUTTON_LEFT, -50, 1200);
  push_button(true, SDL_BUTTON_MIDDLE, 100, 100);
  push_button(false, SDL_BUTTON_MIDDLE, 100, 100);
  push_button(true, SDL_BUTTON_X1, 100, 100);
  // A press in the border is not the game's, nor is its release.
  push_button(true, SDL_BUTTON_RIGHT, 10, 10);
  push_motion(100, 100);
  push_button(false, SDL_BUTTON_RIGHT, 100, 100);
  push_button(true, SDL_BUTTON_RIGHT, 100, 100);
  push_motion(101, 102);
  push_button(false, SDL_BUTTON_RIGHT, 101, 102);
  const std::vector<Got> want = {
      {down, mouse_left, 20, 40}, {move, mouse_left, 0, 479},  {up, mouse_left, 0, 479},
      {move, 0, 20, 40},          {down, mouse_right, 20, 40}, {move, mouse_right, 20, 41},
      {up, mouse_right, 20, 41},
  };
  EXPECT_EQ(taken(), want);
}

}  // namespace
