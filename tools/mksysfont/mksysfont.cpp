// mksysfont: converts a packaged 8x16 console font (PSF1 or PSF2, gzipped, with a Unicode
// table) into the game's built-in font sys_font, as a C++ source file.
//
//   mksysfont FONT.psf.gz OUT.cpp
//
// Every record of sys_font shows one position of a DOS text-mode character set (PC symbols,
// ASCII, CP866 Cyrillic, box drawing, signs). Each position is named here by the Unicode
// characters that may show it, first choice first; the glyph comes from the console font's
// Unicode table. A position the font cannot show fails the build, unless a bitmap is drawn
// here for it. Only the blank positions may come out blank.
//
// Output is written to a temporary file and renamed, so an interrupted build leaves either the
// old file or the new one.
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kRows = 16;
constexpr int kRecordSize = 2 + kRows;  // code byte, width byte, rows
constexpr int kHeaderSize = 4 + 256 * 4;
constexpr int kFontSize = kHeaderSize + 255 * kRecordSize;  // 5618
constexpr size_t kMaxFileSize = 4 * 1024 * 1024;            // far above any console font

// ---------------------------------------------------------------------------------------------
// The DOS character set the records are laid out in.

constexpr uint32_t kBlank = 0xFFFFFFFF;  // position is blank by design
constexpr int kMaxChoices = 3;

struct DosChar {
  uint32_t cp[kMaxChoices];  // Unicode characters in order of preference, 0 = none
};

// Positions 0x00..0x1F and 0x7F: the PC symbols.
const DosChar kDosLow[32] = {
    {{kBlank}},                  // 00 (never used: CP1251 0 has no glyph)
    {{0x263A}},                  // 01 white smiling face
    {{0x263B}},                  // 02 black smiling face
    {{0x2665}},                  // 03 heart
    {{0x2666}},                  // 04 diamond
    {{0x2663}},                  // 05 club
    {{0x2660}},                  // 06 spade
    {{0x2022, 0x2219}},          // 07 bullet
    {{0x25D8}},                  // 08 inverse bullet
    {{0x25CB}},                  // 09 white circle
    {{0x25D9}},                  // 0A inverse white circle
    {{0x2642}},                  // 0B male sign
    {{0x2640}},                  // 0C female sign
    {{0x266A}},                  // 0D eighth note
    {{0x266B}},                  // 0E beamed notes
    {{0x263C}},                  // 0F sun
    {{0x25BA, 0x25B6, 0x25B8}},  // 10 right-pointing pointer
    {{0x25C4, 0x25C0, 0x25C2}},  // 11 left-pointing pointer
    {{0x2195}},                  // 12 up-down arrow
    {{0x203C}},                  // 13 double exclamation mark
    {{0x00B6}},                  // 14 pilcrow
    {{0x00A7}},                  // 15 section sign
    {{0x25AC}},                  // 16 black rectangle
    {{0x21A8}},                  // 17 up-down arrow with base
    {{0x2191}},                  // 18 up arrow
    {{0x2193}},                  // 19 down arrow
    {{0x2192}},                  // 1A right arrow
    {{0x2190}},                  // 1B left arrow
    {{0x221F}},                  // 1C right angle
    {{0x2194}},                  // 1D left-right arrow
    {{0x25B2}},                  // 1E up-pointing triangle
    {{0x25BC}},                  // 1F down-pointing triangle
};

// Positions 0xB0..0xDF: shading and box drawing.
const uint32_t kDosBox[48] = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0 ░▒▓│┤╡╢╖
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8 ╕╣║╗╝╜╛┐
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0 └┴┬├─┼╞╟
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8 ╚╔╩╦╠═╬╧
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0 ╨╤╥╙╘╒╓╫
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8 ╪┘┌█▄▌▐▀
};

