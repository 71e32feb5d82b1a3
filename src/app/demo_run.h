// A run recorded (-record FILE) or a demo shown (-playdemo FILE): the program's side of
// the demo, around the host's (platform/demo_input.h). It fills the demo's header as the
// start-up reads what the run depends on, and at the end prints the end line and writes
// the file, or compares the show with its recording.
#pragma once
#include <string>

#include "app/demo_file.h"
#include "app/host_options.h"

struct DemoRun {
  std::string path;         // the demo's file; empty: neither recording nor showing
  DemoFile file;            // showing: the demo; recording: what the run has taken so far
  bool aborted = false;     // a show refused after the start: no end line
  bool in_game = false;     // a game is being played
  uint32_t last_scene = 0;  // the scene the last game ended in (1 the first)
};

extern DemoRun demo_run;

// Before the host starts. Recording: the events from now on; a folder that cannot take the
// file is told now and again at the end. Showing: reads and checks the demo and takes the
// run's options from it; false with the one-line reason when it cannot be shown.
void demo_run_record(const std::string& path, const LaunchOptions& options);
bool demo_run_show(const std::string& path, LaunchOptions* options, std::string* error);
bool demo_run_showing();

// The start-up's steps. The settings once read: kept (recording) or replaced by the demo's
// (showing; the settings are then never saved). The level script named with -file: its
// text, as the demo holds it (showing) or read from the file (false when it cannot be).
// The campaign: a show of another campaign ends the run with status 2.
void demo_run_settings();
bool demo_run_level_text(const char* name, std::string* text);
void demo_run_campaign(const uint8_t* data, size_t size);
void demo_run_seed(uint32_t seed);
void demo_run_game(bool begins);

// The host's exit hook: the end line, the file written or the show judged; the status.
int demo_run_end(int status);
