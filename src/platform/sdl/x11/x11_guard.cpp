#include "platform/sdl/sdl_system.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/audio.h"
#include "platform/host_internal.h"

namespace {

struct X11Guard {
  Display* display = nullptr;
  Window window = 0;
  bool installed = false;
  bool suspect = false;  // an error named a window or drawable: is ours still there?
  bool lost = false;
  void (*save)() = nullptr;
};

X11Guard guard;

// Runs inside Xlib: no requests may be made here, so a suspicious error is only noted.
int on_error(Display*, XErrorEvent* e) {
  if (e->error_code == BadWindow || e->error_code == BadDrawable) guard.suspect = true;
  return 0;
}

// Xlib ends the process itself if this returns; it never does.
int on_io_error(Display*) {
  std::fputs("tq: the display went away; the game ends\n", stderr);
  if (guard.save) guard.save();
  if (host.options.audio_stats) audio_print_stats();
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(1);
}

}  // namespace

// SDL picks its sound driver itself on Linux (PulseAudio, PipeWire, ALSA; SDL_AUDIODRIVER).
void sdl_system_prepare() {}

void window_guard_install(SDL_Window* window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  guard.display = info.info.x11.display;
  guard.window = info.info.x11.window;
  XSetErrorHandler(on_error);
  XSetIOErrorHandler(on_io_error);
  guard.installed = true;
}

bool window_guard_lost() {
  if (!guard.installed || guard.lost || !guard.suspect) return guard.lost;
  guard.suspect = false;
  // Ask for the window: an error on this request too means it is gone.
  XSync(guard.display, False);
  guard.suspect = false;
  XWindowAttributes attributes;
  const Status found = XGetWindowAttributes(guard.display, guard.window, &attributes);
  XSync(guard.display, False);
  guard.lost = found == 0 || guard.suspect;
  guard.suspect = false;
  return guard.lost;
}

void host_on_display_lost(void (*save)()) {
  guard.save = save;
}
