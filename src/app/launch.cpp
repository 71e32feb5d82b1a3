// The whole of the program from its command line on: options, paths, the host, the game.
#include "app/launch.h"

#include <cstdio>
#include <string>

#include "app/demo_run.h"
#include "app/host_options.h"
#include "app/paths.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "editor/editor.h"
#include "platform/host.h"
#include "shell/process.h"

namespace {

// The display gone: what a close would save is saved, and a recording is kept.
void save_on_display_lost() {
  save_settings_if_read();
  const std::string kept = editor_keep_unsaved();
  if (!kept.empty()) std::fprintf(stderr, "tq: the unsaved work is kept in %s\n", kept.c_str());
  demo_run_end(1);
}

}  // namespace

int tq_main(int argc, char** argv) {
  host_console_open();
  LaunchOptions options;
  std::string error;
  if (!options_parse(argc, argv, &options, &error)) {
    std::fprintf(stderr, "tq: %s\n%s", error.c_str(), options_usage());
    return 2;
  }
  if (options.show_help) {
    std::fputs(options_usage(), stdout);
    return 0;
  }
  if (options.show_version) {
    std::puts("TORQUAN WORM DIMENSION V1.10");
    return 0;
  }
  // A demo to show brings the run's options with it; one that cannot be shown ends here,
  // before anything is opened or written.
  if (!options.play_demo.empty() && !demo_run_show(options.play_demo, &options, &error)) {
    std::fprintf(stderr, "tq: %s\n", error.c_str());
    return 2;
  }
  game_paths = paths_find(options.data_dir, options.config_file);
  if (options.show_paths) {
    std::fputs(paths_report(game_paths).c_str(), stdout);
    return 0;
  }
  proc.seed_fixed = options.seed_fixed;
  proc.seed = options.seed;
  proc.warp_scene = options.warp_scene;
  proc.key_log = options.key_log;
  // A signal to end closes as the window does, settings saved; taken before SDL starts, so
  // a signal during its start waits for the game too.
  host_catch_close_signals();
  host_on_display_lost(save_on_display_lost);
  if (!options.record_file.empty()) demo_run_record(options.record_file, options);
  host_set_exit_hook(demo_run_end);
  // Without a window there is no game: report it as the failure it is.
  if (!host_init(options.host)) return 1;
  tq_run(options.game_line.c_str(),
         options.edit_file.empty() ? nullptr : options.edit_file.c_str());
}
