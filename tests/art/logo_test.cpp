// INTROLOG.HPX as the game gets it, from the built tq.rhf, and the logo generator's failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "archive/rhf.h"
#include "art.h"
#include "support/dirs.h"

namespace {

// Where the start screen draws the logo, and the credit line's first row.
constexpr int logo_x = 184, logo_y = 64;
// The logo must end at least 8 rows above this row, so a small gap always separates it from the
// credit line.
constexpr int credit_y = 440;

class IntroLogo : public testing::Test {
 protected:
  // Reads the built archive once for the whole suite; decoded stays false if the archive will not
  // open, rhf_load reports missing data, the entry is absent or the bytes do not decode. Close and
  // reset run on every path, so the reader is left empty for later suites.
  static void SetUpTestSuite() {
    rhf_reset();
    if (rhf_open(test_dirs::build("tq.rhf").c_str()) && rhf_load() == 0) {
      const RhfEntry* e = rhf_entry("INTROLOG.HPX");
      const uint8_t* data = rhf_find("INTROLOG.HPX");
      if (e && data) decoded = hpx_decode(data, e->size, &logo);
    }
    rhf_close();
    rhf_reset();
  }
  // Stops each test up front when setup failed, so no test inspects an empty logo.
  void SetUp() override {
    ASSERT_TRUE(decoded) << "no well-formed INTROLOG.HPX in the built tq.rhf";
  }
  static inline bool decoded = false;
  static inline Image logo;
};

TEST_F(IntroLogo, FitsTheScreenAboveTheCreditLine) {
  EXPECT_GT(logo.w, 0);
  EXPECT_LE(logo_x + logo.w, 640);
  EXPECT_LE(logo_y + logo.h, credit_y - 8);
  // What is drawn looks centred on the screen.
  int left = logo.w, right = -1;
  // left starts past the last column and right before the first, so a logo with no opaque pixel
  // leaves right below left and the assertion after the loop catches it.
  for (int y = 0; y < logo.h; y++) {
    for (int x = 0; x < logo.w; x++) {
      if (logo.at(x, y) == transparent) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  ASSERT_GE(right, left) << "the logo draws nothing";
  // The drawn span's centre on screen: with left 10 and right 249 it is 184 + 130 = 314, within 12
  // of the screen's middle column 320.
  EXPECT_NEAR(logo_x + (left + right + 1) / 2.0, 320, 12);
}

TEST_F(IntroLogo, FadesThroughWhiteWithTheGame) {
  // Every colour of the logo is one that turns white in a fade, or black.
  for (int y = 0; y < logo.h; y++) {
    for (int x = 0; x < logo.w; x++) {
      int c = logo.at(x, y);
      // Black is the one colour allowed below 128.
      if (c == transparent || c == pal::black) continue;
      ASSERT_GE(c, 128) << "colour " << c << " at " << x << "," << y;
    }
  }
}

TEST_F(IntroLogo, ShowsMetalLettersAndAWormOnSteel) {
  int metal = 0, worm = 0, steel = 0, metal_steps = 0;
  // Marks each metal step seen, so metal_steps counts distinct shades rather than pixels.
  bool step_used[pal::logo_steps] = {};
  for (int16_t c : logo.px) {
    if (c >= pal::logo && c < pal::logo + pal::logo_steps) {
      metal++;
      step_used[c - pal::logo] = true;
    }
    worm += c >= pal::worm && c < pal::worm + pal::ramp_steps;
    steel += c >= pal::face && c < pal::face + pal::ramp_steps;
  }
  for (bool used : step_used) metal_steps += used;
  EXPECT_GT(metal, logo.w * logo.h / 10) << "too little lettering";
  EXPECT_GE(metal_steps, 12) << "the letters' metal lacks its gradient";
  EXPECT_GT(worm, 500);
  EXPECT_GT(steel, 5000);
}

TEST(IntroLogoFont, AFontThatCannotBeReadFailsWithItsName) {
  std::string not_font =
      testing::TempDir() + "logo_not_a_font_" + std::to_string(getpid()) + ".ttf";
  FILE* f = fopen(not_font.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("this is no TrueType font", f);
  fclose(f);
  // Each path, whether missing or holding text that is no font, must fail, name itself in the
  // error and leave the set without entries.
  for (const std::string& path : {std::string("/nonexistent/logo.ttf"), not_font, std::string()}) {
    DataSet set;
    set.title_font_path = path;
    EXPECT_FALSE(art_logo(set)) << path;
    EXPECT_NE(set.error.find(path), std::string::npos) << set.error;
    EXPECT_TRUE(set.entries.empty()) << path;
  }
  std::remove(not_font.c_str());
}

}  // namespace
