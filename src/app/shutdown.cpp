#include "app/shutdown.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/paths.h"
#include "platform/files/folders.h"
#include "platform/host.h"
#include "shell/clock.h"
#include "shell/process.h"
#include "shell/settings.h"
#include "sound/mixer.h"
#include "video/display.h"

ShutdownState shutdown_state;

bool settings_save() {
  const std::string& path = game_paths.settings;
  errno = 0;
  bool ok = true;
  // The per-user folder is the player's own: nobody else reads it (0700).
  if (game_paths.make_settings_folder)
    ok = make_folders(std::filesystem::path(path).parent_path().string(), 0700);
  ok = ok && cfg_save(path.c_str());
  if (!ok) {
    const char* why = errno ? std::strerror(errno) : "the write failed";
    std::fprintf(stderr, "tq: cannot save the settings to %s: %s\n", path.c_str(), why);
  }
  return ok;
}

// Mended: closing the window saved nothing, so a name just entered in the hall of fame and
// every setting changed in the run were lost to the title bar's close button, the usual way
// out of a window. A close (or SIGTERM, SIGHUP) now saves as QUIT does.
void save_settings_if_read() {
  // A failed start has nothing worth keeping, and before the settings are read cfg does
  // not hold the player's.
  if (!proc.fatal_pending && shutdown_state.settings_loaded) settings_save();
}

void close_game() {
  save_settings_if_read();
  sys_shutdown();
}

void sys_shutdown() {
  // Closing the window during a fatal prompt still ends a failed start.
  if (proc.fatal_pending) host_exit(1);
  if (proc.gfx_active) v_fade(1);
  timer_stop();
  ds_done();
  v_done();
  host_show_cursor(true);
  host_exit(0);
}