// Positions 0xF0..0xFF: signs. 0xFC shows the copyright sign, 0xFF is a blank.
const DosChar kDosSigns[16] = {
    {{0x2261}},          // F0 identical to
    {{0x00B1}},          // F1 plus-minus
    {{0x2265}},          // F2 greater-than or equal
    {{0x2264}},          // F3 less-than or equal
    {{0x2320}},          // F4 top half integral
    {{0x2321}},          // F5 bottom half integral
    {{0x00F7}},          // F6 division sign
    {{0x2248}},          // F7 almost equal
    {{0x00B0}},          // F8 degree sign
    {{0x2219, 0x2022}},  // F9 bullet operator
    {{0x00B7}},          // FA middle dot
    {{0x221A}},          // FB square root
    {{0x00A9}},          // FC copyright sign
    {{0x00B2}},          // FD superscript two
    {{0x25A0}},          // FE black square
    {{kBlank}},          // FF blank
};

DosChar dos_char(int pos) {
  DosChar d = {{0, 0, 0}};
  if (pos < 0x20) return kDosLow[pos];
  if (pos == 0x20) {
    d.cp[0] = kBlank;
  } else if (pos < 0x7F) {
    d.cp[0] = static_cast<uint32_t>(pos);
  } else if (pos == 0x7F) {
    d.cp[0] = 0x2302;  // house
  } else if (pos < 0xB0) {
    d.cp[0] = 0x0410 + static_cast<uint32_t>(pos - 0x80);  // А..Я а..п
  } else if (pos < 0xE0) {
    d.cp[0] = kDosBox[pos - 0xB0];
  } else if (pos < 0xF0) {
    d.cp[0] = 0x0440 + static_cast<uint32_t>(pos - 0xE0);  // р..я
  } else {
    return kDosSigns[pos - 0xF0];
  }
  return d;
}

// The DOS position a CP1251 code's record shows.
int dos_code(int cp1251) {
  if (cp1251 < 0x80) return cp1251;
  if (cp1251 < 0xA0) return cp1251 + 0x40;  // box drawing
  if (cp1251 < 0xB0) return cp1251 + 0x10;  // shading and box drawing
  if (cp1251 < 0xC0) return cp1251 + 0x40;  // signs
  if (cp1251 < 0xF0) return cp1251 - 0x40;  // А..Я а..п
  return cp1251 - 0x10;                     // р..я
}

