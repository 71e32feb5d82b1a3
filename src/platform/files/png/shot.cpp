#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files/folders.h"
#include "platform/files/png/png_write.h"
#include "platform/host_internal.h"

// The screen as the player sees it: the game's frame with its palette once the display
// has started, the window's client area with the start-up log before.
bool host_write_shot(const char* path) {
  if (display.open)
    return png_write_indexed(path, display_width, display_height, display.frame, display_pitch,
                             &display.palette[0][0], 256);
  return png_write_indexed(path, client_width, client_height, client_area.pixels, client_width,
                           &client_rgb[0][0], 2);
}

namespace {

// Where F12 writes; "" is the working folder.
std::string shot_folder;

}  // namespace

void host_set_shot_folder(const char* folder) {
  shot_folder = folder ? folder : "";
}

// F12: the screen into the first free name of tq0000.png .. tq9999.png in the screenshot
// folder, which is made at the first shot. A name is taken only when nothing of that name
// exists, so no file is replaced.
bool host_shot_next() {
  std::string prefix;
  if (!shot_folder.empty()) {
    if (!make_folders(shot_folder, 0777)) {
      std::fprintf(stderr, "tq: cannot make the screenshot folder %s: %s\n", shot_folder.c_str(),
                   std::strerror(errno));
      return false;
    }
    prefix = shot_folder + "/";
  }
  char name[16];
  struct stat st;
  for (int i = 0; i < 10000; i++) {
    std::snprintf(name, sizeof name, "tq%04d.png", i);
    const std::string path = prefix + name;
    if (stat(path.c_str(), &st) == 0) continue;
    bool ok = host_write_shot(path.c_str());
    std::fprintf(stderr, ok ? "tq: screenshot %s\n" : "tq: cannot write the screenshot %s\n",
                 path.c_str());
    return ok;
  }
  std::fprintf(stderr, "tq: no free screenshot name left (tq0000.png .. tq9999.png) in %s\n",
               shot_folder.empty() ? "the working folder" : shot_folder.c_str());
  return false;
}
