#include "platform/host_internal.h"
#include "platform/png_write.h"

// Until the display exists the screen is the window's client area with the start-up log.
bool host_write_shot(const char* path) {
  return png_write_indexed(path, client_width, client_height, client_area.pixels, client_width,
                           &client_rgb[0][0], 2);
}
