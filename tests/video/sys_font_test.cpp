// The built-in 8x16 font: its layout, the CP1251 -> DOS record mapping, glyph shapes that
// expose a wrong mapping, and the converter's refusal to build from an incomplete font.
#include "video/sys_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/dirs.h"
#include "support/files.h"

namespace {

// The font starts with a 4-byte header and then 256 four-byte glyph offsets, one per CP1251 code,
// so the first record begins at byte 1028.
constexpr size_t kHeader = 4 + 256 * 4;
// Each record is a DOS code byte, a width byte and 16 row bytes, so 1028 + 255 * 18 = 5618 bytes
// in all.
constexpr size_t kRecord = 18;

// Reads the code's entry in the offset table, little-endian from byte 4 + 4 * code; code must lie
// in 0..255 to stay inside the table.
uint32_t glyph_offset(int code) {
  const uint8_t* e = &sys_font[4 + 4 * code];
  // The top byte is cast before its 24-bit shift because a promoted uint8_t is a signed int, which
  // 0x80 << 24 would overflow.
  return e[0] | (e[1] << 8) | (e[2] << 16) | (static_cast<uint32_t>(e[3]) << 24);
}

// The 16 rows of a code's glyph, found through the offset table as the drawing code does.
std::vector<uint8_t> rows(int code) {
  const uint32_t off = glyph_offset(code);
  // Offset 0 (code 0), or 16 rows that would run past the font's end, gives an empty vector, which
  // then reads as blank and fails the shape checks.
  if (off == 0 || off + 1 + 16 > sys_font_size) return {};
  // The offset points at the width byte, so the rows start one byte after it.
  return std::vector<uint8_t>(&sys_font[off + 1], &sys_font[off + 1 + 16]);
}

int ink(const std::vector<uint8_t>& r) {
  int n = 0;
  // popcount of each row byte counts its lit pixels, so an empty vector has ink 0.
  for (uint8_t b : r) n += std::popcount(b);
  return n;
}

std::string hex(int v) {
  char buf[8];
  // The buffer holds "0x", two digits and the NUL for any code 0..255.
  snprintf(buf, sizeof buf, "0x%02X", v);
  return buf;
}

// --- layout -----------------------------------------------------------------------------------

TEST(SysFontLayout, HeaderIsOneByteRowsSixteenRowsNoExtraAdvance) {
  // The size is the header and offset table plus 255 records: 1028 + 4590 = 5618.
  EXPECT_EQ(sys_font_size, 5618u);
  EXPECT_EQ(sys_font[0], 1);
  EXPECT_EQ(sys_font[1], 16);
  EXPECT_EQ(sys_font[2], 0);
  EXPECT_EQ(sys_font[3], 0);
}

TEST(SysFontLayout, OffsetsPointAtTheWidthByteOfConsecutiveRecords) {
  EXPECT_EQ(glyph_offset(0), 0u) << "code 0 has no glyph";
  for (int c = 1; c < 256; ++c) {
    SCOPED_TRACE("CP1251 " + hex(c));
    const uint32_t off = glyph_offset(c);
    // Records follow in code order with no gaps, and the offset skips the code byte to land on the
    // width byte: code 1 gives 1029, code 255 gives 1028 + 254 * 18 + 1 = 5601.
    ASSERT_EQ(off, kHeader + (c - 1) * kRecord + 1);
    if (c > 1) {
      EXPECT_EQ(off - glyph_offset(c - 1), kRecord);
    }
    // The width byte and 16 rows must fit; for code 255 that is 5601 + 17 = 5618, exactly the end.
    ASSERT_LE(off + 17, sys_font_size);
    EXPECT_EQ(sys_font[off], 8) << "width byte";
  }
}

// The CP1251 ranges and the DOS positions their records show.
struct CodeRange {
  int first, last, dos_first;
  const char* what;
};
// The six ranges together cover CP1251 0x01..0xFF without overlap, each mapped onto a consecutive
// run of DOS positions from dos_first.
const CodeRange kCodeRanges[] = {
    {0x01, 0x7F, 0x01, "ASCII and PC symbols"},    {0x80, 0x9F, 0xC0, "box drawing"},
    {0xA0, 0xAF, 0xB0, "shading and box drawing"}, {0xB0, 0xBF, 0xF0, "signs"},
    {0xC0, 0xEF, 0x80, "Cyrillic A..YA a..pe"},    {0xF0, 0xFF, 0xE0, "Cyrillic er..ya"},
};

TEST(SysFontLayout, CodeBytesFollowTheDosMapping) {
  EXPECT_EQ(sys_font_dos_code(0), 0);
  for (const CodeRange& r : kCodeRanges) {
    for (int c = r.first; c <= r.last; ++c) {
      SCOPED_TRACE(std::string(r.what) + ", CP1251 " + hex(c));
      // The position inside the range carries over: CP1251 0xC5 is 5 past 0xC0, so it wants DOS
      // 0x80 + 5 = 0x85, and 0xFF gives 0xE0 + 15 = 0xEF.
      const int want = r.dos_first + (c - r.first);
      // The code byte sits just before the width byte that the offset points at.
      EXPECT_EQ(sys_font[glyph_offset(c) - 1], want) << "code byte of the record";
      EXPECT_EQ(sys_font_dos_code(static_cast<uint8_t>(c)), want);
    }
  }
}

TEST(SysFontLayout, EveryDosPositionIsShownOnce) {
  std::set<int> seen;
  for (int c = 1; c < 256; ++c) {
    const int dos = sys_font_dos_code(static_cast<uint8_t>(c));
    // insert returns false for a repeat, so a DOS position reached from two CP1251 codes fails
    // here.
    EXPECT_TRUE(seen.insert(dos).second) << "DOS " << hex(dos) << " shown twice";
  }
  // 255 distinct values, none of them 0, means codes 1..255 map one-to-one onto DOS 1..255.
  EXPECT_EQ(seen.size(), 255u);
  EXPECT_EQ(seen.count(0), 0u);
}

// --- glyph shapes -----------------------------------------------------------------------------

TEST(SysFontGlyphs, OnlySpaceAndTheTrailingBlankSignAreEmpty) {
  for (int c = 1; c < 256; ++c) {
    SCOPED_TRACE("CP1251 " + hex(c));
    // A code whose offset is out of range also reads as blank, since rows() then returns nothing.
    const bool blank = ink(rows(c)) == 0;
    if (c == 0x20 || c == 0xBF) {  // space; DOS 0xFF
      EXPECT_TRUE(blank);
    } else {
      EXPECT_FALSE(blank);
    }
  }
}

TEST(SysFontGlyphs, CyrillicLettersMatchTheirLatinLookAlikes) {
  // A letter one place off, or the two cases swapped, breaks these pairs.
  const std::pair<int, char> kPairs[] = {
      {0xC0, 'A'}, {0xC2, 'B'}, {0xC5, 'E'}, {0xCC, 'M'}, {0xCD, 'H'}, {0xCE, 'O'},
      {0xD0, 'P'}, {0xD1, 'C'}, {0xD2, 'T'}, {0xD5, 'X'}, {0xE0, 'a'}, {0xE5, 'e'},
      {0xEE, 'o'}, {0xF0, 'p'}, {0xF1, 'c'}, {0xF5, 'x'},
  };
  for (const auto& [cyr, lat] : kPairs) {
    // Whole row vectors are compared, so each Cyrillic glyph must match its Latin one row for row.
    EXPECT_EQ(rows(cyr), rows(lat)) << "CP1251 " << hex(cyr) << " vs '" << lat << "'";
  }
}

TEST(SysFontGlyphs, LettersAndDigitsAreDistinct) {
  // Within ASCII and within the Cyrillic block no two glyphs may be the same.
  const std::pair<int, int> kBlocks[] = {{0x21, 0x7E}, {0xC0, 0xFF}};
  for (const auto& [first, last] : kBlocks) {
    for (int a = first; a <= last; ++a) {
      // Each pair inside a block is compared once, with b after a: the 94 ASCII glyphs give 4371
      // pairs and the 64 Cyrillic ones 2016.
      for (int b = a + 1; b <= last; ++b) {
        EXPECT_NE(rows(a), rows(b)) << "CP1251 " << hex(a) << " and " << hex(b);
      }
    }
  }
}

TEST(SysFontGlyphs, BoxDrawingAndBlocksHaveTheirShapes) {
  const std::vector<uint8_t> hbar = rows(0x84);  // DOS 0xC4
  bool full_row = false;
  for (uint8_t r : hbar) {
    EXPECT_TRUE(r == 0x00 || r == 0xFF) << "horizontal line has a partial row";
    full_row = full_row || r == 0xFF;
  }
  EXPECT_TRUE(full_row) << "horizontal line has no full-width row";
  EXPECT_EQ(hbar.front(), 0);
  EXPECT_EQ(hbar.back(), 0);

  const std::vector<uint8_t> vbar = rows(0xA3);  // DOS 0xB3
  // The size is asserted before vbar[0] is read, since rows() can return an empty vector.
  ASSERT_EQ(vbar.size(), 16u);
  EXPECT_NE(vbar[0], 0);
  // Every row must equal a non-zero first row, so the line runs unbroken through all 16 rows at
  // one position.
  for (uint8_t r : vbar) EXPECT_EQ(r, vbar[0]) << "vertical line is not straight";

  const std::vector<uint8_t> cross = rows(0x85);  // DOS 0xC5
  for (uint8_t r : cross) EXPECT_NE(r, 0) << "cross misses a row";

  // Full, left and right blocks (DOS 0xDB, 0xDD, 0xDE) are exact; the upper and lower half
  // blocks (0xDF, 0xDC) are solid bands from the top or the bottom, of about half the height.
  EXPECT_EQ(rows(0x9B), std::vector<uint8_t>(16, 0xFF));
  // 0xF0 lights the four high bits of every row and 0x0F the four low bits.
  EXPECT_EQ(rows(0x9D), std::vector<uint8_t>(16, 0xF0));
  EXPECT_EQ(rows(0x9E), std::vector<uint8_t>(16, 0x0F));
  std::vector<uint8_t> upper = rows(0x9F), lower = rows(0x9C);
  // Reversing the lower half block turns it into a band from the top, so one check serves both
  // blocks.
  std::reverse(lower.begin(), lower.end());
  for (const auto& [band, what] : {std::pair(upper, "upper"), std::pair(lower, "lower")}) {
    SCOPED_TRACE(std::string(what) + " half block");
    ASSERT_EQ(band.size(), 16u);
    // end is the first empty row; the rows before it form the band.
    const auto end = std::find(band.begin(), band.end(), 0x00);
    EXPECT_TRUE(std::all_of(band.begin(), end, [](uint8_t r) { return r == 0xFF; }));
    EXPECT_TRUE(std::all_of(end, band.end(), [](uint8_t r) { return r == 0x00; }));
    // The band must be 7 to 9 rows; 8 full rows then 8 empty ones put end at index 8.
    EXPECT_NEAR(end - band.begin(), 8, 1);
  }

  // Light, medium and dark shade (DOS 0xB0..0xB2) get darker in that order.
  EXPECT_LT(ink(rows(0xA0)), ink(rows(0xA1)));
  EXPECT_LT(ink(rows(0xA1)), ink(rows(0xA2)));
}

// --- the converter ----------------------------------------------------------------------------

// The characters of the DOS positions 0x01..0xFF, as the converter must find them in a font.
// 0xFC shows the copyright sign; 0x20 and 0xFF are blank whatever the font holds.
const char32_t kDosChars[] =
    U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    U" !\"#$%&'()*+,-./"
    U"0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂"
    U"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"рстуфхцчшщъыьэюя"
    U"≡±≥≤⌠⌡÷≈°∙·√©²■\u00A0";
// 255 characters plus the literal's terminating NUL make 256, so index dos - 1 gives the character
// of a DOS position.
static_assert(std::size(kDosChars) == 256, "one character per DOS position 1..255");

// Builds small PSF2 fonts and runs mksysfont on them in a scratch directory.
class SysFontGenerator : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own scratch directory, removed with everything in it by TearDown.
    dir_ = test_files::temp_folder("sys_font_gen_");
    tool_ = test_dirs::program("tools/mksysfont");
    // Failing here in SetUp stops the test before any run when the converter binary is absent.
    ASSERT_TRUE(std::filesystem::exists(tool_)) << tool_ << " was not built";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  struct Glyph {
    uint32_t cp;
    // Rows for an 8x16 glyph; write_psf2 zero-pads or truncates them to the glyph size it is asked
    // for.
    uint8_t rows[16];
  };

