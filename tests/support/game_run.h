// The game as a player starts it: the real binary run headless in a folder of its own that
// holds a copy of the built tq.rhf, fed a script; its screenshots read back. The archive is
// also loaded in the test's own process, so tests can compare against its pictures.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "archive/rhf.h"
#include "art.h"
#include "support/dirs.h"
#include "support/files.h"
#include "support/png_read.h"

namespace test_run {

class GameRun : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_files::temp_folder("tq_run_");
    std::filesystem::copy_file(test_dirs::build("tq.rhf"), dir_ / "tq.rhf");
    ASSERT_TRUE(rhf_open((dir_ / "tq.rhf").string().c_str()));
    ASSERT_EQ(rhf_load(), 0u);
    rhf_close();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs `tq -headless -config tq.cfg OPTIONS -script script.txt` in the folder; returns its
  // exit status (-1 when it did not exit). Its output goes to stdout.txt and stderr.txt
  // there. The settings (and F12's screenshots) stay in the folder, never the user's own.
  int run(const std::string& options, const std::string& script) {
    std::ofstream(dir_ / "script.txt") << script;
    const std::string cmd =
        test_files::in_folder(dir_.string()) + test_files::shell_quote(test_dirs::program("tq")) +
        " -headless -config tq.cfg " + options + " -script script.txt >stdout.txt 2>stderr.txt";
    return test_files::run_command(cmd);
  }
  test_png::Indexed shot(const char* name) {
    test_png::Indexed png;
    EXPECT_TRUE(test_png::read_indexed((dir_ / name).string().c_str(), &png)) << name;
    return png;
  }
  std::string file(const char* name) { return test_files::read_file((dir_ / name).string()); }

  // Whether the archive font's glyph C stands with its top-left at (x, y) of a shot.
  static bool has_glyph(const test_png::Indexed& png, char c, int x, int y) {
    const uint8_t* font = rhf_find("TQ_FONT.DAT");
    if (!font) return false;
    const uint8_t code = static_cast<uint8_t>(c);
    const uint32_t off = font[code * 4] | font[code * 4 + 1] << 8 | font[code * 4 + 2] << 16;
    Image glyph;
    if (!hpx_decode(font + off, rhf_entry("TQ_FONT.DAT")->size - off, &glyph)) return false;
    int drawn = 0;
    for (int gy = 0; gy < glyph.h; gy++)
      for (int gx = 0; gx < glyph.w; gx++)
        if (glyph.at(gx, gy) != transparent) {
          if (png.at(x + gx, y + gy) != glyph.at(gx, gy)) return false;
          drawn++;
        }
    return drawn > 0;
  }

  std::filesystem::path dir_;
};

// A shot as the pixel function the bitmap-text checks take.
inline auto pixels(const test_png::Indexed& png) {
  return [&png](int x, int y) { return png.at(x, y); };
}

}  // namespace test_run
