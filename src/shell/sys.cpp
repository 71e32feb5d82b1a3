#include "shell/sys.h"

#include "platform/host.h"
#include "shell/clock.h"
#include "shell/keyboard.h"
#include "shell/log.h"
#include "shell/process.h"
#include "sound/mixer.h"
#include "video/display.h"

void sys_fatal(const char* message) {
  proc.fatal_pending = true;
  // Once the display runs the log is hidden behind it: give the window back to the log,
  // so the player can read why the game ends.
  v_done();
  log_print(message);
  log_print("  press any key to exit...\n");
  wait_key();
  host_exit(1);
}

void sys_warning(const char* message) {
  log_print(message);
  log_print("  press any key to continue...\n");
  wait_key();
}

void sys_shutdown() {
  // Closing the window during a fatal prompt still ends a failed start.
  if (proc.fatal_pending) host_exit(1);
  if (proc.gfx_active) v_fade(1);
  timer_stop();
  // The master volume was only ever the gain of the game's own stream: nothing of the
  // system's to put back.
  ds_done();
  v_done();
  host_show_cursor(true);
  host_exit(0);
}
