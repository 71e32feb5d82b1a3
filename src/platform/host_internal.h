// State shared by the host's own files; the game sees only host.h.
#pragma once
#include <cstdint>
#include <deque>

#include "platform/host.h"
#include "platform/script.h"

// The light-grey ground of the window (the stock light-grey brush) and the log's ink.
constexpr uint8_t client_rgb[2][3] = {{192, 192, 192}, {0, 0, 0}};

struct ClientArea {
  uint8_t pixels[client_width * client_height];
  int dirty_top = 0;  // rows changed since the last present: [dirty_top, dirty_bottom)
  int dirty_bottom = client_height;
};
extern ClientArea client_area;

// The game's screen. `shown` is the frame as last converted for the window, so a present
// finds the changed rows by comparing and never needs the game to report them.
struct DisplayState {
  bool open = false;
  bool palette_changed = true;  // every row must be converted again
  uint32_t palette_version = 0;
  uint8_t palette[256][3] = {};
  alignas(64) uint8_t frame[display_pitch * display_height];
  alignas(64) uint8_t shown[display_pitch * display_height];
};
extern DisplayState display;

struct HostState {
  HostOptions options;
  bool initialised = false;
  uint32_t virtual_time = 0;
  Script script;                  // headless input
  size_t script_next = 0;         // first action not yet taken
  std::deque<HostEvent> pending;  // events translated, waiting for the next step
  std::deque<HostEvent> due;      // events of the steps passed, not yet taken by the game
  void (*step_hook)() = nullptr;
  int (*exit_hook)(int status) = nullptr;
  // The picture cannot have changed since its last look: only waits for an event have run
  // since, and no event went to the game.
  bool settled = false;
  bool one_step_at_a_time = false;  // a demo being shown: every step is its own
};
extern HostState host;

// The SDL2 backend.
bool sdl_init(const HostOptions& options);
void sdl_pump();  // moves SDL's events into host.pending
// Waits until the next step is due in real time; returns the steps due (more than one only
// when a settled wait for an event slept through several).
uint32_t sdl_idle(IdleWake wake);
void sdl_done();
void sdl_show_cursor(bool show);

// The headless backend.
bool headless_init(const HostOptions& options);
bool headless_next_event(HostEvent* event);
void headless_idle();  // one step of virtual time

// The SDL side of the display: the window shows the frame from now on / the desktop again.
void sdl_display_opened();
void sdl_display_closed();

// Writes the screen as it stands to an indexed PNG.
bool host_write_shot(const char* path);
// F12: writes the screen to the next free tqNNNN.png of the screenshot folder.
bool host_shot_next();