// Bitmaps drawn here for positions a console font may lack: the two pointers (0x10 and 0x11)
// as solid triangles in columns 1..6, rows 3..13, pointing right and left. False for any other
// position.
bool drawn_glyph(int pos, uint8_t rows[kRows]) {
  if (pos != 0x10 && pos != 0x11) return false;
  for (int r = 0; r < kRows; ++r) {
    const int w = r >= 3 && r <= 13 ? 6 - abs(r - 8) : 0;  // pixels in this row
    const int bits = (1 << w) - 1;
    rows[r] = static_cast<uint8_t>(pos == 0x10 ? (bits << (7 - w)) : (bits << 1));
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Reading the console font.

struct ConsoleFont {
  int glyph_count = 0;
  int width = 0;
  int height = 0;
  int row_bytes = 0;
  size_t glyph_bytes = 0;
  std::vector<uint8_t> bitmaps;  // glyph_count * glyph_bytes
  // Unicode character -> glyph index, for characters listed on their own (not in sequences).
  std::vector<std::pair<uint32_t, int>> map;
};

bool read_gzip(const char* path, std::vector<uint8_t>* out) {
  gzFile f = gzopen(path, "rb");
  if (!f) {
    fprintf(stderr, "mksysfont: cannot open %s: %s\n", path, strerror(errno));
    return false;
  }
  uint8_t buf[16384];
  for (;;) {
    int n = gzread(f, buf, sizeof buf);
    if (n < 0) {
      int err = 0;
      fprintf(stderr, "mksysfont: cannot read %s: %s\n", path, gzerror(f, &err));
      gzclose(f);
      return false;
    }
    if (n == 0) break;
    out->insert(out->end(), buf, buf + n);
    if (out->size() > kMaxFileSize) {
      fprintf(stderr, "mksysfont: %s is too large for a console font\n", path);
      gzclose(f);
      return false;
    }
  }
  gzclose(f);
  return true;
}

uint32_t le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void add_mapping(ConsoleFont* font, uint32_t cp, int glyph) {
  for (auto& m : font->map) {
    if (m.first == cp) return;  // the first glyph listed for a character wins
  }
  font->map.emplace_back(cp, glyph);
}

// PSF1: 2-byte magic 36 04, mode, glyph height; glyphs are 8 wide; the Unicode table holds
// u16 LE values, 0xFFFE starts the sequences of a glyph and 0xFFFF ends its entry.
bool parse_psf1(const std::vector<uint8_t>& d, ConsoleFont* font) {
  if (d.size() < 4) return false;
  const int mode = d[2];
  font->glyph_count = (mode & 0x01) ? 512 : 256;
  font->width = 8;
  font->height = d[3];
  font->row_bytes = 1;
  font->glyph_bytes = static_cast<size_t>(font->height);
  const size_t glyph_end = 4 + font->glyph_count * font->glyph_bytes;
  if (font->height == 0 || d.size() < glyph_end) {
    fprintf(stderr, "mksysfont: PSF1 font is truncated\n");
    return false;
  }
  font->bitmaps.assign(d.begin() + 4, d.begin() + static_cast<long>(glyph_end));
  if (!(mode & 0x06)) {
    fprintf(stderr, "mksysfont: PSF1 font has no Unicode table\n");
    return false;
  }
  size_t p = glyph_end;
  for (int g = 0; g < font->glyph_count; ++g) {
    bool in_sequences = false;
    for (;;) {
      if (p + 2 > d.size()) {
        fprintf(stderr, "mksysfont: PSF1 Unicode table is truncated at glyph %d\n", g);
        return false;
      }
      const uint32_t v = d[p] | (d[p + 1] << 8);
      p += 2;
      if (v == 0xFFFF) break;
      if (v == 0xFFFE) {
        in_sequences = true;
      } else if (!in_sequences) {
        add_mapping(font, v, g);
      }
    }
  }
  return true;
}

// Decodes one UTF-8 character at d[*p], stopping before `end`; false on malformed input.
bool utf8_next(const std::vector<uint8_t>& d, size_t* p, size_t end, uint32_t* cp) {
  const uint8_t b = d[*p];
  int extra;
  uint32_t v;
  if (b < 0x80) {
    extra = 0, v = b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1, v = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2, v = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3, v = b & 0x07;
  } else {
    return false;
  }
  if (*p + 1 + extra > end) return false;
  for (int i = 1; i <= extra; ++i) {
    const uint8_t c = d[*p + i];
    if ((c & 0xC0) != 0x80) return false;
    v = (v << 6) | (c & 0x3F);
  }
  *p += 1 + extra;
  *cp = v;
  return true;
}

// PSF2: 32-byte header (magic 72 B5 4A 86, version, header size, flags, glyph count, bytes per
// glyph, height, width); the Unicode table is UTF-8, 0xFE starts sequences, 0xFF ends an entry.
bool parse_psf2(const std::vector<uint8_t>& d, ConsoleFont* font) {
  if (d.size() < 32) return false;
  const uint32_t header_size = le32(&d[8]);
  const uint32_t flags = le32(&d[12]);
  const uint32_t count = le32(&d[16]);
  const uint32_t glyph_bytes = le32(&d[20]);
  const uint32_t height = le32(&d[24]);
  const uint32_t width = le32(&d[28]);
  if (count == 0 || count > 65536 || width == 0 || width > 64 || height == 0 || height > 64) {
    fprintf(stderr, "mksysfont: PSF2 header is not plausible\n");
    return false;
  }
  font->glyph_count = static_cast<int>(count);
  font->width = static_cast<int>(width);
  font->height = static_cast<int>(height);
  font->row_bytes = static_cast<int>((width + 7) / 8);
  font->glyph_bytes = glyph_bytes;
  if (glyph_bytes != static_cast<uint32_t>(font->row_bytes) * height) {
    fprintf(stderr, "mksysfont: PSF2 glyph size %u does not match %ux%u\n", glyph_bytes, width,
            height);
    return false;
  }
  const uint64_t glyph_end = uint64_t{header_size} + uint64_t{count} * glyph_bytes;
  if (header_size < 32 || glyph_end > d.size()) {
    fprintf(stderr, "mksysfont: PSF2 font is truncated\n");
    return false;
  }
  font->bitmaps.assign(d.begin() + header_size, d.begin() + static_cast<long>(glyph_end));
  if (!(flags & 0x01)) {
    fprintf(stderr, "mksysfont: PSF2 font has no Unicode table\n");
    return false;
  }
  size_t p = static_cast<size_t>(glyph_end);
  for (int g = 0; g < font->glyph_count; ++g) {
    bool in_sequences = false;
    for (;;) {
      if (p >= d.size()) {
        fprintf(stderr, "mksysfont: PSF2 Unicode table is truncated at glyph %d\n", g);
        return false;
      }
      if (d[p] == 0xFF) {
        ++p;
        break;
      }
      if (d[p] == 0xFE) {
        in_sequences = true;
        ++p;
        continue;
      }
      uint32_t cp;
      if (!utf8_next(d, &p, d.size(), &cp)) {
        fprintf(stderr, "mksysfont: PSF2 Unicode table has bad UTF-8 at glyph %d\n", g);
        return false;
      }
      if (!in_sequences) add_mapping(font, cp, g);
    }
  }
  return true;
}

bool load_console_font(const char* path, ConsoleFont* font) {
  std::vector<uint8_t> d;
  if (!read_gzip(path, &d)) return false;
  bool ok;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    ok = parse_psf1(d, font);
  } else if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
    ok = parse_psf2(d, font);
  } else {
    fprintf(stderr, "mksysfont: %s is not a PSF1 or PSF2 font\n", path);
    return false;
  }
  if (!ok) {
    fprintf(stderr, "mksysfont: cannot use %s\n", path);
    return false;
  }
  if (font->width != 8 || font->height != kRows) {
    fprintf(stderr, "mksysfont: %s is %dx%d; an 8x16 font is needed\n", path, font->width,
            font->height);
    return false;
  }
  return true;
}