  // A gzipped PSF2 font of the given size with one character per glyph.
  std::string write_psf2(const char* name, const std::vector<Glyph>& glyphs, uint32_t width = 8,
                         uint32_t height = 16, uint32_t claimed_count = 0) {
    // The four PSF2 magic bytes; seven little-endian 32-bit fields follow, making a 32-byte
    // header.
    std::vector<uint8_t> d = {0x72, 0xB5, 0x4A, 0x86};
    // Bytes per glyph are whole bytes per row times rows: 8x16 gives 16, 16x16 gives 2 * 16 = 32,
    // 8x8 gives 8.
    const uint32_t bytes = (width + 7) / 8 * height;
    // A nonzero claimed_count lets the header claim more glyphs than are written, as the "count
    // beyond the data" case needs.
    const uint32_t count = claimed_count ? claimed_count : glyphs.size();
    // Version 0, header size 32, flags 1 (a Unicode table follows the glyphs), then glyph count,
    // bytes per glyph, height and width.
    for (uint32_t v : {0u, 32u, 1u, count, bytes, height, width}) {
      for (int i = 0; i < 4; ++i) d.push_back((v >> (8 * i)) & 0xFF);
    }
    for (const Glyph& g : glyphs) {
      // Bytes past the 16 given rows are zero; a smaller glyph takes only its first rows.
      for (uint32_t i = 0; i < bytes; ++i) d.push_back(i < 16 ? g.rows[i] : 0);
    }
    // The Unicode table lists one character per glyph, in glyph order.
    for (const Glyph& g : glyphs) {
      if (g.cp < 0x80) {
        d.push_back(g.cp);
      } else {  // the test fonts stay in the BMP
        d.push_back(0xE0 | (g.cp >> 12));
        d.push_back(0x80 | ((g.cp >> 6) & 0x3F));
        d.push_back(0x80 | (g.cp & 0x3F));
      }
      // 0xFF ends each glyph's entry in the table.
      d.push_back(0xFF);
    }
    return write_gz(name, d);
  }

