// The oscilloscope strip: one dot a column, silence on row 7, the drawing state after.
#include "video/scope.h"

#include <gtest/gtest.h>

#include <cstring>

#include "video_fixture.h"

namespace {

using namespace video_test;

class ScopeTest : public VideoTest {
 protected:
  // Saves the 1024 bytes of out_block, which these tests overwrite, so TearDown can put them back.
  void SetUp() override {
    VideoTest::SetUp();
    memcpy(saved_, out_block, sizeof saved_);
  }
  void TearDown() override {
    memcpy(out_block, saved_, sizeof saved_);
    VideoTest::TearDown();
  }
  // The strip's row of the dot in column i, -1 when the column has not exactly one dot.
  static int dot_row(uint32_t x, uint32_t y, int i) {
    // Checks all 16 rows of column i. Every pixel must be 0 or the dot colour 163, and the row is
    // returned only when exactly one dot is found.
    int found = -1, dots = 0;
    for (int r = 0; r < 16; r++) {
      const uint8_t p = at(x + i, y + r);
      EXPECT_TRUE(p == 0 || p == 163) << "column " << i << " row " << r << ": " << int(p);
      if (p == 163) {
        found = r;
        dots++;
      }
    }
    return dots == 1 ? found : -1;
  }
  uint8_t saved_[1024];
};

TEST_F(ScopeTest, SilenceIsOneLineOnRowSeven) {
  // Each sample is 127, and 127>>4 = 7, so every column's dot sits on row 7.
  memset(out_block, 127, sizeof out_block);
  v_scope(200, 300);
  for (int i = 0; i < 128; i++) ASSERT_EQ(dot_row(200, 300, i), 7) << "column " << i;
  EXPECT_EQ(at(199, 300), untouched);
  EXPECT_EQ(at(328, 300), untouched);
  // Row 316 is 300+16, the first row below the 16-row strip.
  EXPECT_EQ(at(200, 316), untouched);
  EXPECT_EQ(v_state.x, 200u);
  EXPECT_EQ(v_state.y, 300u);
  EXPECT_EQ(v_state.w, 128u);
  EXPECT_EQ(v_state.h, 0u);
}

// Column i takes sample 8*i and puts its dot on row sample>>4. The seven samples in between are
// set to 255, which would move a dot to row 15 if any of them were used.
TEST_F(ScopeTest, EveryEighthSampleSetsItsColumnsRow) {
  // Samples between the shown ones must not matter.
  for (int k = 0; k < 1024; k++) out_block[k] = k % 8 ? 255 : static_cast<uint8_t>(k / 8 * 2);
  out_block[8 * 5] = 255;
  out_block[8 * 6] = 0;
  // 16>>4 = 1 and 15>>4 = 0, so the boundary between rows 0 and 1 lies between these two samples.
  out_block[8 * 7] = 16;
  out_block[8 * 8] = 15;
  v_scope(10, 20);
  for (int i = 0; i < 128; i++) {
    const int expected = (out_block[8 * i]) >> 4;
    ASSERT_EQ(dot_row(10, 20, i), expected) << "column " << i;
  }
  EXPECT_EQ(dot_row(10, 20, 5), 15) << "255 lies on the bottom row";
  EXPECT_EQ(dot_row(10, 20, 6), 0) << "0 lies on the top row";
  EXPECT_EQ(dot_row(10, 20, 7), 1);
  EXPECT_EQ(dot_row(10, 20, 8), 0);
}

// At (600, 470) only 40 columns and 10 rows fit. Every sample is 255, putting each dot on row 15,
// which is below the frame, so the visible corner (639, 479) shows background 0.
TEST_F(ScopeTest, TheStripIsClippedAtTheEdges) {
  memset(out_block, 255, sizeof out_block);
  GuardedFrame g;
  v_scope(600, 470);
  EXPECT_EQ(g.damaged_guards(), 0);
  EXPECT_EQ(g.at(639, 479), 0);
  EXPECT_EQ(v_state.h, 0u);
  EXPECT_EQ(v_state.w, 128u);
}

}  // namespace