int find_glyph(const ConsoleFont& font, uint32_t cp) {
  for (const auto& m : font.map) {
    if (m.first == cp) return m.second;
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Building sys_font.

// Fills rows with the glyph for DOS position pos; false (with a message) if the font lacks it.
bool dos_glyph(const ConsoleFont& font, int pos, uint8_t rows[kRows]) {
  memset(rows, 0, kRows);
  const DosChar d = dos_char(pos);
  if (d.cp[0] == kBlank) return true;
  for (uint32_t cp : d.cp) {
    if (cp == 0) break;
    const int g = find_glyph(font, cp);
    if (g < 0) continue;
    const uint8_t* src = &font.bitmaps[static_cast<size_t>(g) * font.glyph_bytes];
    bool any = false;
    for (int r = 0; r < kRows; ++r) {
      rows[r] = src[r];
      any = any || src[r] != 0;
    }
    if (!any) {
      fprintf(stderr, "mksysfont: DOS position 0x%02X: the glyph of U+%04X is blank\n", pos, cp);
      return false;
    }
    return true;
  }
  if (drawn_glyph(pos, rows)) return true;
  fprintf(stderr, "mksysfont: DOS position 0x%02X: the font has no glyph for", pos);
  for (uint32_t cp : d.cp) {
    if (cp != 0) fprintf(stderr, " U+%04X", cp);
  }
  fprintf(stderr, "\n");
  return false;
}

bool build_sys_font(const ConsoleFont& font, uint8_t out[kFontSize]) {
  memset(out, 0, kFontSize);
  out[0] = 1;      // bytes per row
  out[1] = kRows;  // rows
  // out[2..3]: extra advance 0
  bool ok = true;
  for (int c = 1; c < 256; ++c) {
    const uint32_t rec = kHeaderSize + static_cast<uint32_t>(c - 1) * kRecordSize;
    const uint32_t glyph = rec + 1;  // the offset points at the width byte
    uint8_t* e = &out[4 + 4 * c];
    e[0] = glyph & 0xFF, e[1] = (glyph >> 8) & 0xFF, e[2] = (glyph >> 16) & 0xFF;
    e[3] = glyph >> 24;
    const int pos = dos_code(c);
    out[rec] = static_cast<uint8_t>(pos);
    out[rec + 1] = 8;
    if (!dos_glyph(font, pos, &out[rec + 2])) ok = false;
  }
  return ok;
}

bool write_source(const char* path, const char* font_path, const uint8_t data[kFontSize]) {
  const std::string tmp = std::string(path) + ".tmp." + std::to_string(getpid());
  FILE* f = fopen(tmp.c_str(), "w");
  if (!f) {
    fprintf(stderr, "mksysfont: cannot create %s: %s\n", tmp.c_str(), strerror(errno));
    return false;
  }
  fprintf(f, "// Generated by mksysfont from %s. Do not edit.\n", font_path);
  fprintf(f, "#include \"video/sys_font.h\"\n\n");
  fprintf(f, "const uint8_t sys_font[sys_font_size] = {\n");
  fprintf(f, "    // header: bytes per row, rows, extra advance\n");
  fprintf(f, "    %u, %u, %u, %u,\n", data[0], data[1], data[2], data[3]);
  fprintf(f, "    // glyph offsets by CP1251 code, u32 little-endian\n");
  for (int c = 0; c < 256; ++c) {
    const uint8_t* e = &data[4 + 4 * c];
    fprintf(f, "%s0x%02X, 0x%02X, 0x%02X, 0x%02X,%s", c % 4 == 0 ? "    " : " ", e[0], e[1], e[2],
            e[3], c % 4 == 3 ? "\n" : "");
  }
  fprintf(f, "    // records: DOS code, width, 16 rows\n");
  for (int c = 1; c < 256; ++c) {
    const uint8_t* r = &data[kHeaderSize + (c - 1) * kRecordSize];
    fprintf(f, "    0x%02X, %u,", r[0], r[1]);
    for (int i = 0; i < kRows; ++i) fprintf(f, " 0x%02X,", r[2 + i]);
    fprintf(f, "  // %02X\n", c);
  }
  fprintf(f, "};\n\n");
  fprintf(f, "uint8_t sys_font_dos_code(uint8_t cp1251) {\n");
  fprintf(f, "  if (cp1251 == 0) return 0;\n");
  fprintf(f, "  return sys_font[%d + (cp1251 - 1) * %d];\n", kHeaderSize, kRecordSize);
  fprintf(f, "}\n");
  bool ok = !ferror(f);
  ok = (fflush(f) == 0) && ok;
  ok = (fsync(fileno(f)) == 0) && ok;
  ok = (fclose(f) == 0) && ok;
  if (!ok) {
    fprintf(stderr, "mksysfont: cannot write %s: %s\n", tmp.c_str(), strerror(errno));
    unlink(tmp.c_str());
    return false;
  }
  if (rename(tmp.c_str(), path) != 0) {
    fprintf(stderr, "mksysfont: cannot rename %s to %s: %s\n", tmp.c_str(), path, strerror(errno));
    unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: mksysfont FONT.psf.gz OUT.cpp\n");
    return 2;
  }
  ConsoleFont font;
  if (!load_console_font(argv[1], &font)) return 1;
  static uint8_t data[kFontSize];
  if (!build_sys_font(font, data)) {
    fprintf(stderr, "mksysfont: %s cannot show every glyph of sys_font\n", argv[1]);
    return 1;
  }
  if (!write_source(argv[2], argv[1], data)) return 1;
  return 0;
}
