/*
 * Encodes an indexed picture with libpng into a byte vector, through a write callback that appends
 * to it, then hands those bytes to file_write_atomic. libpng reports errors by a longjmp back to
 * the setjmp point, where its structures are freed and the call fails.
 */
#include "platform/files/png/png_write.h"

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/file_write.h"

namespace {

void append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// libpng takes a flush function as well; with memory as the target there is nothing to flush.
void flush(png_structp) {}

}  // namespace

// The picture is made in memory, then written whole as any file of the game's is: a PNG
// cut off half-way (a full disk, a crash) never takes the name.
bool png_write_indexed(const char* path, int w, int h, const uint8_t* pixels, int pitch,
                       const uint8_t* rgb, int colors) {
  // Checked before any libpng state exists, so nothing needs freeing on this path.
  if (w <= 0 || h <= 0 || colors < 1 || colors > 256) {
    std::fprintf(stderr, "tq: %s: bad picture for a PNG\n", path);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    if (png) png_destroy_write_struct(&png, nullptr);
    std::fprintf(stderr, "tq: cannot write %s\n", path);
    return false;
  }
  std::vector<png_color> palette(colors);
  for (int i = 0; i < colors; i++) palette[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
  std::vector<png_bytep> rows(h);
  // Rows start pitch bytes apart, so a frame wider than w is read where it lies.
  for (int y = 0; y < h; y++) rows[y] = const_cast<png_bytep>(pixels + y * pitch);
  std::vector<uint8_t> bytes;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fprintf(stderr, "tq: cannot write %s\n", path);
    return false;
  }
  png_set_write_fn(png, &bytes, append, flush);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), colors);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The libpng structures are already destroyed here, so this failure path only reports.
  if (!file_write_atomic(path, bytes.data(), bytes.size())) {
    std::fprintf(stderr, "tq: cannot write %s\n", path);
    return false;
  }
  return true;
}
