#include "platform/files/png/png_write.h"

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

bool png_write_indexed(const char* path, int w, int h, const uint8_t* pixels, int pitch,
                       const uint8_t* rgb, int colors) {
  if (w <= 0 || h <= 0 || colors < 1 || colors > 256) {
    std::fprintf(stderr, "tq: %s: bad picture for a PNG\n", path);
    return false;
  }
  std::string tmp = std::string(path) + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "tq: cannot write %s\n", path);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    if (png) png_destroy_write_struct(&png, nullptr);
    std::fclose(f);
    std::remove(tmp.c_str());
    return false;
  }
  std::vector<png_color> palette(colors);
  for (int i = 0; i < colors; i++) palette[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
  std::vector<png_bytep> rows(h);
  for (int y = 0; y < h; y++) rows[y] = const_cast<png_bytep>(pixels + y * pitch);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::remove(tmp.c_str());
    std::fprintf(stderr, "tq: cannot write %s\n", path);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), colors);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  bool ok = std::fclose(f) == 0;
  if (!ok || std::rename(tmp.c_str(), path) != 0) {
    std::remove(tmp.c_str());
    std::fprintf(stderr, "tq: cannot write %s\n", path);
    return false;
  }
  return true;
}
