// The intro as a player meets it: the game run headless with the real tq.rhf, screenshots
// of the logo and the story screens checked pixel by pixel against the pictures, the fonts
// and the texts they are made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/cp1251.h"
#include "screens/story_texts.h"
#include "support/bitmap_text.h"
#include "support/game_run.h"
#include "support/wav_read.h"

namespace {

using test_run::pixels;
using test_text::expect_bitmap_text;

class IntroRun : public test_run::GameRun {
 protected:
  int run(const std::string& script, const std::string& options = "") {
    return GameRun::run("-seed 1 " + options, script);
  }
};

TEST_F(IntroRun, LogoAndStoryScreensShowTheirPicturesAndTexts) {
  int status =
      run("wait 10\nshot logo.png\nkey Enter\n"
          "wait 150\nshot story.png\nkey Enter\n"
          "wait 150\nkey Enter\nwait 100\n");
  EXPECT_EQ(status, 0);

  test_png::Indexed logo = shot("logo.png");
  ASSERT_EQ(logo.w, 640);
  ASSERT_EQ(logo.h, 480);
  // The shot carries the game palette, 6-bit entries shifted up, entry 250 as set at start.
  const uint8_t* pal = rhf_find("TQ_PAL.COL");
  ASSERT_NE(pal, nullptr);
  ASSERT_EQ(logo.rgb.size(), 768u);
  EXPECT_EQ(logo.rgb[163 * 3], pal[163 * 3] << 2);
  EXPECT_EQ(logo.rgb[250 * 3 + 1], 24 << 2);

  // The logo: every pixel of the picture where it was drawn, its top-left at (184, 64).
  const RhfEntry* e = rhf_entry("INTROLOG.HPX");
  ASSERT_NE(e, nullptr);
  Image image;
  ASSERT_TRUE(hpx_decode(rhf_find("INTROLOG.HPX"), e->size, &image));
  int opaque = 0, first_x = 640, first_y = 480;
  for (int y = 0; y < image.h; y++)
    for (int x = 0; x < image.w; x++)
      if (image.at(x, y) != transparent) {
        ASSERT_EQ(logo.at(184 + x, 64 + y), image.at(x, y)) << x << "," << y;
        opaque++;
        first_y = std::min(first_y, y);
        first_x = std::min(first_x, x);
      }
  EXPECT_GT(opaque, 1000);
  // Nothing left or above the logo's corner but black.
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 640; x++) ASSERT_EQ(logo.at(x, y), 0) << x << "," << y;
  EXPECT_GT(expect_bitmap_text(pixels(logo), 164, 440, 0, story_credit, 232), 100);

  // The story: the Russian lines in 163 over the English ones, each 16 below and 76 right.
  test_png::Indexed story = shot("story.png");
  ASSERT_EQ(story.w, 640);
  EXPECT_GT(expect_bitmap_text(pixels(story), 176, 116, 26, story_russian, 163), 1000);
  // The English lines' first glyph, "T" of "THEY", drawn from the archive font at (100, 100).
  const uint8_t* font = rhf_find("TQ_FONT.DAT");
  ASSERT_NE(font, nullptr);
  uint32_t off = font['T' * 4] | font['T' * 4 + 1] << 8 | font['T' * 4 + 2] << 16;
  Image glyph;
  ASSERT_TRUE(hpx_decode(font + off, rhf_entry("TQ_FONT.DAT")->size - off, &glyph));
  int glyph_pixels = 0;
  for (int y = 0; y < glyph.h; y++)
    for (int x = 0; x < glyph.w; x++)
      if (glyph.at(x, y) != transparent) {
        EXPECT_EQ(story.at(100 + x, 100 + y), glyph.at(x, y));
        glyph_pixels++;
      }
  EXPECT_GT(glyph_pixels, 10);
}

// The theme starts with the story, after the silent logo, and goes on through the fades into
// the menu; captured, it never falls silent and keeps its headroom. With -nosound the
// capture is silence.
TEST_F(IntroRun, TheThemeIsHeardFromTheLogoToTheMenu) {
  const std::string script =
      "wait 100\nkey Enter\nwait 200\nkey Enter\nwait 200\nkey Enter\nwait 500\n";
  ASSERT_EQ(run(script, "-wav out.wav"), 0);
  const std::vector<uint8_t> audio = test_wav::samples16_as_8bit((dir_ / "out.wav").string());
  ASSERT_GT(audio.size(), 44100u * 9) << "about ten seconds of the run";
  // Half-second windows from the story on (the logo's key at one second, then its fade):
  // loud enough to be music, never flat at the ends.
  for (size_t at = 2 * 44100; at + 22050 <= audio.size(); at += 22050) {
    double sum = 0, sum_sq = 0;
    int clipped = 0;
    for (size_t k = at; k < at + 22050; k++) {
      sum += audio[k];
      sum_sq += audio[k] * audio[k];
      clipped += audio[k] == 0 || audio[k] == 255;
    }
    const double mean = sum / 22050, rms = std::sqrt(sum_sq / 22050 - mean * mean);
    EXPECT_GT(rms, 1.0) << "quiet at " << at / 44100.0 << " s";
    EXPECT_LT(clipped, 221) << "clipping for more than 10 ms at " << at / 44100.0 << " s";
  }

  ASSERT_EQ(run(script, "-nosound -wav quiet.wav"), 0);
  const std::vector<uint8_t> quiet = test_wav::samples16_as_8bit((dir_ / "quiet.wav").string());
  EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](uint8_t s) { return s == 128; }))
      << "-nosound plays nothing";
}

// The story's Russian lines are the ones written in plain letters beside them in the code.
TEST(StoryTexts, RussianLinesAreTheirWindows1251Bytes) {
  const char* lines =
      "Они живут слепыми и немыми. Медленно они\n"
      "ползут сквозь холодный мрак глубин,\n"
      "на ощупь находя путь от края до края.\n"
      "Но во сне им снится другой мир:\n"
      "мир света и граней, где важна лишь\n"
      "скорость и выживает только быстрый.\n"
      "Добро пожаловать в...";
  auto to_cp1251 = [](const std::string& utf8) {
    std::string out;
    size_t pos = 0;
    while (pos < utf8.size()) {
      uint32_t cp = utf8_next(utf8, &pos);
      out += cp < 0x80 ? static_cast<char>(cp) : static_cast<char>(cp1251_from_unicode(cp));
    }
    return out;
  };
  EXPECT_EQ(story_russian, to_cp1251(lines));
  EXPECT_EQ(finished_russian,
            to_cp1251("Поздравляем! Вы прошли игру.\n           NRX салютует Вам!"));
  // Seven lines in each language.
  EXPECT_EQ(std::count(story_russian, story_russian + strlen(story_russian), '\n'), 6);
  EXPECT_EQ(std::count(story_english, story_english + strlen(story_english), '\n'), 6);
}

}  // namespace
