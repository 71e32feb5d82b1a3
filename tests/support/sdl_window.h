// The real window's backend on SDL's dummy video driver, opened and closed as the tests of
// the window's own paths (steps, pads, mouse) need it: no display, but SDL's events, timing
// and window sizes as in play.
#pragma once
#include <cstdlib>

#include "platform/host_internal.h"
#include "platform/sdl/sdl_backend.h"
#include "support/files.h"

namespace test_host {

// Opens the window at SCALE on the dummy driver; false when the backend cannot start.
inline bool open_dummy_window(int scale) {
  test_files::set_env("SDL_VIDEODRIVER", "dummy");
  HostOptions options;
  options.mode = HostMode::Window;
  options.window_mode = WindowMode::Window;
  options.scale = scale;
  return host_init(options);
}

// Closes it and leaves the host as a fresh process finds it.
inline void close_dummy_window() {
  if (host.initialised) sdl_done();
  host.initialised = false;
  host.pending.clear();
  host.due.clear();
  test_files::unset_env("SDL_VIDEODRIVER");
}

}  // namespace test_host
