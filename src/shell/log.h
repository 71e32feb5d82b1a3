// The start-up log: progress and error lines written into the window's client area in the
// built-in 8x16 font, black on light grey, like a minimal console. It keeps no text.
// Every byte it writes also goes to standard output, as it stands.
#pragma once
#include <cstdint>

struct LogState {
  const uint8_t* font = nullptr;
  int left = 0, top = 0;  // left margin and top of the text
  int wrap_limit = 0;     // a glyph starting right of this goes to the next line
  int bottom_limit = 0;   // a glyph starting below this scrolls the text up one line
  int strip_left = 0, strip_top = 0, strip_right = 0, strip_bottom = 0;  // cleared by a scroll
  int pen_x = 0, pen_y = 0;
  int line_height = 16;
  int glyph_bytes = 1;
};

extern LogState log_state;

// Sets the log up for the window's client area and a font; draws nothing.
void log_init(const uint8_t* font);
void log_print(const char* text);
