#include "shell/startup.h"

#include <cstdio>
#include <cstring>

#include "archive/rhf.h"
#include "shell/clock.h"
#include "shell/cmdline.h"
#include "shell/keyboard.h"
#include "shell/log.h"
#include "shell/process.h"
#include "shell/rnd.h"
#include "shell/settings.h"
#include "shell/sys.h"
#include "video/sys_font.h"

void tq_run(const char* command_line) {
  log_init(sys_font);
  log_print("\nTORQUAN WORM DIMENSION V1.10\n\n");

  if (rhf_open("tq.rhf") == 0) sys_fatal("! rhf_open failed\n");
  log_print(". rhf_open OK\n");

  uint32_t not_loaded = rhf_load();
  rhf_close();
  if (not_loaded != 0) sys_fatal("! rhf_load failed\n");
  char line[80];
  std::snprintf(line, sizeof line, ". rhf_load OK, rhf_data_size: %u\n", rhf_data_size);
  log_print(line);

  std::memset(cfg.hof_table, 0, sizeof cfg.hof_table);
  cfg_load("tq.cfg");
  proc.quit_requested = 0;

  cmdline_read(command_line);

  timer_start(32, 10);
  if (proc.seed_fixed)
    rnd_seed = proc.seed;
  else
    rnd_seed_from_time();

  // The steps from here on arrive with the display, the world and the sound; until then
  // the start-up ends at a key press and the orderly shutdown.
  wait_key();
  sys_shutdown();
}
