// Lines, boxes, frames and block copies on the shared drawing state.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "video/display.h"
#include "video/draw.h"

DrawState v_state;

namespace {

// w pixels from (x, y), the part inside the frame.
void fill_row(uint8_t* base, uint64_t x, uint64_t y, uint64_t w, uint8_t color) {
  if (!base || x >= v_width || y >= video.v_height) return;
  memset(base + y * video.v_pitch + x, color, std::min<uint64_t>(w, v_width - x));
}

// `count` pixels from (x, y) downwards, the part inside the frame.
void fill_column(uint8_t* base, uint64_t x, uint64_t y, uint64_t count, uint8_t color) {
  if (!base || x >= v_width) return;
  const uint64_t end = std::min<uint64_t>(y + count, video.v_height);
  for (; y < end; y++) base[y * video.v_pitch + x] = color;
}

// The 16-bit count of a vertical line. A count of 0 draws nothing; it would have wrapped
// to 65536 rows.
uint32_t line_count(uint32_t h) {
  return h & 0xFFFF;
}

}  // namespace

void v_hline() {
  fill_row(video.v_target, v_state.x, v_state.y, v_state.w, v_state.color);
}

void v_hline_to(uint8_t* buffer) {
  fill_row(buffer, v_state.x, v_state.y, v_state.w, v_state.color);
}

void v_vline() {
  fill_column(video.v_target, v_state.x, v_state.y, line_count(v_state.h), v_state.color);
}

void v_box() {
  const uint64_t end = std::min<uint64_t>(uint64_t{v_state.y} + v_state.h, video.v_height);
  for (uint64_t y = v_state.y; y < end; y++)
    fill_row(video.v_target, v_state.x, y, v_state.w, v_state.color);
  v_state.h = 0;
}

void v_frame() {
  const uint32_t x = v_state.x, y = v_state.y, w = v_state.w, h = v_state.h;
  const uint32_t right = x + w - 1, bottom = y + h - 1;  // 32-bit, as the fields are
  fill_row(video.v_target, x, y, w, v_state.color);
  fill_column(video.v_target, x, y, line_count(h), v_state.color);
  fill_column(video.v_target, right, y, line_count(h), v_state.color);
  fill_row(video.v_target, x, bottom, w, v_state.color);
  v_state.y = bottom;
}

void v_copy(const uint8_t* source, uint32_t step) {
  uint8_t* base = video.v_target;
  const uint64_t x = v_state.x;
  if (base && source && x < v_width) {
    const size_t n = std::min<uint64_t>(v_state.w, v_width - x);
    const uint64_t end = std::min<uint64_t>(uint64_t{v_state.y} + v_state.h, video.v_height);
    // memmove: a caller may copy a buffer onto itself.
    for (uint64_t y = v_state.y, i = 0; y < end; y++, i++)
      memmove(base + y * video.v_pitch + x, source + i * step, n);
  }
  v_state.h = 0;
}
