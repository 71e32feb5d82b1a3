// Checking text drawn with the built-in font: every set bit of each glyph must show the
// text's colour on the screen.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "video/sys_font.h"

namespace test_text {

// PIXEL(x, y) gives the screen's palette index. TEXT is drawn from (x, y) with line step
// STEP as v_text draws it; returns the number of pixels checked.
template <typename Pixel>
int expect_bitmap_text(Pixel pixel, int x, int y, int step, const char* text, uint8_t color) {
  int checked = 0, tx = x, ty = y;
  for (const char* p = text; *p; p++) {
    uint8_t c = static_cast<uint8_t>(*p);
    if (c == '\n') {
      tx = x;
      ty += step;
      continue;
    }
    uint32_t off = sys_font[4 + c * 4] | sys_font[5 + c * 4] << 8;
    for (int row = 0; row < 16; row++)
      for (int b = 0; b < 8; b++)
        if (sys_font[off + 1 + row] & (0x80 >> b)) {
          EXPECT_EQ(pixel(tx + 1 + b, ty + row), color)
              << "glyph " << int(c) << " at " << tx + 1 + b << "," << ty + row;
          checked++;
        }
    tx += 8;
  }
  return checked;
}

}  // namespace test_text
