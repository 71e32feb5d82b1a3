#include "app/startup.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/demo_run.h"
#include "app/game_options.h"
#include "app/main_loop.h"
#include "app/paths.h"
#include "app/shutdown.h"
#include "archive/rhf.h"
#include "editor/editor.h"
#include "platform/host.h"
#include "screens/hall_of_fame.h"
#include "screens/story.h"
#include "shell/clock.h"
#include "shell/fatal.h"
#include "shell/keyboard.h"
#include "shell/log.h"
#include "shell/process.h"
#include "shell/rnd.h"
#include "shell/settings.h"
#include "sound/mixer.h"
#include "sound/player.h"
#include "video/display.h"
#include "video/objects.h"
#include "video/palette_250.h"
#include "video/sys_font.h"
#include "world/level.h"
#include "world/play.h"

namespace {

// The level script, from the archive or from the file named with -file, then the help
// scene after it.
void load_levels() {
  log_print(". processing levels...");
  if (proc.ext_file_count) {
    // Read whole first, so a recorded run holds exactly the script it played.
    std::string text;
    if (!demo_run_level_text(proc.ext_level_file, &text) ||
        level_parse_text_memory(proc.ext_level_file, text) == parse_failed)
      sys_fatal("\n! syntax error in external file\n");
  } else {
    // Without its script the game has nothing to play; say so rather than go on empty.
    const RhfEntry* entry = rhf_entry("LEVELS.DAT");
    if (!entry) sys_fatal("\n! LEVELS.DAT missing\n");
    demo_run_campaign(rhf_find("LEVELS.DAT"), entry->size);
    level_parse_compiled(rhf_find("LEVELS.DAT"), entry->size);
  }
  log_print("OK\n");
  if (!help_scene_append()) sys_fatal("! no room for the help scene\n");
  // -warp names a scene by its number; one the script does not hold is told now, while the
  // log can still be read.
  if (proc.warp_scene && proc.warp_scene + 1 > level.scene_count) {
    char line[80];
    std::snprintf(line, sizeof line, "! -warp %u: the level script holds %d scene(s)\n",
                  proc.warp_scene, level.scene_count - 1);
    sys_fatal(line);
  }
}

// The sound: the mixer always; unless sound is off, the device, the instrument library and
// the master volume.
void start_sound() {
  mix_init(44100);
  if (proc.sound_off) return;
  if (ds_init(44100) == 0) {
    sys_warning("! ds_init failed - sound will be disabled\n");
    proc.sound_off++;
    return;
  }
  const RhfEntry* library = rhf_entry("TQ_NOISE.NRM");
  if (!library || !mod_load(rhf_find("TQ_NOISE.NRM"), library->size)) {
    sys_warning("! NRM library failed to load, sound will be shut down.\n");
    ds_done();
    return;
  }
  mod_start();
  // The master volume is the gain of the game's own stream, which always exists: there is
  // no wave device to miss and nothing of the system's to save or restore. The device
  // takes the player's setting; setting the device never writes the setting back.
  ds_set_master_volume(cfg.master_volume);
}

}  // namespace

void tq_run(const char* command_line, const char* edit_file) {
  // The ground's ways out reach up through these: closing the window saves and ends the
  // program in order, and a fatal message first gives the window back to the log.
  close_handler = close_game;
  fatal_handler = v_done;
  host_set_shot_folder(game_paths.shots.c_str());

  log_init(sys_font);
  log_print("\nTORQUAN WORM DIMENSION V1.10\n\n");

  // Found nowhere (game_paths.tried says where it was looked for) fails as a missing file.
  if (game_paths.archive.empty() || rhf_open(game_paths.archive.c_str()) == 0)
    sys_fatal("! rhf_open failed\n");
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
  if (demo_run_showing()) {
    // A show plays on the recording's settings and never saves any.
    demo_run_settings();
  } else {
    cfg_load(game_paths.settings.c_str());
    // The editor plays with the player's keys and volumes but never writes them back.
    shutdown_state.settings_loaded = edit_file == nullptr;
    demo_run_settings();
  }
  proc.quit_requested = 0;
  player_name[0] = 0;

  cmdline_read(command_line);
  if (!edit_file) load_levels();
  start_sound();

  timer_start(32, 10);
  if (proc.seed_fixed)
    rnd_seed = proc.seed;
  else
    rnd_seed_from_time();
  demo_run_seed(rnd_seed);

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

  if (edit_file) {
    // The editor reads its file itself: one it cannot read ends the run as a failure.
    tick_hook.store(mix_service);
    const bool opened = editor_run(edit_file);
    if (!opened) {
      v_done();
      host_exit(1);
    }
    sys_shutdown();
  }
  bool game_ready = false;
  if (proc.warp_scene) {
    // -warp: a game at the chosen scene at once, without the intro and the menu.
    tick_hook.store(mix_service);
    game_ready = game_prepare(static_cast<uint16_t>(proc.warp_scene - 1));
  } else {
    intro_screens();
  }
  main_loop(game_ready);

  // QUIT: the settings saved (closing the window saves them too), then the farewell.
  if (shutdown_state.settings_loaded) settings_save();
  farewell_screen();
  sys_shutdown();
}