  std::string write_gz(const char* name, const std::vector<uint8_t>& d) {
    const std::string path = (dir_ / name).string();
    gzFile f = gzopen(path.c_str(), "wb");
    // EXPECT rather than ASSERT because this function returns a value; the path is still returned,
    // so the caller's run then fails on its own.
    EXPECT_NE(f, nullptr);
    if (!f) return path;
    // For an empty vector nothing is passed to gzwrite, which is what the "empty file" case relies
    // on.
    if (!d.empty()) {
      EXPECT_EQ(gzwrite(f, d.data(), d.size()), static_cast<int>(d.size()));
    }
    gzclose(f);
    return path;
  }

  // Runs the converter; returns its exit status (-1 if it did not exit normally).
  int run(const std::string& font, const std::string& out) {
    using test_files::shell_quote;
    // All paths are shell-quoted, and the converter's standard error goes to stderr.txt in the
    // scratch directory, replaced by each run.
    const std::string cmd = shell_quote(tool_.string()) + " " + shell_quote(font) + " " +
                            shell_quote(out) + " 2>" + shell_quote((dir_ / "stderr.txt").string());
    return test_files::run_command(cmd);
  }

  std::string messages() const {
    // Holds only what the last run printed to standard error, so an empty string means that run
    // printed nothing.
    std::ifstream in(dir_ / "stderr.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // The directory holds nothing but the given files.
  void expect_only(std::set<std::string> names) {
    // stderr.txt exists after any run and is never counted as left behind; the listed names are
    // allowed, not required.
    names.insert("stderr.txt");
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      EXPECT_TRUE(names.count(e.path().filename().string())) << "left behind: " << e.path();
    }
  }

  static Glyph glyph(uint32_t cp, uint8_t fill) {
    // Rows are zeroed and then all set to fill; fill 0 gives a blank glyph, which the converter
    // rejects.
    Glyph g{cp, {}};
    for (uint8_t& r : g.rows) r = fill;
    return g;
  }

  // A glyph whose rows spell out its character, so the output shows which one was taken.
  static Glyph marked(uint32_t cp) {
    // Row 0 is the tag 0xA5 and rows 1..3 hold the code point high byte first, with the other rows
    // zero: U+0416 gives A5 00 04 16.
    Glyph g{cp,
            {0xA5, static_cast<uint8_t>(cp >> 16), static_cast<uint8_t>(cp >> 8),
             static_cast<uint8_t>(cp)}};
    return g;
  }
  static uint32_t mark_of(const uint8_t* rows) {
    // Any other first row returns 0, which no marked character has, so 0 means the glyph carries
    // no mark.
    if (rows[0] != 0xA5) return 0;
    return (rows[1] << 16) | (rows[2] << 8) | rows[3];
  }

  // One marked glyph for every character of every DOS position, less the ones left out.
  static std::vector<Glyph> complete_font(std::set<uint32_t> left_out = {}) {
    std::vector<Glyph> glyphs;
    // i + 1 stops before the terminating NUL; space and U+00A0 get marked, non-blank glyphs too.
    for (size_t i = 0; i + 1 < std::size(kDosChars); ++i) {
      if (!left_out.count(kDosChars[i])) glyphs.push_back(marked(kDosChars[i]));
    }
    return glyphs;
  }

  // The bytes of sys_font as written into a generated source file.
  static std::vector<uint8_t> font_bytes(const std::string& path) {
    std::ifstream in(path);
    // Comments are cut from each line before parsing so that their text is never read as bytes.
    std::string text, line;
    while (std::getline(in, line)) text += line.substr(0, line.find("//")) + "\n";
    std::vector<uint8_t> bytes;
    // If the declaration is not found, find('{', npos) is npos too, and an empty vector comes
    // back.
    const size_t start = text.find('{', text.find("sys_font[sys_font_size]"));
    const size_t end = text.find("};", start);
    if (start == std::string::npos || end == std::string::npos) return bytes;
    std::stringstream body(text.substr(start + 1, end - start - 1));
    std::string item;
    while (std::getline(body, item, ',')) {
      // Items holding only spaces and newlines, such as one after a trailing comma, are skipped.
      if (item.find_first_not_of(" \n") == std::string::npos) continue;
      // Base 0 accepts both 0x-prefixed hex and decimal items.
      bytes.push_back(static_cast<uint8_t>(std::stoul(item, nullptr, 0)));
    }
    return bytes;
  }

  std::filesystem::path dir_;
  std::filesystem::path tool_;
};

TEST_F(SysFontGenerator, MissingCharactersFailAndNameThem) {
  std::vector<Glyph> glyphs;
  // Only the Latin capitals, each a band of 0x3C rows, so the build must fail and name what is
  // missing.
  for (uint32_t cp = 'A'; cp <= 'Z'; ++cp) glyphs.push_back(glyph(cp, 0x3C));
  const std::string font = write_psf2("font.psf.gz", glyphs);
  const std::string out = (dir_ / "out.cpp").string();
  EXPECT_NE(run(font, out), 0);
  EXPECT_FALSE(std::filesystem::exists(out)) << "a failed run must not write the output";
  expect_only({"font.psf.gz"});
  const std::string msg = messages();
  // Missing characters are named as U+ and four hex digits; ZHE and the horizontal line are
  // absent, A is present.
  EXPECT_NE(msg.find("U+0416"), std::string::npos) << "Cyrillic ZHE not reported:\n" << msg;
  EXPECT_NE(msg.find("U+2500"), std::string::npos) << "box line not reported:\n" << msg;
  EXPECT_EQ(msg.find("U+0041"), std::string::npos) << "A is present:\n" << msg;
}

TEST_F(SysFontGenerator, FailedRunKeepsThePreviousOutput) {
  const std::string out = (dir_ / "out.cpp").string();
  {
    // The inner block closes the stream, so "previous" is on disk before the converter runs.
    std::ofstream f(out);
    f << "previous";
  }
  EXPECT_NE(run(write_psf2("font.psf.gz", {glyph('A', 0x18)}), out), 0);
  std::ifstream in(out);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "previous");
  // Besides keeping out.cpp as it was, the failed run must leave no other file behind.
  expect_only({"font.psf.gz", "out.cpp"});
}

