// tqtool sheet: every picture of an archive on one indexed PNG, for looking at the art.
//
// Each entry whose name ends in ".HPX" is drawn on a backdrop that shows its box, with its
// name under it in the built-in font, in rows 1024 pixels wide (wider if one picture is); pictures
// of at most 32 pixels either way are drawn twice their size. Below them come the archive font
// (every glyph, at its own size and twice it, and a few of the game's lines) and the built-in font
// (all 255 codes, twice their size). The palette is the archive's TQ_PAL.COL, or the workshop's
// when the archive has none, with the outline entry as it is in play. A picture that cannot be
// decoded is named on stderr and shown as a red-crossed box.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../art/art.h"
#include "archive/rhf.h"
#include "platform/files/png/png_write.h"
#include "tool.h"
#include "video/sys_font.h"

namespace {

constexpr int min_sheet_w = 1024;
constexpr int max_sheet_h = 32768;
constexpr int margin = 8;       // around the sheet and between cells
constexpr int small_side = 32;  // pictures no larger than this are drawn twice their size
constexpr int max_side = 4096;  // a bigger picture is taken as malformed
constexpr int name_h = 16;      // one line of the built-in font
constexpr int table_codes = 128;

struct Colors {
  uint8_t background, backdrop, text, heading, red;
};

struct Canvas {
  int w = min_sheet_w, h = 0;
  std::vector<uint8_t> px;
  uint8_t background = 0;
  bool too_tall = false;

