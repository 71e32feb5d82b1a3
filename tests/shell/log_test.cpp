#include "shell/log.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host.h"
#include "video/sys_font.h"

namespace {

// The start-up log drawing into a fresh client area; standard output is captured.
class Log : public testing::Test {
 protected:
  void SetUp() override {
    client_reset();
    log_init(sys_font);
    testing::internal::CaptureStdout();
  }
  void TearDown() override { out_ = testing::internal::GetCapturedStdout(); }
  static bool ink(int x, int y) { return client_pixels()[y * client_width + x] != 0; }
  // True when the glyph of code c is drawn with its top-left corner at (x, y).
  static bool glyph_at(uint8_t c, int x, int y) {
    const uint8_t* p = sys_font + 4 + 4 * c;
    const uint8_t* g = sys_font + (p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24) + 1;
    for (int r = 0; r < 16; r++)
      for (int b = 0; b < 8; b++)
        if (ink(x + b, y + r) != ((g[r] & (0x80 >> b)) != 0)) return false;
    return true;
  }
  static bool row_blank(int y) {
    for (int x = 0; x < client_width; x++)
      if (ink(x, y)) return false;
    return true;
  }
  std::string out_;
};

}  // namespace

TEST_F(Log, BannerLeavesAnEmptyLineAboveAndBelow) {
  log_print("\nTORQUAN WORM DIMENSION V1.10\n\n");
  log_print(". rhf_open OK\n");
  for (int y = 0; y < 16; y++) EXPECT_TRUE(row_blank(y)) << y;
  EXPECT_TRUE(glyph_at('T', 8, 16));
  EXPECT_TRUE(glyph_at('O', 16, 16));
  for (int y = 32; y < 48; y++) EXPECT_TRUE(row_blank(y)) << y;
  EXPECT_TRUE(glyph_at('.', 8, 48));
  EXPECT_EQ(log_state.pen_y, 64);
  EXPECT_EQ(log_state.pen_x, 8);
}

TEST_F(Log, PiecesOfALineStayOnOneLine) {
  log_print(". processing levels...");
  log_print("OK\n");
  EXPECT_TRUE(glyph_at('O', 8 + 8 * 22, 0));
  EXPECT_TRUE(glyph_at('K', 8 + 8 * 23, 0));
}

TEST_F(Log, LongLinesWrapAtTheRightEdge) {
  std::string line(80, 'W');
  log_print(line.c_str());
  // Glyphs start at 8, 16, ... 624; the 79th would start at 632 and goes to the next line.
  EXPECT_TRUE(glyph_at('W', 624, 0));
  EXPECT_TRUE(glyph_at('W', 8, 16));
  EXPECT_TRUE(glyph_at('W', 16, 16));
  EXPECT_EQ(log_state.pen_x, 24);
}

TEST_F(Log, ControlCharactersAreDrawnAsGlyphs) {
  log_print("\x01\t");
  EXPECT_TRUE(glyph_at(0x01, 8, 0));
  EXPECT_TRUE(glyph_at('\t', 16, 0));
  EXPECT_EQ(log_state.pen_x, 24);
}

TEST_F(Log, ScrollsOneLineWithTheGlyphBelowTheBottom) {
  for (int i = 0; i < 30; i++) log_print(i == 0 ? "A\n" : "B\n");  // lines at y 0..464
  EXPECT_TRUE(glyph_at('A', 8, 0));
  EXPECT_EQ(log_state.pen_y, 480);
  log_print("C");  // scrolls: A leaves the top, C lands on the last line
  EXPECT_TRUE(glyph_at('B', 8, 0));
  EXPECT_TRUE(glyph_at('C', 8, 464));
  EXPECT_EQ(log_state.pen_y, 464);
}

TEST_F(Log, LineFeedsAtTheBottomScrollOnceAGlyph) {
  for (int i = 0; i < 30; i++) log_print("B\n");
  log_print("\n\nX");  // pen at 512: one scroll puts X at 496, below the client area
  EXPECT_EQ(log_state.pen_y, 496);
  log_print("Y");
  EXPECT_EQ(log_state.pen_y, 480);
  log_print("Z");
  EXPECT_EQ(log_state.pen_y, 464);
  EXPECT_TRUE(glyph_at('Z', 8 + 8 * 2, 464));
  // Three scrolls moved the text up three lines; the strip under it is light grey.
  EXPECT_TRUE(glyph_at('B', 8, 464 - 48));
}

TEST_F(Log, EveryByteGoesToStandardOutputAsItStands) {
  log_print(
      "\nA\x01"
      "b\n");
  TearDown();
  EXPECT_EQ(out_,
            "\nA\x01"
            "b\n");
  testing::internal::CaptureStdout();  // for the fixture's own TearDown
}