TEST_F(SysFontGenerator, EachRecordTakesTheGlyphOfItsDosCharacter) {
  const std::string out = (dir_ / "out.cpp").string();
  ASSERT_EQ(run(write_psf2("font.psf.gz", complete_font()), out), 0) << messages();
  expect_only({"font.psf.gz", "out.cpp"});
  const std::vector<uint8_t> font = font_bytes(out);
  ASSERT_EQ(font.size(), sys_font_size);
  for (int c = 1; c < 256; ++c) {
    const int dos = sys_font_dos_code(static_cast<uint8_t>(c));
    SCOPED_TRACE("CP1251 " + hex(c) + ", DOS " + hex(dos));
    // Record c's code byte, at 1028 + (c - 1) * 18, must be the DOS code that the built-in table
    // gives c.
    ASSERT_EQ(font[kHeader + (c - 1) * kRecord], dos);
    // +2 skips the code and width bytes to reach the 16 rows.
    const uint8_t* r = &font[kHeader + (c - 1) * kRecord + 2];
    // DOS 0x20 and 0xFF come out blank even though complete_font gave them marked glyphs.
    if (dos == 0x20 || dos == 0xFF) {
      EXPECT_TRUE(std::all_of(r, r + 16, [](uint8_t b) { return b == 0; })) << "not blank";
    } else {
      // Other records carry the mark of their DOS character: CP1251 0xC0 is DOS 0x80, whose entry
      // kDosChars[0x7F] is U+0410.
      EXPECT_EQ(mark_of(r), static_cast<uint32_t>(kDosChars[dos - 1]));
    }
  }
}

