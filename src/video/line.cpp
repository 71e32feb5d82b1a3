// A straight line of single pixels on the draw target, for the marks tools draw over a
// picture (the editor's outlines and arrows).
#include <cstdlib>

#include "video/display.h"
#include "video/draw.h"

void v_line(int x0, int y0, int x1, int y1) {
  uint8_t* target = video.v_target;
  if (!target) return;
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    if (x0 >= 0 && y0 >= 0 && x0 < static_cast<int>(v_width) &&
        y0 < static_cast<int>(video.v_height))
      target[static_cast<size_t>(y0) * video.v_pitch + static_cast<size_t>(x0)] = v_state.color;
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}
