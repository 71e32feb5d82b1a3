// The end screens and the farewell drawn by the game's own code on a headless display,
// with the real tq.rhf: what stands where, in which colour, and how each one waits.
#include "screens/story.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host_internal.h"
#include "screens/story_texts.h"
#include "shell/clock.h"
#include "shell/keyboard.h"
#include "shell/process.h"
#include "support/bitmap_text.h"
#include "support/headless_host.h"
#include "video/display.h"
#include "video/draw.h"
#include "video/objects.h"

namespace {

class StoryScreens : public test_host::HeadlessTest {
 protected:
  // A headless host fed from SCRIPT, and the tick clock running.
  void start(const std::string& script) {
    start_host(script + "\nwait 100000\n");
    start_clock();
  }
  static uint8_t at(int x, int y) { return video.v_surface[y * video.v_pitch + x]; }

  // The archive font's glyph of C drawn with its top-left at (x, y).
  static void expect_archive_glyph(char c, int x, int y) {
    const uint8_t* font = obj.font;
    uint32_t off = font[c * 4] | font[c * 4 + 1] << 8 | font[c * 4 + 2] << 16;
    const uint8_t* g = font + off;
    int w = g[0] | g[1] << 8, h = g[2] | g[3] << 8;
    // Draw the glyph alone into a cleared scratch frame the same way, and compare.
    std::vector<uint8_t> alone(video.v_size, 0);
    v_state.x = x;
    v_state.y = y;
    v_sprite_to(g, alone.data());
    int drawn = 0;
    for (int yy = y; yy < y + h; yy++)
      for (int xx = x; xx < x + w; xx++)
        if (uint8_t p = alone[yy * video.v_pitch + xx]) {
          EXPECT_EQ(at(xx, yy), p) << c << " at " << xx << "," << yy;
          drawn++;
        }
    EXPECT_GT(drawn, 10) << c;
  }
};

TEST_F(StoryScreens, FinishedScreenShowsBothLanguagesAndItsLineThenWaitsForAKey) {
  start("wait 40\nkey Enter");
  finished_screen();
  EXPECT_GE(host_virtual_time(), 40u) << "it waits for the key";
  expect_archive_glyph('C', 100, 128);
  expect_archive_glyph('Y', 100, 154);
  for (int x = 100; x < 640; x++) EXPECT_EQ(at(x, 184), 163) << x;
  EXPECT_EQ(at(99, 184), 0);
  EXPECT_GT(test_text::expect_bitmap_text(at, 416, 192, 16, finished_russian, 163), 300);
}

TEST_F(StoryScreens, AKeyPressedBeforeAPromptDoesNotAnswerIt) {
  start("key A\nwait 30\nkey Enter");
  game_over_screen();
  EXPECT_GE(host_virtual_time(), 30u);
  expect_archive_glyph('G', 280, 201);
}

TEST_F(StoryScreens, FarewellStaysFiveSecondsWithoutAKey) {
  start("");
  uint32_t t0 = tick_count;
  farewell_screen();
  EXPECT_EQ(tick_count - t0, 500u);
  expect_archive_glyph('T', 128, 100);
  EXPECT_GT(test_text::expect_bitmap_text(at, 128, 164, 20, farewell_note, 163), 500);
}

TEST_F(StoryScreens, FarewellEndsAtTheFirstKeyAndAQueuedKeyEndsItAtOnce) {
  start("wait 120\nkey Space");
  uint32_t t0 = tick_count;
  farewell_screen();
  EXPECT_GE(tick_count - t0, 120u);
  EXPECT_LT(tick_count - t0, 130u);

  start("key Space");  // down at tick 0, before the screen's wait begins
  t0 = tick_count;
  farewell_screen();
  EXPECT_LE(tick_count - t0, 2u);
}

}  // namespace
