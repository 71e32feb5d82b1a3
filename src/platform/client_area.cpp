// The window's client area as the start-up log sees it. The log draws black pixels on a
// light-grey ground, copies blocks to scroll and fills the strip it uncovers; the host
// shows the result in the window and writes it into screenshots until the display exists.
#include <cstring>

#include "platform/host.h"
#include "platform/host_internal.h"

ClientArea client_area;

namespace {

void touch(int top, int bottom) {
  if (top < client_area.dirty_top) client_area.dirty_top = top;
  if (bottom > client_area.dirty_bottom) client_area.dirty_bottom = bottom;
}

int clamp(int v, int lo, int hi) {
  return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

void client_set_pixel(int x, int y) {
  if (x < 0 || y < 0 || x >= client_width || y >= client_height) return;
  client_area.pixels[y * client_width + x] = 1;
  touch(y, y + 1);
}

void client_copy(int src_x, int src_y, int w, int h, int dst_x, int dst_y) {
  // Clip both rectangles to the client area, as a blit to a window would.
  for (int pass = 0; pass < 2; pass++) {
    int& x = pass ? dst_x : src_x;
    int& y = pass ? dst_y : src_y;
    int& ox = pass ? src_x : dst_x;
    int& oy = pass ? src_y : dst_y;
    if (x < 0) {
      w += x;
      ox -= x;
      x = 0;
    }
    if (y < 0) {
      h += y;
      oy -= y;
      y = 0;
    }
    if (x + w > client_width) w = client_width - x;
    if (y + h > client_height) h = client_height - y;
  }
  if (w <= 0 || h <= 0) return;
  uint8_t* p = client_area.pixels;
  if (dst_y <= src_y) {
    for (int r = 0; r < h; r++)
      std::memmove(p + (dst_y + r) * client_width + dst_x, p + (src_y + r) * client_width + src_x,
                   w);
  } else {
    for (int r = h - 1; r >= 0; r--)
      std::memmove(p + (dst_y + r) * client_width + dst_x, p + (src_y + r) * client_width + src_x,
                   w);
  }
  touch(dst_y, dst_y + h);
}

void client_fill_grey(int left, int top, int right, int bottom) {
  left = clamp(left, 0, client_width);
  right = clamp(right, 0, client_width);
  top = clamp(top, 0, client_height);
  bottom = clamp(bottom, 0, client_height);
  if (left >= right || top >= bottom) return;
  for (int y = top; y < bottom; y++)
    std::memset(client_area.pixels + y * client_width + left, 0, right - left);
  touch(top, bottom);
}

const uint8_t* client_pixels() {
  return client_area.pixels;
}

void client_reset() {
  std::memset(client_area.pixels, 0, sizeof client_area.pixels);
  touch(0, client_height);
}

int client_convert(const uint32_t lut[2], uint32_t* rgb, bool all, RowSpan* span) {
  int top = all ? 0 : client_area.dirty_top;
  int bottom = all ? client_height : client_area.dirty_bottom;
  for (int y = top; y < bottom; y++) {
    for (int x = 0; x < client_width; x++)
      rgb[y * client_width + x] = lut[client_area.pixels[y * client_width + x] & 1];
  }
  client_area.dirty_top = client_height;
  client_area.dirty_bottom = 0;
  if (top >= bottom) return 0;
  *span = {top, bottom, 0, client_width};
  return 1;
}
