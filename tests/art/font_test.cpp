// TQ_FONT.DAT as the game gets it: read from the built tq.rhf through the game's reader.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive/rhf.h"
#include "art.h"
#include "support/dirs.h"
#include "world/panel.h"

namespace {

constexpr int table_codes = 128;

class FontDataTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    rhf_reset();
    const std::string path = test_dirs::build("tq.rhf");
    if (!rhf_open(path.c_str())) return;
    uint32_t missing = rhf_load();
    rhf_close();
    const RhfEntry* e = rhf_entry("TQ_FONT.DAT");
    if (missing || !e) return;
    const uint8_t* data = rhf_find("TQ_FONT.DAT");
    font_.assign(data, data + e->size);
    rhf_reset();
  }

  void SetUp() override {
    ASSERT_GE(font_.size(), size_t(table_codes * 4)) << "no TQ_FONT.DAT in the built tq.rhf";
  }

  static uint32_t offset(int code) {
    const uint8_t* p = &font_[size_t(code) * 4];
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
  }

  // The decoded glyph of a code; fails the test when it is absent or malformed.
  static Image glyph(int code) {
    Image image;
    uint32_t at = offset(code);
    EXPECT_NE(at, 0u) << "code " << code << " has no glyph";
    if (at == 0 || at >= font_.size()) return image;
    EXPECT_TRUE(hpx_decode(&font_[at], font_.size() - at, &image)) << "code " << code;
    return image;
  }

  // Where a text drawn from x ends: the column after its last glyph's right edge.
  static int text_end(int x, const char* text) {
    int end = x - 2;
    for (const char* p = text; *p; p++) end += glyph(static_cast<uint8_t>(*p)).w + 2;
    return end;
  }

  static bool is_fill(int v) { return v >= pal::title && v < pal::title + pal::title_steps; }

  static std::vector<uint8_t> font_;
};

std::vector<uint8_t> FontDataTest::font_;

TEST_F(FontDataTest, TableCoversPrintableCodesWithWellFormedGlyphsInsideTheObject) {
  for (int code = 0; code < 32; code++) EXPECT_EQ(offset(code), 0u) << "code " << code;
  for (int code = 32; code < table_codes; code++) {
    uint32_t at = offset(code);
    ASSERT_GE(at, uint32_t(table_codes * 4)) << "code " << code << " points into the table";
    ASSERT_LT(at + 4, font_.size()) << "code " << code << " points past the object";
    Image image;
    EXPECT_TRUE(hpx_decode(&font_[at], font_.size() - at, &image)) << "code " << code;
    EXPECT_GT(image.w, 0) << "code " << code << " has no advance";
  }
}

TEST_F(FontDataTest, GlyphsShareOneHeightThatClearsTheRussianLineBelow) {
  int height = glyph('A').h;
  // A story line's Russian translation starts 16 rows below it: the glyphs end above it.
  EXPECT_GE(height, 12);
  EXPECT_LE(height, 16);
  for (int code = 32; code < table_codes; code++) {
    Image g = glyph(code);
    EXPECT_EQ(g.h, height) << "code " << code;
    // The next story line starts 10 rows below the Russian one, whose letters reach down
    // to their row 11: the two top rows stay clear, so the lines never touch.
    for (int y = 0; y < 2 && y < g.h; y++)
      for (int x = 0; x < g.w; x++)
        EXPECT_EQ(g.at(x, y), transparent) << "code " << code << " row " << y;
  }
}

TEST_F(FontDataTest, CapitalsAreAboutEightByTwelveToFifteen) {
  for (int code = 'A'; code <= 'Z'; code++) {
    Image g = glyph(code);
    int top = g.h, bottom = -1;
    for (int y = 0; y < g.h; y++)
      for (int x = 0; x < g.w; x++)
        if (g.at(x, y) != transparent) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    SCOPED_TRACE(std::string(1, char(code)));
    EXPECT_GE(bottom - top + 1, 12);
    EXPECT_LE(bottom - top + 1, 15);
    if (code != 'I' && code != 'J' && code != 'M' && code != 'W') {
      EXPECT_GE(g.w, 6);
      EXPECT_LE(g.w, 10);
    }
  }
}