  // Grows the sheet to hold row `y` - 1; false once it would pass max_sheet_h.
  bool reach(int y) {
    if (y <= h) return true;
    if (y > max_sheet_h) {
      too_tall = true;
      return false;
    }
    h = y;
    px.resize(size_t(h) * w, background);
    return true;
  }
  void put(int x, int y, uint8_t c) {
    if (x >= 0 && x < w && y >= 0 && y < h) px[size_t(y) * w + x] = c;
  }
  void fill(int x, int y, int fw, int fh, uint8_t c) {
    for (int j = 0; j < fh; j++)
      for (int i = 0; i < fw; i++) put(x + i, y + j, c);
  }
};

// The palette index nearest to a colour given in 8 bits a component.
uint8_t nearest(const std::vector<uint8_t>& rgb, int r, int g, int b) {
  int best = 0, best_d = 1 << 30;
  for (int i = 0; i < 256; i++) {
    int dr = rgb[i * 3] - r, dg = rgb[i * 3 + 1] - g, db = rgb[i * 3 + 2] - b;
    int d = dr * dr + dg * dg + db * db;
    if (d < best_d) {
      best = i;
      best_d = d;
    }
  }
  return static_cast<uint8_t>(best);
}

// 256 colours of 8 bits a component: the archive's palette if it has a whole one.
std::vector<uint8_t> sheet_palette() {
  std::vector<uint8_t> six = make_palette();
  const RhfEntry* e = rhf_entry("TQ_PAL.COL");
  if (e && e->size >= 768) {
    six.assign(rhf.data + e->offset, rhf.data + e->offset + 768);
  } else if (e) {
    fprintf(stderr, "tqtool sheet: TQ_PAL.COL has %u bytes, not 768; using the workshop's\n",
            e->size);
  }
  std::vector<uint8_t> rgb(768);
  for (int i = 0; i < 768; i++) rgb[i] = static_cast<uint8_t>((six[i] & 63) << 2);
  rgb[pal::outline * 3] = 16;
  rgb[pal::outline * 3 + 1] = 24;
  rgb[pal::outline * 3 + 2] = 20;
  return rgb;
}

// One built-in glyph, `scale` pixels to a bit.
void draw_char(Canvas& c, int x, int y, uint8_t code, uint8_t color, int scale) {
  if (code == 0) return;
  const uint8_t* entry = sys_font + 4 + size_t(code) * 4;
  uint32_t at = entry[0] | entry[1] << 8 | entry[2] << 16 | uint32_t(entry[3]) << 24;
  if (at + 1 + 16 > sys_font_size) return;
  for (int row = 0; row < 16; row++) {
    uint8_t bits = sys_font[at + 1 + row];
    for (int col = 0; col < 8; col++)
      if (bits & (0x80 >> col)) c.fill(x + col * scale, y + row * scale, scale, scale, color);
  }
}

void draw_text(Canvas& c, int x, int y, const std::string& text, uint8_t color) {
  for (unsigned char ch : text) {
    draw_char(c, x, y, ch, color, 1);
    x += 8;
  }
}

void draw_image(Canvas& c, int x, int y, const Image& image, int scale) {
  for (int j = 0; j < image.h; j++)
    for (int i = 0; i < image.w; i++)
      if (image.at(i, j) != transparent)
        c.fill(x + i * scale, y + j * scale, scale, scale, static_cast<uint8_t>(image.at(i, j)));
}

void draw_cross(Canvas& c, int x, int y, int w, int h, uint8_t red) {
  for (int i = 0; i < w; i++) {
    c.put(x + i, y, red);
    c.put(x + i, y + h - 1, red);
  }
  for (int j = 0; j < h; j++) {
    c.put(x, y + j, red);
    c.put(x + w - 1, y + j, red);
    c.put(x + j * (w - 1) / (h > 1 ? h - 1 : 1), y + j, red);
    c.put(x + w - 1 - j * (w - 1) / (h > 1 ? h - 1 : 1), y + j, red);
  }
}

// Decodes an HPX picture, refusing sizes no sheet can show before anything is allocated.
bool decode(const uint8_t* data, size_t size, Image* out, std::string* why) {
  if (size < 4) {
    *why = "shorter than its 4-byte header";
    return false;
  }
  int w = data[0] | data[1] << 8, h = data[2] | data[3] << 8;
  if (w > max_side || h > max_side) {
    *why = std::to_string(w) + "x" + std::to_string(h) + " is too large to show";
    return false;
  }
  if (size < 4 + size_t(h) * 2 || !hpx_decode(data, size, out)) {
    *why = "not a well-formed HPX picture";
    return false;
  }
  return true;
}

bool is_picture(const RhfEntry& e) {
  size_t len = strlen(e.name);
  return len >= 4 && strcmp(e.name + len - 4, ".HPX") == 0;
}

// The scale a picture of this size is drawn at.
int picture_scale(int w, int h) {
  return w <= small_side && h <= small_side ? 2 : 1;
}

// Wide enough for the widest picture that can be shown.
int sheet_width() {
  int w = min_sheet_w;
  for (int i = 0; i < rhf.count; i++) {
    const RhfEntry& e = rhf.dir[i];
    if (!is_picture(e) || e.size < 4) continue;
    const uint8_t* p = rhf.data + e.offset;
    int pw = p[0] | p[1] << 8, ph = p[2] | p[3] << 8;
    if (pw <= max_side && ph <= max_side) w = std::max(w, pw * picture_scale(pw, ph) + 2 * margin);
  }
  return w;
}

// The pictures, in directory order; returns the row below the last.
int draw_pictures(Canvas& c, const Colors& col, int y) {
  int x = margin, row_h = 0;
  for (int i = 0; i < rhf.count; i++) {
    const RhfEntry& e = rhf.dir[i];
    if (!is_picture(e)) continue;
    int len = static_cast<int>(strlen(e.name));
    Image image;
    std::string why;
    bool ok = decode(rhf.data + e.offset, e.size, &image, &why);
    if (!ok) fprintf(stderr, "tqtool sheet: %s: %s\n", e.name, why.c_str());
    int scale = ok ? picture_scale(image.w, image.h) : 1;
    int pw = ok ? image.w * scale : 32, ph = ok ? image.h * scale : 32;
    int cell_w = std::max(pw, len * 8), cell_h = ph + 2 + name_h;
    if (x > margin && x + cell_w > c.w - margin) {
      x = margin;
      y += row_h + margin;
      row_h = 0;
    }
    if (!c.reach(y + cell_h + margin)) return y;
    if (ok) {
      c.fill(x, y, pw, ph, col.backdrop);
      draw_image(c, x, y, image, scale);
    } else {
      draw_cross(c, x, y, pw, ph, col.red);
    }
    draw_text(c, x, y + ph + 2, e.name, col.text);
    x += cell_w + margin;
    row_h = std::max(row_h, cell_h);
  }
  return y + row_h + margin;
}

// Text in the archive font as the game sets it: each glyph's width plus 2, line feeds back
// to x. Bad glyphs are crossed out (and named once, by the caller's `reported`).
int draw_font_text(Canvas& c, const Colors& col, const uint8_t* font, size_t size, int x0, int y,
                   const char* text, int scale, std::vector<bool>& reported) {
  int x = x0, line_h = 15 * scale;
  for (const char* p = text; *p; p++) {
    unsigned char ch = *p;
    if (ch == '\n') {
      x = x0;
      y += line_h + 6;
      continue;
    }
    const uint8_t* entry = font + size_t(ch) * 4;
    uint32_t at = entry[0] | entry[1] << 8 | entry[2] << 16 | uint32_t(entry[3]) << 24;
    if (at == 0) continue;
    Image g;
    std::string why = "points past the end of the font";
    bool ok = at < size && decode(font + at, size - at, &g, &why);
    if (!ok && !reported[ch]) {
      fprintf(stderr, "tqtool sheet: TQ_FONT.DAT: glyph %d: %s\n", ch, why.c_str());
      reported[ch] = true;
    }
    int w = ok ? g.w * scale : 8 * scale, h = ok ? g.h * scale : 15 * scale;
    if (x > x0 && x + w > c.w - margin) {
      x = x0;
      y += line_h + 6;
    }
    if (!c.reach(y + h + margin)) return y;
    if (ok)
      draw_image(c, x, y, g, scale);
    else
      draw_cross(c, x, y, w, h, col.red);
    line_h = std::max(line_h, h);
    x += w + 2 * scale;
  }
  return y + line_h + 6;
}

int draw_archive_font(Canvas& c, const Colors& col, int y) {
  if (!c.reach(y + name_h + margin)) return y;
  draw_text(c, margin, y, "TQ_FONT.DAT", col.heading);
  y += name_h + 4;
  const RhfEntry* e = rhf_entry("TQ_FONT.DAT");
  if (!e || e->size < table_codes * 4) {
    const char* what = e ? "too short for its glyph table" : "not in the archive";
    fprintf(stderr, "tqtool sheet: TQ_FONT.DAT: %s\n", what);
    if (c.reach(y + name_h + margin)) draw_text(c, margin, y, what, col.red);
    return y + name_h + margin;
  }
  const uint8_t* font = rhf.data + e->offset;
  std::string all;
  for (int code = 32; code < table_codes; code++) {
    all += static_cast<char>(code);
    if (code % 32 == 31 && code + 1 < table_codes) all += '\n';
  }
  std::vector<bool> reported(table_codes, false);
  for (int scale = 1; scale <= 2; scale++)
    y = draw_font_text(c, col, font, e->size, margin, y, all.c_str(), scale, reported);
  const char* lines =
      "TORQUAN WORM DIMENSION\nSCORE CHARGES LENGTH TIME LIVES\n"
      "THEY LIVE BLIND AND SILENT. SLOWLY THEY\nCONGRATULATIONS!";
  return draw_font_text(c, col, font, e->size, margin, y, lines, 1, reported) + margin;
}

int draw_sys_font(Canvas& c, const Colors& col, int y) {
  if (!c.reach(y + name_h + 4 + 8 * 34 + margin)) return y;
  draw_text(c, margin, y, "sys_font", col.heading);
  y += name_h + 4;
  for (int code = 1; code < 256; code++)
    draw_char(c, margin + (code % 32) * 18, y + (code / 32) * 34, static_cast<uint8_t>(code),
              col.text, 2);
  return y + 8 * 34 + margin;
}

}  // namespace

