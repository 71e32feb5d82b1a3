// Process-wide flags of the game, one of each.
#pragma once
#include <cstdint>

struct ProcessState {
  uint8_t sound_off = 0;       // nonzero: no sound of any kind
  uint8_t gfx_active = 0;      // the display is started and the game palette applied
  uint8_t quit_requested = 0;  // QUIT chosen in the main menu
  uint8_t ext_file_count = 0;  // nonzero: the level script comes from ext_level_file
  // The external level script's name. The word reader holds 127 characters, so the field
  // holds them too: a long name is kept whole instead of being cut at 15.
  char ext_level_file[128] = {};
  bool seed_fixed = false;  // -seed N: the random seed is fixed instead of the time
  uint32_t seed = 0;
  bool key_log = false;        // -keylog: each event of the window on standard error
  uint32_t warp_scene = 0;     // -warp N: a game at scene N straight after the start
  bool fatal_pending = false;  // a fatal prompt is up: every way out reports failure
};

extern ProcessState proc;
