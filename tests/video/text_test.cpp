// Text with the bitmap font (sys_font) and the archive font: where glyphs land, how the
// text position moves, line feeds, characters without glyphs, and glyphs at the edges.
#include "video/text.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "video_fixture.h"

namespace {

using namespace video_test;

uint32_t u32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The 16 row bytes of the sys_font glyph of a CP1251 code, found through the offsets.
const uint8_t* glyph_rows(uint8_t code) {
  return sys_font + u32(sys_font + 4 + 4 * code) + 1;
}

// The 16 row bytes of the record whose DOS code byte is `dos`, found by its code byte.
const uint8_t* record_rows(uint8_t dos) {
  for (int k = 0; k < 255; k++) {
    const uint8_t* rec = sys_font + 1028 + 18 * k;
    if (rec[0] == dos) return rec + 2;
  }
  return nullptr;
}

int ink(const uint8_t* rows) {
  int n = 0;
  for (int i = 0; i < 16; i++) n += std::popcount(rows[i]);
  return n;
}

int drawn_pixels(const uint8_t* base) {
  int n = 0;
  for (uint32_t i = 0; i < video.v_size; i++) n += base[i] != untouched;
  return n;
}

using TextTest = VideoTest;

// The glyph drawn at text position (tx, ty) covers columns tx+1..tx+8 of rows ty..ty+15,
// most significant bit leftmost. Counts the pixels of that cell, and of `margin` columns
// more on each side, that are not what the glyph says.
int wrong_cell(const uint8_t* rows, uint32_t tx, uint32_t ty, uint8_t color, uint32_t margin = 1) {
  int wrong = 0;
  for (uint32_t i = 0; i < 16; i++) {
    for (uint32_t c = 1 - margin; c <= 8 + margin; c++) {
      const bool ink = c >= 1 && c <= 8 && (rows[i] >> (8 - c) & 1);
      wrong += video.v_target[(ty + i) * video.v_pitch + tx + c] != (ink ? color : untouched);
    }
  }
  return wrong;
}

TEST_F(TextTest, TextWithALineFeedStartsTheNextLineAtXOneStepDown) {
  v_state.color = 163;
  v_text(10, 20, 16, "A\nB");
  EXPECT_EQ(wrong_cell(glyph_rows('A'), 10, 20, 163), 0) << "A at columns 11..18, rows 20..35";
  EXPECT_EQ(wrong_cell(glyph_rows('B'), 10, 36, 163), 0) << "B at columns 11..18, rows 36..51";
  EXPECT_EQ(drawn_pixels(video.v_target), ink(glyph_rows('A')) + ink(glyph_rows('B')));
  EXPECT_EQ(v_state.tx, 18u);
  EXPECT_EQ(v_state.ty, 36u);
}

TEST_F(TextTest, StringContinuesAtTheTextPosition) {
  v_state.color = 7;
  v_state.tx = 300;
  v_state.ty = 100;
  v_string("");
  EXPECT_EQ(v_state.tx, 300u) << "an empty string leaves tx";
  EXPECT_EQ(drawn_pixels(video.v_target), 0);

  v_string("AB");
  EXPECT_EQ(wrong_cell(glyph_rows('A'), 300, 100, 7, 0), 0);
  EXPECT_EQ(wrong_cell(glyph_rows('B'), 308, 100, 7, 0), 0);
  EXPECT_EQ(drawn_pixels(video.v_target), ink(glyph_rows('A')) + ink(glyph_rows('B')));
  EXPECT_EQ(v_state.tx, 316u) << "8 columns a character";
  EXPECT_EQ(v_state.ty, 100u);

  v_string("\n");  // drawn as its glyph, no new line
  EXPECT_EQ(wrong_cell(glyph_rows(10), 316, 100, 7, 0), 0);
  EXPECT_GT(ink(glyph_rows(10)), 0);
  EXPECT_EQ(v_state.tx, 324u);
  EXPECT_EQ(v_state.ty, 100u);
}

TEST_F(TextTest, Cp1251LettersDrawTheirDosRecords) {
  struct Case {
    uint8_t cp1251, dos;
  };
  for (const Case c : {Case{0xC0, 0x80}, Case{0xFF, 0xEF}, Case{0xF0, 0xE0}, Case{0x84, 0xC4}}) {
    SCOPED_TRACE("CP1251 " + std::to_string(c.cp1251));
    memset(video.v_target, untouched, video.v_size);
    const uint8_t* rows = record_rows(c.dos);
    ASSERT_NE(rows, nullptr);
    v_state.color = 163;
    v_state.tx = 200;
    v_state.ty = 100;
    v_state.ch = c.cp1251;
    v_char();
    EXPECT_EQ(wrong_cell(rows, 200, 100, 163), 0);
    EXPECT_EQ(drawn_pixels(video.v_target), ink(rows));
    EXPECT_EQ(v_state.tx, 208u);
  }
}

TEST_F(TextTest, CodeZeroHasNoGlyphAndDoesNotAdvance) {
  v_state.tx = 40;
  v_state.ty = 40;
  v_state.ch = 0;
  v_char();
  EXPECT_EQ(v_state.tx, 40u);
  EXPECT_EQ(drawn_pixels(video.v_target), 0);
}

TEST_F(TextTest, GlyphsAtTheEdgesDrawOnlyTheirInsidePart) {
  struct Case {
    uint32_t tx, ty;
    int columns, rows;  // of the glyph cell that lie inside
  };
  const Case cases[] = {{636, 470, 3, 10},
                        {639, 100, 0, 16},
                        {100, 479, 8, 1},
                        {0xFFFFFFFCu, 0, 0, 16},
                        {0, 0xFFFFFFF8u, 8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("at (" + std::to_string(c.tx) + ", " + std::to_string(c.ty) + ")");
    GuardedFrame g;
    v_state.color = 1;
    v_state.tx = c.tx;
    v_state.ty = c.ty;
    v_state.ch = 'W';
    v_char();
    EXPECT_EQ(g.damaged_guards(), 0);
    EXPECT_EQ(v_state.tx, c.tx + 8);
    const uint8_t* rows = glyph_rows('W');
    int expected = 0, drawn = 0;
    for (int i = 0; i < c.rows; i++) {
      for (int k = 0; k < c.columns; k++) expected += rows[i] >> (7 - k) & 1;
    }
    for (uint32_t y = 0; y < 480; y++) {
      for (uint32_t x = 0; x < 640; x++) drawn += g.at(x, y) != untouched;
    }
    EXPECT_EQ(drawn, expected);
    if (c.columns && c.rows) {
      EXPECT_EQ(g.at(c.tx + 1, c.ty), rows[0] & 0x80 ? 1 : untouched);
    }
  }
}

// --- the archive font ---------------------------------------------------------------------

// 128 glyph offsets, then the glyphs: A 12 pixels wide in two rows, B 5 wide, C 3 wide;
// every other code has none.
class ArchiveFontTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    font_.assign(512, 0);
    add('A', hpx(12, 2, {{0xF4, 50, 0, 0}, {0xF4, 51, 0, 0}}));
    add('B', hpx(5, 1, {{0xFB, 60, 0, 0}}));
    add('C', hpx(3, 1, {{3, 70, 71, 72, 0, 0}}));
    obj.font = font_.data();
    obj.font_size = static_cast<uint32_t>(font_.size());
  }
  void add(uint8_t c, const Bytes& glyph) {
    const uint32_t off = static_cast<uint32_t>(font_.size());
    for (int i = 0; i < 4; i++) font_[4 * c + i] = static_cast<uint8_t>(off >> (8 * i));
    font_.insert(font_.end(), glyph.begin(), glyph.end());
  }
  Bytes font_;
};

