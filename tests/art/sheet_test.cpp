// tqtool sheet, run as the built program on small archives and on the game's own.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../archive/archive_writer.h"
#include "art.h"
#include "support/dirs.h"
#include "support/files.h"

namespace {

using namespace archive_test;
namespace fs = std::filesystem;
using test_files::read_file;
using test_files::shell_quote;

// Copies raw bytes into a string, the form the archive writer's files, the output stream and the
// PNG check use.
std::string bytes(const std::vector<uint8_t>& b) {
  return std::string(b.begin(), b.end());
}

struct PngSize {
  bool ok;
  uint32_t w, h;
  int color_type;
};

// The size in the PNG's header chunk.
PngSize png_size(const std::string& png) {
  // 33 bytes cover the 8-byte signature, the first chunk's 4-byte length and 4-byte type, its 13
  // data bytes and 4-byte CRC; anything shorter, or with another first chunk, has no header to
  // read.
  if (png.size() < 33 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      png.compare(12, 4, "IHDR") != 0)
    return {false, 0, 0, 0};
  // PNG stores numbers big-endian; width sits at offset 16, height at 20, and the colour type at
  // 25, just after the bit depth.
  auto be32 = [&](size_t at) {
    return uint32_t(uint8_t(png[at])) << 24 | uint8_t(png[at + 1]) << 16 |
           uint8_t(png[at + 2]) << 8 | uint8_t(png[at + 3]);
  };
  return {true, be32(16), be32(20), uint8_t(png[25])};
}

class SheetTest : public testing::Test {
 protected:
  void SetUp() override {
    // The tool is run as a separate program, so a missing build fails every test here; each test
    // gets its own temporary folder, removed in TearDown.
    ASSERT_TRUE(fs::exists(tool_)) << tool_ << " is not built: build the tqtool target";
    dir_ = test_files::temp_folder("tqtool_sheet_");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  std::string archive(const std::vector<std::pair<std::string, std::string>>& files) {
    Bytes b = build_archive(back_to_back(files));
    std::string p = path("test.rhf");
    std::ofstream(p, std::ios::binary) << bytes(b);
    return p;
  }

  // Runs `tqtool sheet` and gives its exit status; stderr lands in err_.
  int sheet(const std::string& rhf, const std::string& png) {
    // Every path is quoted for the shell, and stderr goes to a file that is read back after the
    // run, so err_ always holds the latest run's messages.
    std::string command = shell_quote(tool_) + " sheet " + shell_quote(rhf) + " " +
                          shell_quote(png) + " 2>" + shell_quote(path("stderr"));
    const int status = test_files::run_command(command);
    err_ = read_file(path("stderr"));
    return status;
  }

  // Pixels where (x + y) is a multiple of 3 are left as the Image was made; the rest cycle through
  // 16 worm colours along the diagonals, so (1, 0) gets pal::worm + 1 and (0, 0) is untouched.
  static std::string picture(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        if ((x + y) % 3) image.at(x, y) = static_cast<int16_t>(pal::worm + (x + y) % 16);
    return bytes(hpx_encode(image));
  }

  const std::string tool_ = test_dirs::program("tqtool");
  std::string dir_, err_;
};

TEST_F(SheetTest, DrawsPicturesAndFontsAndNamesWhatItCannotShow) {
  std::string rhf = archive({
      {"GOOD.HPX", picture(12, 8)},
      {"BROKEN.HPX", std::string("\x04\x00\x02\x00\x7f", 5)},    // a literal past the data
      {"HUGE.HPX", std::string("\xff\xff\xff\xff\x00\x00", 6)},  // 65535 x 65535
      {"NOTES.TXT", "not a picture"},
  });
  // Broken, oversized and non-picture entries do not fail the run: the tool still exits 0 and
  // names the problems on stderr.
  ASSERT_EQ(sheet(rhf, path("sheet.png")), 0) << err_;
  PngSize size = png_size(read_file(path("sheet.png")));
  ASSERT_TRUE(size.ok) << "no PNG written";
  EXPECT_EQ(size.color_type, 3) << "an indexed picture";
  // Small pictures fit a 1024-pixel row.
  EXPECT_EQ(size.w, 1024u);
  // Three cells, then the fonts: the built-in one alone takes 8 rows of 32 pixels.
  EXPECT_GE(size.h, 300u);
  EXPECT_LE(size.h, 1200u);
  EXPECT_NE(err_.find("BROKEN.HPX"), std::string::npos) << err_;
  EXPECT_NE(err_.find("HUGE.HPX"), std::string::npos) << err_;
  // The test archive carries no TQ_FONT.DAT, so the tool reports that font as absent.
  EXPECT_NE(err_.find("TQ_FONT.DAT: not in the archive"), std::string::npos) << err_;
  EXPECT_EQ(err_.find("GOOD.HPX"), std::string::npos) << err_;
  EXPECT_EQ(err_.find("NOTES.TXT"), std::string::npos) << "only .HPX entries are pictures";
}

TEST_F(SheetTest, WidensForAPictureWiderThanTheRow) {
  // 1500 columns exceed the 1024-pixel row, so the sheet must grow to hold the picture.
  std::string rhf = archive({{"WIDE.HPX", picture(1500, 3)}});
  ASSERT_EQ(sheet(rhf, path("sheet.png")), 0) << err_;
  PngSize size = png_size(read_file(path("sheet.png")));
  ASSERT_TRUE(size.ok);
  EXPECT_GE(size.w, 1500u);
}

TEST_F(SheetTest, FailsClearlyWithoutAnArchiveOrAPlaceToWrite) {
  // A missing archive gives exit status 1, names the file, and writes no sheet.
  EXPECT_EQ(sheet(path("absent.rhf"), path("sheet.png")), 1);
  EXPECT_NE(err_.find("absent.rhf"), std::string::npos) << err_;
  EXPECT_FALSE(fs::exists(path("sheet.png")));

  std::string rhf = archive({{"GOOD.HPX", picture(4, 4)}});
  // An output folder that does not exist also gives status 1, with the sheet's name in the
  // message.
  EXPECT_EQ(sheet(rhf, path("no/such/folder/sheet.png")), 1);
  EXPECT_NE(err_.find("sheet.png"), std::string::npos) << err_;
}

TEST_F(SheetTest, TheGamesArchiveDrawsWithoutComplaint) {
  const std::string game = test_dirs::build("tq.rhf");
  ASSERT_TRUE(fs::exists(game)) << "build the tqdata target";
  ASSERT_EQ(sheet(game, path("game.png")), 0) << err_;
  // On the real archive stderr must stay empty.
  EXPECT_EQ(err_, "") << "every picture and glyph of the game decodes";
  EXPECT_TRUE(png_size(read_file(path("game.png"))).ok);
}

}  // namespace
