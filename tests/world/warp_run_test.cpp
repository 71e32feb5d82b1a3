// A whole game as a level author starts one: the real binary run headless with -warp and a
// level script of its own, screenshots of the brief, the scene at its first key, play, and
// a run of deaths that ends in game over.
#include <gtest/gtest.h>

#include <string>

#include "floor_run.h"
#include "support/bitmap_text.h"
#include "support/game_run.h"
#include "support/menu_keys.h"

namespace {

using test_run::pixels;
using test_text::expect_bitmap_text;

using WarpRun = test_run::FloorRun;

TEST_F(WarpRun, BriefStartPlayAndDeathsToGameOver) {
  std::string script =
      "wait 80\nshot brief.png\nkey Enter\n"   // the fade, the brief, then the scene
      "wait 100\nshot start.png\nkey Space\n"  // waiting for the first key, then play
      "wait 30\nshot play.png\n"
      "wait 200\nshot died.png\n";  // into the wall, shrunk, waiting again
  // Ten more deaths: the eleventh ends the game.
  for (int i = 0; i < 10; i++) script += "key Space\nwait 200\n";
  script += "shot over.png\nkey Enter\nwait 300\nkey Enter\nwait 100\n";
  EXPECT_EQ(warp(script), 0);

  // The brief: the name in the archive font at (256, 128), a line of 163 from (256, 158),
  // the brief's words in the bitmap font from (256, 164).
  test_png::Indexed brief = shot("brief.png");
  EXPECT_TRUE(has_glyph(brief, 'F', 256, 128));
  for (int x = 256; x < 256 + 384; x++) EXPECT_EQ(brief.at(x, 158), 163) << x;
  EXPECT_GT(expect_bitmap_text(pixels(brief), 256, 164, 18, "EIGHT CELLS TO THE WALL", 163), 100);

  // At the first key: the panel's labels and values, TIME showing the charge countdown 0
  // and the scene's 100 seconds, ten lives, a worm of length 2.
  test_png::Indexed start = shot("start.png");
  EXPECT_TRUE(has_glyph(start, 'S', 572, 0));
  EXPECT_TRUE(has_glyph(start, 'L', 572, 104));
  expect_bitmap_text(pixels(start), 640 - 5 * 8, 88, 0, "0:100", 163);
  expect_bitmap_text(pixels(start), 640 - 2 * 8, 114, 0, "10", 163);
  expect_bitmap_text(pixels(start), 640 - 8, 62, 0, "2", 163);

  // In play: the charge timer runs from 5.
  test_png::Indexed play = shot("play.png");
  expect_bitmap_text(pixels(play), 640 - 5 * 8, 88, 0, "5:100", 163);

  // After the first death: nine lives left.
  test_png::Indexed died = shot("died.png");
  expect_bitmap_text(pixels(died), 640 - 8, 114, 0, "9", 163);

  // Game over, after the eleventh death.
  test_png::Indexed over = shot("over.png");
  EXPECT_TRUE(has_glyph(over, 'G', 280, 201));
}

// A game lost to the end: the game-over screen, the name typed into the hall of fame, the
// menu, QUIT; the name stands in the saved settings.
TEST_F(WarpRun, AGameLostEntersTheHallOfFameAndQuitSavesTheName) {
  std::string script = "wait 80\nkey Enter\nwait 100\n";
  for (int i = 0; i < 11; i++) script += "key Space\nwait 200\n";
  script +=
      "key Enter\nwait 300\n"                   // game over: the fades, the hall of fame's entry
      "type \"WORMY\"\nkey Enter\nwait 50\n"    // the name, then the table
      "shot table.png\nkey Enter\nwait 200\n";  // the table's key: the fade, the main menu
  script += test_menu::quit_script() + "wait 700\n";  // QUIT, the farewell
  EXPECT_EQ(warp(script), 0);
  std::string cfg = file("tq.cfg");
  ASSERT_EQ(cfg.size(), 421u);
  EXPECT_EQ(cfg.compare(0, 6, std::string("WORMY\0", 6)), 0) << "the first record's name";
}

}  // namespace