TEST_F(SysFontGenerator, MissingPointersAreSubstitutedOrDrawn) {
  const int kRight = 0x10, kLeft = 0x11;  // CP1251 and DOS agree here
  const std::string out = (dir_ / "out.cpp").string();
  // ► and ◄ are left out and ▶ and ◀ added, so only the added ones can serve DOS 0x10 and 0x11.
  std::vector<Glyph> glyphs = complete_font({U'►', U'◄'});
  glyphs.push_back(marked(U'▶'));
  glyphs.push_back(marked(U'◀'));
  ASSERT_EQ(run(write_psf2("font.psf.gz", glyphs), out), 0) << messages();
  std::vector<uint8_t> font = font_bytes(out);
  ASSERT_EQ(font.size(), sys_font_size);
  // The built-in font's offsets index the generated font because both have the same fixed layout
  // and size.
  EXPECT_EQ(mark_of(&font[glyph_offset(kRight) + 1]), static_cast<uint32_t>(U'▶'));
  EXPECT_EQ(mark_of(&font[glyph_offset(kLeft) + 1]), static_cast<uint32_t>(U'◀'));

  // With no pointer shapes in the font at all, the converter's own triangles stand in.
  ASSERT_EQ(run(write_psf2("font.psf.gz", complete_font({U'►', U'◄'})), out), 0) << messages();
  font = font_bytes(out);
  ASSERT_EQ(font.size(), sys_font_size);
  for (int c : {kRight, kLeft}) {
    const uint8_t* r = &font[glyph_offset(c) + 1];
    // No marked glyph is taken, yet the rows are not blank, so the converter drew them itself.
    EXPECT_EQ(mark_of(r), 0u);
    EXPECT_FALSE(std::all_of(r, r + 16, [](uint8_t b) { return b == 0; })) << hex(c) << " blank";
  }
}

