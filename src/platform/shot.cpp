#include <sys/stat.h>

#include <cstdio>

#include "platform/host_internal.h"
#include "platform/png_write.h"

// The screen as the player sees it: the game's frame with its palette once the display
// has started, the window's client area with the start-up log before.
bool host_write_shot(const char* path) {
  if (display.open)
    return png_write_indexed(path, display_width, display_height, display.frame, display_pitch,
                             &display.palette[0][0], 256);
  return png_write_indexed(path, client_width, client_height, client_area.pixels, client_width,
                           &client_rgb[0][0], 2);
}

// F12: the screen into the first free name of tq0000.png .. tq9999.png in the working
// folder. A name is taken only when nothing of that name exists, so no file is replaced.
bool host_shot_next() {
  char name[16];
  struct stat st;
  for (int i = 0; i < 10000; i++) {
    std::snprintf(name, sizeof name, "tq%04d.png", i);
    if (stat(name, &st) == 0) continue;
    bool ok = host_write_shot(name);
    std::fprintf(stderr, ok ? "tq: screenshot %s\n" : "tq: cannot write the screenshot %s\n", name);
    return ok;
  }
  std::fprintf(stderr, "tq: no free screenshot name left (tq0000.png .. tq9999.png)\n");
  return false;
}
