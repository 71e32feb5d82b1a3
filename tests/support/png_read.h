// Reading the game's indexed screenshots back in tests: palette indices, not colours.
#pragma once
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace test_png {

struct Indexed {
  int w = 0, h = 0;
  std::vector<uint8_t> px;   // one palette index a pixel
  std::vector<uint8_t> rgb;  // the palette, 3 bytes an entry
  // The index at (x, y); a missing or smaller shot reads 0 outside its pixels, so a test
  // fails on its checks instead of reading out of bounds.
  uint8_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h || px.size() < size_t(w) * h) return 0;
    return px[size_t(y) * w + x];
  }
};

// False unless the file is an 8-bit palette PNG.
inline bool read_indexed(const char* path, Indexed* out) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_read_info(png, info);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
        png_get_bit_depth(png, info) == 8) {
      out->w = static_cast<int>(png_get_image_width(png, info));
      out->h = static_cast<int>(png_get_image_height(png, info));
      out->px.assign(size_t(out->w) * out->h, 0);
      std::vector<png_bytep> rows(out->h);
      for (int y = 0; y < out->h; y++) rows[y] = &out->px[size_t(y) * out->w];
      png_read_image(png, rows.data());
      png_colorp colors = nullptr;
      int count = 0;
      png_get_PLTE(png, info, &colors, &count);
      out->rgb.clear();
      for (int i = 0; i < count; i++) {
        out->rgb.push_back(colors[i].red);
        out->rgb.push_back(colors[i].green);
        out->rgb.push_back(colors[i].blue);
      }
      ok = true;
    }
  }
  png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
  std::fclose(f);
  return ok;
}

}  // namespace test_png
