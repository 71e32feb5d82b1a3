/*
 * Sets palette entry 250 either to a fixed colour or to a copy of entry 234. Both do nothing when
 * v_palette is null.
 */
#include "video/palette_250.h"

#include <cstring>

#include "video/display.h"

void set_play_colour() {
  if (!video.v_palette) return;
  uint8_t* entry = video.v_palette + 250 * 3;
  entry[0] = 16;
  entry[1] = 24;
  entry[2] = 20;
}

void set_menu_colour() {
  if (!video.v_palette) return;
  std::memcpy(video.v_palette + 250 * 3, video.v_palette + 234 * 3, 3);
}
