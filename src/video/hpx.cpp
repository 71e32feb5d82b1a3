// Checking HPX images before anything draws them.
#include "video/hpx.h"

// Walks the rows the same way the sprite routine draws them, so any image it accepts can be drawn
// without reading past `size`.
size_t hpx_check(const uint8_t* image, size_t size) {
  if (!image || size < 4) return 0;
  const uint32_t height = hpx_height(image);
  if (height == 0) return 0;
  size_t p = 4;
  for (uint32_t row = 0; row < height; row++) {
    for (;;) {
      if (p >= size) return 0;
      const uint8_t c = image[p++];
      if (c == 0) {
        if (p >= size) return 0;
        if (image[p++] == 0) break;
      } else if (c < 128) {
        // Here p is at most size, so size - p cannot wrap, where p + c could.
        if (c > size - p) return 0;
        p += c;
      } else {
        if (p >= size) return 0;
        p++;
      }
    }
  }
  return p;
}
