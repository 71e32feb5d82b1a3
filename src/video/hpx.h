// The HPX run-length image: u16 width, u16 height (at least 1), then `height` rows of
// codes. Row codes: 1..127 and that many pixel bytes (literal); 128..255 and one pixel
// byte (a run of 256 - c pixels); 0 and d = 1..255 (d transparent pixels); 0, 0 (the end
// of the row). The width is for layout and text advance; drawing does not use it.
#pragma once
#include <cstddef>
#include <cstdint>

inline uint16_t hpx_width(const uint8_t* image) {
  return static_cast<uint16_t>(image[0] | image[1] << 8);
}
inline uint16_t hpx_height(const uint8_t* image) {
  return static_cast<uint16_t>(image[2] | image[3] << 8);
}

// Walks every row of an image of `size` bytes. Returns the bytes the image uses (header and
// rows), or 0 when it is malformed: shorter than its header, a height of 0, or a code that
// runs past the end.
size_t hpx_check(const uint8_t* image, size_t size);