TEST_F(FontDataTest, TheScreensTextsFitTheirRoom) {
  struct Room {
    std::string text;
    int x, right;  // drawn from x, the last glyph must end at or before `right`
  };
  std::vector<Room> rooms = {
      {"TORQUAN WORM DIMENSION", 140, 348},  // the main menu's title, up to "V1.10"
  };
  // The status panel's labels, a line each.
  std::string labels = panel_labels;
  for (size_t at = 0, end; at <= labels.size(); at = end + 1) {
    end = std::min(labels.find('\n', at), labels.size());
    rooms.push_back({labels.substr(at, end - at), 572, 640});
  }
  ASSERT_EQ(rooms.size(), 6u) << "the title and five labels";
  for (const Room& r : rooms) {
    int end = text_end(r.x, r.text.c_str());
    EXPECT_LE(end, r.right) << r.text << " runs to column " << end;
  }
  // The title is meant to reach "V1.10", not to stop far short of it.
  EXPECT_GE(text_end(140, "TORQUAN WORM DIMENSION"), 348 - 30);
}

TEST_F(FontDataTest, SpaceIsAnEmptyAdvance) {
  Image space = glyph(' ');
  EXPECT_GE(space.w, 2);
  EXPECT_LE(space.w, 8);
  for (int16_t v : space.px) EXPECT_EQ(v, transparent);
}

TEST_F(FontDataTest, FillRunsDownTheTitleRampInsideAClosedOutline) {
  // The colour of each row's fill, the same in every glyph.
  std::vector<int> row_color(glyph('A').h, -1);
  for (int code = 33; code < table_codes; code++) {
    Image g = glyph(code);
    int fill = 0;
    for (int y = 0; y < g.h; y++) {
      for (int x = 0; x < g.w; x++) {
        int v = g.at(x, y);
        ASSERT_TRUE(v == transparent || v == pal::outline || is_fill(v))
            << "code " << code << " uses colour " << v << " at " << x << "," << y;
        if (!is_fill(v)) continue;
        fill++;
        if (row_color[y] < 0) row_color[y] = v;
        EXPECT_EQ(v, row_color[y]) << "code " << code << " row " << y;
        // Every neighbour of the fill is fill or outline, and lies inside the glyph.
        for (int dy = -1; dy <= 1; dy++)
          for (int dx = -1; dx <= 1; dx++) {
            ASSERT_TRUE(g.inside(x + dx, y + dy))
                << "code " << code << ": fill at " << x << "," << y << " touches the edge";
            EXPECT_NE(g.at(x + dx, y + dy), transparent)
                << "code " << code << ": gap in the outline next to " << x << "," << y;
          }
      }
    }
    EXPECT_GT(fill, 0) << "code " << code << " draws nothing";
  }
  int last = -1, first = -1;
  for (int c : row_color) {
    if (c < 0) continue;
    if (first < 0) first = c;
    EXPECT_GE(c, last) << "the ramp must darken downwards";
    last = c;
  }
  EXPECT_EQ(first, pal::title);
  EXPECT_EQ(last, pal::title + pal::title_steps - 1);
}

TEST(ArchiveFontMaking, UnreadableFontIsReportedAndAddsNothing) {
  std::string not_font = testing::TempDir() + "not_a_font_" + std::to_string(getpid()) + ".ttf";
  FILE* f = fopen(not_font.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("this is no TrueType font\n", f);
  fclose(f);
  for (const std::string& path : {std::string("/nonexistent/font.ttf"), not_font}) {
    DataSet set;
    set.title_font_path = path;
    EXPECT_FALSE(art_font(set)) << path;
    EXPECT_NE(set.error.find(path), std::string::npos) << set.error;
    EXPECT_TRUE(set.entries.empty());
  }
  remove(not_font.c_str());
}

}  // namespace
