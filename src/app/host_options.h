// The host's options (-window, -scale, -headless, -script, -seed, -warp, -data, ...): ours, not
// the game's. They are taken off the command line first; what is left goes to the game's
// own reader (game_options.h) as one command line string.
#pragma once
#include <string>

#include "platform/host.h"

struct LaunchOptions {
  HostOptions host;
  bool seed_fixed = false;
  uint32_t seed = 0;
  bool key_log = false;
  uint32_t warp_scene = 0;  // -warp N: start a game at scene N (1 the first) at once
  std::string data_dir;     // -data DIR: the one folder to take tq.rhf from
  std::string config_file;  // -config FILE: the settings file instead of the usual one
  std::string record_file;  // -record FILE: the run recorded into a demo
  std::string play_demo;    // -playdemo FILE: a demo shown
  std::string edit_file;    // -edit FILE: the level script opened in the editor
  bool show_help = false;
  bool show_version = false;
  bool show_paths = false;  // --paths: say where the files live, and end
  std::string game_line;    // what is left, as one command line string for the game
};

// Returns false with a message in `error` when an option lacks its value or has a bad one.
bool options_parse(int argc, const char* const* argv, LaunchOptions* out, std::string* error);
// The text printed by --help.
const char* options_usage();
