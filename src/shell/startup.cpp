#include "shell/startup.h"

#include <cstdio>
#include <cstring>

#include "archive/rhf.h"
#include "platform/host.h"
#include "screens/story.h"
#include "shell/clock.h"
#include "shell/cmdline.h"
#include "shell/keyboard.h"
#include "shell/log.h"
#include "shell/process.h"
#include "shell/rnd.h"
#include "shell/settings.h"
#include "shell/sys.h"
#include "video/display.h"
#include "video/objects.h"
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

  if (!obj_patch()) sys_fatal("! obj_patch failed\n");
  log_print(". obj_patch OK\n");

  std::memset(cfg.hof_table, 0, sizeof cfg.hof_table);
  cfg_load("tq.cfg");
  proc.quit_requested = 0;

  cmdline_read(command_line);

  timer_start(32, 10);
  if (proc.seed_fixed)
    rnd_seed = proc.seed;
  else
    rnd_seed_from_time();

  // The palette is looked up only once the display runs, when the log can no longer be
  // seen; so its absence is found and told here, while it still can.
  if (!v_find_palette()) sys_fatal("! TQ_PAL.COL missing or too short\n");

  log_print(". initializing graphics...\n");
  if (v_init() == 0) sys_fatal("! v_init failed\n");
  host_show_cursor(false);
  if (!v_alloc_buffers()) sys_fatal("! not enough memory for the screen buffers\n");

  v_clear();
  v_find_palette();
  set_play_colour();
  v_set_palette(video.v_palette);
  proc.gfx_active = 1;
  intro_screens();

  set_menu_colour();
  v_fade(0);
  // The main menu comes with the menus; until then the game says goodbye after the story,
  // without saving anything, as closing the window would.
  farewell_screen();
  sys_shutdown();
}

void set_play_colour() {
  uint8_t* entry = video.v_palette + 250 * 3;
  entry[0] = 16;
  entry[1] = 24;
  entry[2] = 20;
}

void set_menu_colour() {
  std::memcpy(video.v_palette + 250 * 3, video.v_palette + 234 * 3, 3);
}