TEST_F(ArchiveFontTest, GlyphsAdvanceByTheirWidthPlusTwo) {
  v_sprite_text(100, 50, 0, "AB");
  for (uint32_t x = 100; x < 112; x++) {
    EXPECT_EQ(at(x, 50), 50);
    EXPECT_EQ(at(x, 51), 51);
  }
  EXPECT_EQ(at(112, 50), untouched);
  EXPECT_EQ(at(113, 50), untouched);
  for (uint32_t x = 114; x < 119; x++) EXPECT_EQ(at(x, 50), 60) << "B starts at x + 14";
  EXPECT_EQ(at(119, 50), untouched);
  EXPECT_EQ(v_state.tx, 121u);
  EXPECT_EQ(v_state.ty, 50u);
  EXPECT_EQ(v_state.x, 114u) << "the sprite position of the last glyph";
  EXPECT_EQ(v_state.y, 50u);
  EXPECT_EQ(v_state.w, video.v_pitch);
}

TEST_F(ArchiveFontTest, CharactersWithoutGlyphsArePassedOver) {
  // '?' has no glyph; codes from 128 on lie beyond the font's table and have none either.
  for (const char* s : {"A?B",
                        "A\xC0\xFF"
                        "B"}) {
    SCOPED_TRACE(s);
    memset(video.v_target, untouched, video.v_size);
    v_sprite_text(100, 50, 0, s);
    EXPECT_EQ(at(114, 50), 60);
    EXPECT_EQ(at(112, 50), untouched);
    EXPECT_EQ(v_state.tx, 121u);
    EXPECT_EQ(v_sprite_text_width(s), 21u);
  }
}

TEST_F(ArchiveFontTest, LineFeedGoesBackToXOneStepDown) {
  v_sprite_text(100, 50, 26, "CA\nB\nC");
  EXPECT_EQ(at(100, 50), 70);
  EXPECT_EQ(at(105, 50), 50) << "A after C: 3 + 2";
  EXPECT_EQ(at(100, 76), 60);
  EXPECT_EQ(at(100, 102), 70);
  EXPECT_EQ(v_state.tx, 105u);
  EXPECT_EQ(v_state.ty, 102u);
}

TEST_F(ArchiveFontTest, TextToDrawsIntoTheBackground) {
  v_sprite_text_to(572, 0, 26, "B");
  EXPECT_EQ(row(video.background_image, 0)[572], 60);
  EXPECT_EQ(at(572, 0), untouched);
  EXPECT_EQ(v_state.tx, 579u);
}

TEST_F(ArchiveFontTest, WidthSumsGlyphWidthsPlusTwo) {
  EXPECT_EQ(v_sprite_text_width(""), 0u);
  EXPECT_EQ(v_sprite_text_width("A"), 14u);
  EXPECT_EQ(v_sprite_text_width("ABC"), 14u + 7u + 5u);
}

TEST_F(ArchiveFontTest, TextOffTheRightEdgeIsClipped) {
  GuardedFrame g;
  v_sprite_text(630, 478, 0, "AAAA");
  EXPECT_EQ(g.damaged_guards(), 0);
  EXPECT_EQ(g.at(639, 478), 50);
  EXPECT_EQ(g.at(639, 479), 51);
  EXPECT_EQ(v_state.tx, 630u + 4 * 14);
}

}  // namespace
