// TQ_FONT.DAT: the archive font, cut at build time from a packaged bold TrueType face.
//
// The object is a table of 128 u32 offsets (by character code, from the object's first byte,
// 0 = no glyph) followed by one HPX sprite per glyph, codes 32..127. Every glyph has the same
// height and the same baseline row, since text is placed by the glyph's top-left corner; its
// width is its advance, and the text routine adds 2 pixels between glyphs. The fill runs
// down the title ramp from the capitals' top row to the baseline, and a one-pixel outline
// in the outline entry surrounds it.
//
// The screens fix the size: the panel labels at x 572 must end by x 640, and the main menu's
// title at x 140 must end where "V1.10" begins at x 348. The face is squeezed sideways just
// enough for those to fit, so any bold face serves; a condensed one needs the least squeeze.

#include <cstring>
#include <string>
#include <vector>

#include "art.h"
#include "truetype.h"
#include "world/panel.h"

namespace {

constexpr int first_code = 32;
constexpr int last_code = 127;
constexpr int table_codes = 128;
constexpr int glyph_h = 16;  // every glyph's height, outline and descenders included
constexpr int cap_top = 3;   // the capitals' first fill row: two clear rows above keep a line clear
                             // of the Russian line that a story screen sets 10 rows above it
constexpr int cap_rows = 10;                  // a capital's fill height
constexpr int baseline = cap_top + cap_rows;  // the first row below the baseline
constexpr int space_width = 4;
// Grey coverage from which a pixel counts as ink (of 255).
constexpr int ink_threshold = 110;
// Code 127 shows the PC's house sign, as in the built-in font.
constexpr unsigned long house_sign = 0x2302;

// The texts whose room on screen fixes the font's width: (text, room in pixels from the
// text position to the right end of its last glyph).
struct Budget {
  std::string text;
  int room;
};

std::vector<Budget> budgets() {
  std::vector<Budget> all = {{"TORQUAN WORM DIMENSION", 208 - 2}};  // x 140, up to "V1.10" at x 348
  // The status panel's labels, a line each: x 572 .. 640.
  std::string label;
  for (const char* p = panel_labels;; p++) {
    if (*p && *p != '\n') {
      label += *p;
      continue;
    }
    all.push_back({label, 68});
    label.clear();
    if (!*p) break;
  }
  return all;
}

// One glyph's fill before colouring: glyph_h rows of `w` columns, tight around the ink.
struct Mask {
  int w = 0;
  std::vector<uint8_t> ink;  // glyph_h * w, 1 = ink
};

bool set_size(FT_Face face, double width, double height) {
  return FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(width * 64 + 0.5),
                          static_cast<FT_F26Dot6>(height * 64 + 0.5), 72, 72) == 0;
}

// Renders a glyph at the face's current size. The auto-hinter snaps stems and rows to whole
// pixels, so every stem comes out two pixels wide even when the face is squeezed.
bool render(FT_Face face, FT_UInt index) {
  return FT_Load_Glyph(face, index,
                       FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_NORMAL) == 0;
}

// Whether pixel x of a rendered row is ink: the grey coverage is cut at ink_threshold.
bool is_ink(const FT_Bitmap& b, unsigned row, unsigned x) {
  const unsigned char* p = b.buffer + static_cast<ptrdiff_t>(row) * b.pitch;
  return b.pixel_mode == FT_PIXEL_MODE_MONO ? (p[x / 8] >> (7 - x % 8)) & 1 : p[x] >= ink_threshold;
}

// The ink of `code` at the face's current size, placed on the font's baseline. Ink above
// the capitals' top or below the last row but one is cut off, so the outline always fits.
bool cut_glyph(FT_Face face, int code, Mask* out) {
  unsigned long ch = code == 127 ? house_sign : static_cast<unsigned long>(code);
  if (!render(face, FT_Get_Char_Index(face, ch))) return false;
  const FT_Bitmap& b = face->glyph->bitmap;
  int top = baseline - face->glyph->bitmap_top;
  int min_x = INT32_MAX, max_x = -1;
  std::vector<uint8_t> ink(size_t(glyph_h) * b.width, 0);
  for (unsigned r = 0; r < b.rows; r++) {
    int y = top + static_cast<int>(r);
    if (y < cap_top || y > glyph_h - 2) continue;
    for (unsigned x = 0; x < b.width; x++) {
      if (!is_ink(b, r, x)) continue;
      ink[size_t(y) * b.width + x] = 1;
      if (static_cast<int>(x) < min_x) min_x = static_cast<int>(x);
      if (static_cast<int>(x) > max_x) max_x = static_cast<int>(x);
    }
  }
  out->w = max_x < 0 ? 0 : max_x - min_x + 1;
  out->ink.assign(size_t(glyph_h) * out->w, 0);
  for (int y = 0; y < glyph_h; y++)
    for (int x = 0; x < out->w; x++)
      out->ink[size_t(y) * out->w + x] = ink[size_t(y) * b.width + min_x + x];
  return true;
}

