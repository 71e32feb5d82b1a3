// The status panel: its striped frame and labels in the background, the value lines written
// over it (each cleaning what the last value left), the TIME line's hurry colour, and the
// training mark.
#include "world/panel.h"

#include <gtest/gtest.h>

#include "play_fixture.h"
#include "support/bitmap_text.h"
#include "video/text.h"

namespace {

using play_test::PlayTest;

class Panel : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // A background of the frame only, shown as it is.
    std::fill(video.background_image, video.background_image + video.v_size, 0);
    panel_frame();
    std::copy(video.background_image, video.background_image + video.v_size, video.v_target);
  }
  // The screen shows the clean background over the box [x0, x1) x [y0, y0 + 16).
  static void expect_clean(uint32_t x0, uint32_t x1, uint32_t y0) {
    for (uint32_t y = y0; y < y0 + 16; y++)
      for (uint32_t x = x0; x < x1; x++) ASSERT_EQ(at(x, y), background_at(x, y)) << x << "," << y;
  }
};

TEST_F(Panel, TheFrameIsABandOfEvenRowStripesUnderTheFiveLabels) {
  // Below the labels the band is bare: colour 98 on every even row from x = 604 on.
  for (uint32_t y = 140; y < 480; y++)
    for (uint32_t x = 600; x < 640; x++) {
      const uint8_t want = (y % 2 == 0 && x >= 604) ? 98 : 0;
      ASSERT_EQ(background_at(x, y), want) << x << "," << y;
    }
  // The labels are the archive font's, from (572, 0) with 26 rows a line.
  std::vector<uint8_t> labels(video.v_size, 0);
  uint8_t* background = video.background_image;
  video.background_image = labels.data();
  v_sprite_text_to(572, 0, 26, panel_labels);
  video.background_image = background;
  int drawn = 0;
  for (uint32_t i = 0; i < video.v_size; i++)
    if (labels[i]) {
      ASSERT_EQ(background[i], labels[i]) << "label pixel " << i % 640 << "," << i / 640;
      drawn++;
    }
  EXPECT_GT(drawn, 500);
  EXPECT_EQ(at(620, 300), 98) << "the frame goes to the background, which was shown";
}

TEST_F(Panel, EachValueStandsRightAlignedOnItsRowInColour163) {
  game.score = 12345;
  game.charges_left = 2;
  worm.worm_length = 17;
  game.charge_timer = 5;
  game.time_left = 120;
  game.lives = 10;
  panel_update(panel_all);
  struct Line {
    uint32_t top;
    const char* text;
  };
  for (Line line : {Line{10, "12345"}, {36, "2"}, {62, "17"}, {88, "5:120"}, {114, "10"}}) {
    uint8_t color = 0;
    EXPECT_EQ(panel_text(line.top, &color), line.text) << "row " << line.top;
    EXPECT_EQ(color, panel_value_color) << "row " << line.top;
  }
  EXPECT_EQ(panel.charges_width, 8);
  EXPECT_EQ(panel.length_width, 16);
  EXPECT_EQ(panel.time_width, 40);
  EXPECT_EQ(panel.lives_width, 16);
}

TEST_F(Panel, AValueThatGetsShorterLeavesNoStaleDigit) {
  game.charges_left = 10;
  panel_update(panel_charges);
  EXPECT_EQ(panel_text(36), "10");
  game.charges_left = 9;
  panel_update(panel_charges);
  EXPECT_EQ(panel_text(36), "9");
  // Where the "1" stood is background again, and one pixel more to its left.
  expect_clean(623, 632, 36);
  EXPECT_EQ(panel.charges_width, 8);
}

TEST_F(Panel, TheOldTextIsCleanedWithOnePixelToSpareAndNothingMore) {
  // Paint over the whole row band; an update may clean only the old text plus one pixel.
  for (uint32_t y = 114; y < 130; y++)
    for (uint32_t x = 560; x < 640; x++) video.v_target[y * video.v_pitch + x] = 7;
  panel.lives_width = 24;  // three characters were there
  game.lives = 4;
  panel_update(panel_lives);
  EXPECT_EQ(panel_text(114), "4");
  for (uint32_t y = 114; y < 130; y++) {
    EXPECT_EQ(at(614, y), 7) << "left of the cleaned box";
    EXPECT_EQ(at(615, y), background_at(615, y)) << "the spare pixel";
  }
}

TEST_F(Panel, TheScoreCleansOnlyItsNewTextsArea) {
  for (uint32_t y = 10; y < 26; y++)
    for (uint32_t x = 560; x < 640; x++) video.v_target[y * video.v_pitch + x] = 7;
  game.score = 123;
  panel_update(panel_score);
  EXPECT_EQ(panel_text(10), "123");
  for (uint32_t y = 10; y < 26; y++) {
    EXPECT_EQ(at(615, y), 7);
    EXPECT_EQ(at(616, y), background_at(616, y));
  }
}

TEST_F(Panel, OnlyTheFlaggedLinesAreDrawn) {
  game.score = 5;
  game.lives = 3;
  game.charges_left = 1;
  panel_update(panel_lives);
  EXPECT_EQ(panel_text(114), "3");
  EXPECT_EQ(panel_text(10), "");
  EXPECT_EQ(panel_text(36), "");
}

TEST_F(Panel, TheTimeLineTurnsColour52WithTenSecondsLeftAndNotWithEleven) {
  struct Case {
    uint16_t time_left;
    uint8_t flag;
    const char* text;
    uint8_t color;
  };
  for (Case c : {Case{11, panel_time, "3:11", 163},
                 {10, panel_time, "3:10", 52},
                 {10, panel_time_quiet, "3:10", 52},
                 {0, panel_time, "3:0", 52},
                 {128, panel_time_quiet, "3:128", 163}}) {
    game.charge_timer = 3;
    game.time_left = c.time_left;
    panel_update(c.flag);
    uint8_t color = 0;
    EXPECT_EQ(panel_text(88, &color), c.text);
    EXPECT_EQ(color, c.color) << c.text;
    EXPECT_EQ(v_state.color, panel_value_color) << "the colour is put back";
  }
}

TEST_F(Panel, TheTrainingMarkIsATOnColour61OrABlackSquare) {
  for (uint32_t y = 0; y < 20; y++)
    for (uint32_t x = 0; x < 20; x++) video.v_target[y * video.v_pitch + x] = 7;
  game.normal_play = 0;
  training_mark();
  int letter = 0;
  for (uint32_t y = 0; y < 16; y++)
    for (uint32_t x = 0; x < 16; x++) {
      ASSERT_TRUE(at(x, y) == 61 || at(x, y) == 0) << x << "," << y;
      letter += at(x, y) == 0;
    }
  EXPECT_GT(letter, 10);
  EXPECT_GT(test_text::expect_bitmap_text(at, 3, 1, 0, "T", 0), 10);
  EXPECT_EQ(at(16, 0), 7) << "16 by 16 only";

  game.normal_play = 1;
  training_mark();
  for (uint32_t y = 0; y < 16; y++)
    for (uint32_t x = 0; x < 16; x++) ASSERT_EQ(at(x, y), 0) << x << "," << y;
  EXPECT_EQ(at(0, 16), 7);
}

}  // namespace