int sheet_draw(int argc, char** argv) {
  if (argc != 3) return tool_usage(argv[0]);
  const char* archive = argv[1];
  const char* out = argv[2];
  if (!rhf_open(archive)) return tool_fail("%s: not an archive the game can open", archive);
  uint32_t missing = rhf_load();
  rhf_close();
  if (missing)
    return tool_fail("%s: %u of %u entries cannot be loaded", archive, missing, rhf.count);

  std::vector<uint8_t> rgb = sheet_palette();
  Colors col{nearest(rgb, 20, 22, 28), nearest(rgb, 44, 48, 60), nearest(rgb, 210, 214, 220),
             nearest(rgb, 255, 240, 160), nearest(rgb, 255, 0, 0)};
  Canvas canvas;
  canvas.w = sheet_width();
  canvas.background = col.background;
  int y = margin;
  y = draw_pictures(canvas, col, y);
  y = draw_archive_font(canvas, col, y);
  draw_sys_font(canvas, col, y);
  if (canvas.too_tall)
    return tool_fail("%s: the sheet would pass %d rows; too many pictures", archive, max_sheet_h);
  if (!png_write_indexed(out, canvas.w, canvas.h, canvas.px.data(), canvas.w, rgb.data(), 256))
    return tool_fail("%s: cannot write the picture", out);
  return 0;
}
