/*
 * Draws text into the client area glyph by glyph from a bitmap font and echoes it to standard
 * output; log_init must set the font and margins before log_print.
 */
#include "shell/log.h"

#include <cstdio>
#include <cstring>

#include "platform/host.h"

LogState log_state;

namespace {

uint32_t glyph_offset(const uint8_t* font, uint8_t c) {
  // Offsets are 32-bit little-endian from byte 4: character 65's sits at bytes 264 to 267.
  const uint8_t* p = font + 4 + 4 * c;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void draw_glyph(uint8_t c) {
  LogState& s = log_state;
  if (s.pen_x > s.wrap_limit) {
    s.pen_x = s.left;
    s.pen_y += s.line_height;
  }
  // Scrolling copies the text up one line and greys the bottom strip.
  if (s.pen_y > s.bottom_limit) {
    s.pen_y -= s.line_height;
    client_copy(s.left, s.top + s.line_height, s.wrap_limit, s.bottom_limit, s.left, s.top);
    client_fill_grey(s.strip_left, s.strip_top, s.strip_right, s.strip_bottom);
  }
  uint32_t off = glyph_offset(s.font, c);
  int x0 = s.pen_x;
  // Wrap and scroll still happen for a glyph-less code.
  if (off == 0) return;  // code 0 has no glyph
  const uint8_t* g = s.font + off;
  // A glyph is its advance width, then line_height rows of glyph_bytes bytes, leftmost pixel in
  // the high bit.
  s.pen_x += g[0];
  const uint8_t* rows = g + 1;
  for (int r = 0; r < s.line_height; r++) {
    for (int b = 0; b < s.glyph_bytes; b++) {
      uint8_t bits = rows[r * s.glyph_bytes + b];
      for (int bit = 0; bit < 8; bit++)
        if (bits & (0x80 >> bit)) client_set_pixel(x0 + 8 * b + bit, s.pen_y + r);
    }
  }
}

}  // namespace

void log_init(const uint8_t* font) {
  LogState& s = log_state;
  const int client_left = 0, client_top = 0, client_right = client_width,
            client_bottom = client_height;
  s.font = font;
  s.left = client_left + 8;
  s.top = client_top;
  s.wrap_limit = client_right - 16;
  s.bottom_limit = client_bottom - 16;
  s.strip_left = client_left;
  s.strip_top = client_bottom - 16;
  s.strip_right = client_right;
  s.strip_bottom = client_bottom;
  s.pen_x = s.left;
  s.pen_y = s.top;
  // Font bytes 0 and 1 give row width in bytes and line height.
  s.glyph_bytes = font[0];
  s.line_height = font[1];
}

void log_print(const char* text) {
  std::fwrite(text, 1, std::strlen(text), stdout);
  std::fflush(stdout);
  for (const char* p = text; *p; p++) {
    uint8_t c = static_cast<uint8_t>(*p);
    if (c == '\n') {
      log_state.pen_x = log_state.left;
      log_state.pen_y += log_state.line_height;
    } else {
      draw_glyph(c);
    }
  }
}
