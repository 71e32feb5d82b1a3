// Drawing HPX sprites: rows of literal, run, skip and end codes, straight from the
// archive's memory image.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "archive/rhf.h"
#include "video/display.h"
#include "video/draw.h"

namespace {

// How many bytes may be read from p: up to the end of the archive image when p lies in it.
// Anything else comes from the program itself and is trusted.
size_t readable(const uint8_t* p) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(p);
  const uintptr_t start = reinterpret_cast<uintptr_t>(rhf.data);
  if (rhf.loaded && rhf.data && at >= start && at - start < rhf_data_size)
    return rhf_data_size - (at - start);
  return SIZE_MAX;
}

// The one sprite routine. Clipped to the frame, and bounded by `size`: a code that would
// run past the sprite's end stops the drawing there instead of reading on, and a height of
// 0 draws nothing (it would have counted 65536 rows).
void draw(const uint8_t* s, size_t size, uint8_t* base) {
  v_state.w = video.v_pitch;
  if (!s || !base || size < 4) return;
  const uint32_t height = s[2] | s[3] << 8;
  const uint64_t x0 = v_state.x;
  if (x0 >= v_width) return;  // every row lies right of the frame
  uint64_t y = v_state.y;
  size_t p = 4;
  for (uint32_t i = 0; i < height; i++, y++) {
    if (y >= video.v_height) return;  // this row and all after it lie below the frame
    uint8_t* row = base + y * video.v_pitch;
    uint64_t col = x0;
    for (;;) {
      if (p >= size) return;
      const uint8_t c = s[p++];
      if (c == 0) {
        if (p >= size) return;
        const uint8_t d = s[p++];
        if (d == 0) break;  // end of the row
        col += d;           // transparent
      } else if (c < 128) {
        if (c > size - p) return;
        if (col < v_width) memcpy(row + col, s + p, std::min<uint64_t>(c, v_width - col));
        p += c;
        col += c;
      } else {
        if (p >= size) return;
        const uint32_t n = 256 - c;
        if (col < v_width) memset(row + col, s[p], std::min<uint64_t>(n, v_width - col));
        p++;
        col += n;
      }
    }
  }
}

}  // namespace

void v_sprite(const uint8_t* sprite) {
  draw(sprite, readable(sprite), video.v_target);
}

void v_sprite_to(const uint8_t* sprite, uint8_t* buffer) {
  draw(sprite, readable(sprite), buffer);
}

void v_sprite_sized(const uint8_t* sprite, size_t size) {
  draw(sprite, size, video.v_target);
}

void v_sprite_sized_to(const uint8_t* sprite, size_t size, uint8_t* buffer) {
  draw(sprite, size, buffer);
}
