// The window's comings and goings in a whole game, as a player meets them: another window
// taking the keyboard pauses play; minimising the window and bringing it back shows every
// screen as it was, also those drawn only onto the screen.
#include <gtest/gtest.h>

#include <string>

#include "floor_run.h"
#include "support/bitmap_text.h"
#include "support/game_run.h"

namespace {

using test_run::pixels;
using test_text::expect_bitmap_text;

class WindowRun : public test_run::FloorRun {
 protected:
  // The lives on the panel.
  static void expect_lives(const test_png::Indexed& png, const char* lives) {
    const int width = static_cast<int>(std::string(lives).size()) * 8;
    EXPECT_GT(expect_bitmap_text(pixels(png), 640 - width, 114, 0, lives, 163), 10) << lives;
  }
};

TEST_F(WindowRun, LosingTheFocusPausesPlayUntilAKey) {
  const std::string script =
      "wait 80\nkey Enter\nwait 100\nkey Space\n"  // the brief, the scene, play
      "wait 10\nfocus off\n"                       // another window takes the keyboard
      "wait 400\nshot away.png\n"                  // long enough to have met the wall
      "focus on\nwait 100\nshot back.png\n"        // coming back does not end the pause
      "key Space\nwait 200\nshot died.png\n"       // a key does; the worm meets the wall
      "key Esc\nwait 300\n";
  EXPECT_EQ(warp(script), 0);
  expect_lives(shot("away.png"), "10");
  expect_lives(shot("back.png"), "10");
  expect_lives(shot("died.png"), "9");
}

TEST_F(WindowRun, AFocusLostBeforePlayBeganPausesNothing) {
  const std::string script =
      "wait 80\nfocus off\nwait 5\nfocus on\nkey Enter\n"   // at the brief
      "wait 100\nfocus off\nwait 5\nfocus on\nkey Space\n"  // at the scene's first key
      "wait 200\nshot died.png\nkey Esc\nwait 300\n";
  EXPECT_EQ(warp(script), 0);
  expect_lives(shot("died.png"), "9");
}

// Each screen drawn only onto the screen, shot before the window is minimised and after it
// is back: the same picture, never the backdrop of an earlier screen.
TEST_F(WindowRun, ScreensDrawnOnlyOntoTheScreenComeBackAsTheyWent) {
  struct Case {
    const char* what;
    const char* options;
    const char* to_screen;  // the script up to the screen
  } cases[] = {
      {"the story", "-seed 7", "wait 100\nkey Enter\nwait 150\n"},
      {"a scene's brief", warp_options, "wait 80\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string script = std::string(c.to_screen) +
                               "shot before.png\nhide\nwait 50\nshow\nwait 5\n"
                               "shot after.png\nclose\n";
    ASSERT_EQ(GameRun::run(c.options, script), 0);
    const test_png::Indexed before = shot("before.png"), after = shot("after.png");
    ASSERT_EQ(before.px.size(), 640u * 480u);
    int differ = 0;
    for (size_t i = 0; i < before.px.size(); i++) differ += before.px[i] != after.px[i];
    EXPECT_EQ(differ, 0) << "pixels that changed while the window was away";
  }
}

}  // namespace