TEST_F(SysFontGenerator, OneMissingOrBlankCharacterFailsTheBuild) {
  const std::string out = (dir_ / "out.cpp").string();
  // A single missing box character, U+2556, is enough to fail the build and be named.
  EXPECT_NE(run(write_psf2("font.psf.gz", complete_font({U'╖'})), out), 0);
  EXPECT_NE(messages().find("U+2556"), std::string::npos) << messages();
  EXPECT_FALSE(std::filesystem::exists(out));

  std::vector<Glyph> glyphs = complete_font({U'Ж'});
  // Ж is present but blank, and that fails the build just as a missing character does.
  glyphs.push_back(glyph(U'Ж', 0x00));
  EXPECT_NE(run(write_psf2("font.psf.gz", glyphs), out), 0);
  EXPECT_NE(messages().find("U+0416"), std::string::npos) << messages();
  EXPECT_FALSE(std::filesystem::exists(out));
  expect_only({"font.psf.gz"});
}

TEST_F(SysFontGenerator, UnwritableOutputFails) {
  const std::string out = (dir_ / "no_such_dir" / "out.cpp").string();
  // GT rather than NE, so a -1 from a crash or an abnormal exit does not pass as an error.
  EXPECT_GT(run(write_psf2("font.psf.gz", complete_font()), out), 0);
  EXPECT_FALSE(messages().empty());
}

