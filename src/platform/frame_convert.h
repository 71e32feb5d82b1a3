// Turning the game's 8-bit frame into the window's 32-bit picture, row by row, touching
// only the rows that changed since the last time.
#pragma once
#include <cstdint>

// A stretch of rows [top, bottom) that changed, within the columns [left, right).
struct RowSpan {
  int top, bottom, left, right;
};

// The palette as 0xAARRGGBB words.
void frame_palette_lut(const uint8_t palette[256][3], uint32_t lut[256]);
// The palette as words whose bytes in memory are red, green, blue, 255: a canvas's pixels.
void frame_palette_lut_rgba(const uint8_t palette[256][3], uint32_t lut[256]);

// Compares `frame` with `shown` row by row (every row when `all`), converts the changed
// part of each changed row into `rgb` through `lut` and copies it into `shown`. Writes the
// changed stretches, merged where their rows touch (their columns joined), into `spans` (at
// most `max_spans`; further changes widen the last one) and returns their number.
int frame_convert(const uint8_t* frame, uint8_t* shown, int width, int height, int pitch,
                  const uint32_t lut[256], uint32_t* rgb, bool all, RowSpan* spans, int max_spans);
