#include "app/shutdown.h"

#include "platform/host.h"
#include "shell/clock.h"
#include "shell/process.h"
#include "sound/mixer.h"
#include "video/display.h"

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