TEST_F(SysFontGenerator, UnusableInputsFailWithoutCrashing) {
  const std::string out = (dir_ / "out.cpp").string();
  struct Case {
    const char* what;
    std::string font;
  };
  // A missing, empty or non-font file, a PSF1 header (magic 0x36 0x04) with 16-byte glyphs but one
  // glyph byte, the wrong glyph sizes, and a count of 512 with one glyph written.
  const Case cases[] = {
      {"missing file", (dir_ / "nonexistent.psf.gz").string()},
      {"empty file", write_gz("empty.gz", {})},
      {"not a font", write_gz("text.gz", {'h', 'e', 'l', 'l', 'o', '\n'})},
      {"PSF1 cut inside its glyphs", write_gz("cut1.gz", {0x36, 0x04, 0x02, 0x10, 0x00})},
      {"8x8 font", write_psf2("small.gz", {glyph('A', 0x18)}, 8, 8)},
      {"16x16 font", write_psf2("wide.gz", {glyph('A', 0x18)}, 16, 16)},
      {"count beyond the data", write_psf2("short.gz", {glyph('A', 0x18)}, 8, 16, 512)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_GT(run(c.font, out), 0) << "must exit with an error, not crash";
    // Read after every run, since each run replaces stderr.txt.
    EXPECT_FALSE(messages().empty()) << "no message";
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST_F(SysFontGenerator, WrongArgumentCountIsAUsageError) {
  // Run with no arguments; its error output is discarded because only the status is checked.
  const std::string cmd = test_files::shell_quote(tool_.string()) + " 2>" + test_files::null_device;
  const int status = test_files::run_command(cmd);
  // -1 means the command did not run or did not exit normally, and it would pass the nonzero check
  // for the wrong reason.
  ASSERT_NE(status, -1) << "it did not run or did not exit";
  EXPECT_NE(status, 0);
}

}  // namespace
