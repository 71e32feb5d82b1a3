// The game's 8-bit screen as the host keeps it: the frame the game draws into and the
// palette it is shown with. Presenting it is the backend's business.
#include <cstring>

#include "platform/host.h"
#include "platform/host_internal.h"

DisplayState display;

uint8_t* host_display_open() {
  std::memset(display.frame, 0, sizeof display.frame);
  std::memset(display.shown, 0, sizeof display.shown);
  std::memset(display.palette, 0, sizeof display.palette);
  display.palette_changed = true;
  display.open = true;
  if (host.initialised) host_backend()->display_opened();
  return display.frame;
}

void host_display_palette(const uint8_t entries[256][4]) {
  for (int i = 0; i < 256; i++) {
    for (int c = 0; c < 3; c++) display.palette[i][c] = entries[i][c];
  }
  display.palette_changed = true;
  display.palette_version++;
}

void host_display_close() {
  if (!display.open) return;
  display.open = false;
  if (host.initialised) host_backend()->display_closed();
}

bool host_display_active() {
  return display.open;
}