// A glyph's width: its ink and the outline on both sides; a glyph without ink (the space)
// is a gap of space_width.
int glyph_width(const Mask& m) {
  return m.w ? m.w + 2 : space_width;
}

bool cut_all(FT_Face face, std::vector<Mask>& masks) {
  masks.assign(table_codes, Mask());
  for (int code = first_code; code <= last_code; code++)
    if (!cut_glyph(face, code, &masks[code])) return false;
  return true;
}

// The capitals' height at a size: the fill rows of H, which must sit on the baseline.
int cap_height(FT_Face face) {
  FT_UInt index = FT_Get_Char_Index(face, 'H');
  if (index == 0 || !render(face, index)) return -1;
  const FT_Bitmap& b = face->glyph->bitmap;
  int bottom = face->glyph->bitmap_top - static_cast<int>(b.rows);
  int rows = 0;
  for (unsigned r = 0; r < b.rows; r++) {
    for (unsigned x = 0; x < b.width; x++) {
      if (is_ink(b, r, x)) {
        rows++;
        break;
      }
    }
  }
  return bottom == 0 ? rows : -1;
}

bool fits_budgets(const std::vector<Mask>& masks) {
  for (const Budget& b : budgets()) {
    int w = -2;
    for (const char c : b.text) w += glyph_width(masks[static_cast<uint8_t>(c)]) + 2;
    if (w > b.room) return false;
  }
  return true;
}

// Finds the size: the largest height whose capitals fill cap_rows, then the widest squeeze
// of it that fits every budget.
bool fit_size(FT_Face face, std::vector<Mask>& masks, std::string* error) {
  double height = 0;
  for (double h = 30; h >= 6; h -= 0.125) {
    if (!set_size(face, h, h)) continue;
    if (cap_height(face) == cap_rows) {
      height = h;
      break;
    }
  }
  if (height == 0) {
    *error = "no size of the face gives capitals " + std::to_string(cap_rows) + " pixels tall";
    return false;
  }
  for (double squeeze = 1.0; squeeze >= 0.4; squeeze -= 0.01) {
    if (!set_size(face, height * squeeze, height) || cap_height(face) != cap_rows) continue;
    if (!cut_all(face, masks)) {
      *error = "a glyph of the face cannot be rendered";
      return false;
    }
    if (fits_budgets(masks)) return true;
  }
  *error = "the face is too wide for the screens' texts even squeezed";
  return false;
}

// The coloured glyph: the fill down the title ramp, the outline around it.
Image paint_glyph(const Mask& m) {
  Image image(glyph_width(m), glyph_h);
  auto ink = [&](int x, int y) {  // x in the image's columns
    return x >= 1 && x <= m.w && y >= 0 && y < glyph_h && m.ink[size_t(y) * m.w + x - 1];
  };
  for (int y = 0; y < glyph_h; y++) {
    int step = (y - cap_top) * (pal::title_steps - 1) * 2 / (cap_rows - 1);
    step = step < 0 ? 0 : (step + 1) / 2;
    if (step > pal::title_steps - 1) step = pal::title_steps - 1;
    for (int x = 0; x < image.w; x++) {
      if (ink(x, y)) {
        image.at(x, y) = static_cast<int16_t>(pal::title + step);
        continue;
      }
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
          if (ink(x + dx, y + dy)) image.at(x, y) = pal::outline;
    }
  }
  return image;
}

void put_u32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

bool art_font(DataSet& set) {
  TrueType f;
  if (!truetype_open(f, set.title_font_path, &set.error)) return false;
  std::vector<Mask> masks;
  std::string error;
  if (!fit_size(f.face, masks, &error)) {
    set.error = set.title_font_path + ": " + error;
    return false;
  }
  std::vector<uint8_t> font(table_codes * 4, 0);
  for (int code = first_code; code <= last_code; code++) {
    put_u32(font, size_t(code) * 4, static_cast<uint32_t>(font.size()));
    std::vector<uint8_t> glyph = hpx_encode(paint_glyph(masks[code]));
    font.insert(font.end(), glyph.begin(), glyph.end());
  }
  set.add("TQ_FONT.DAT", std::move(font));
  return true;
}
