// State shared by the host's own files (src/platform/ and its hosts' folders); the game
// sees only host.h.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "platform/frame_convert.h"
#include "platform/host.h"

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
  std::deque<HostEvent> pending;  // events translated, waiting for the next step
  std::deque<HostEvent> due;      // events of the steps passed, not yet taken by the game
  void (*step_hook)() = nullptr;
  int (*exit_hook)(int status) = nullptr;
  // The picture cannot have changed since its last look: only waits for an event have run
  // since, and no event went to the game.
  bool settled = false;
  bool one_step_at_a_time = false;  // a demo being shown: every step is its own
  bool mouse_taken = false;         // host_take_mouse: the mouse's events go to the game
  uint8_t mouse_held = 0;           // buttons whose press went to the game, not yet released
  bool window_gone = false;         // the window was destroyed from outside
};
extern HostState host;

// What stands behind the host: a backend per way of running, each in a folder of its own
// (sdl/, headless/, web/). This build's are found by their mode in its backend list
// (backends/desktop.cpp: SDL2's window and headless; backends/browser.cpp: the page). The
// game's own logic (steps, events, the demo) stays in host.cpp.
struct HostBackend {
  bool (*init)(const HostOptions& options);
  // Events of the backend's own beyond those released at the steps (headless: the script's).
  bool (*next_event)(HostEvent* event);
  // Waits for the next step (at once when none is due in real time) and returns the steps
  // due: more than one only when a settled wait for an event slept through several.
  uint32_t (*idle)(IdleWake wake);
  void (*done)();
  void (*show_cursor)(bool show);
  void (*take_mouse)(bool take);  // the mouse's events are wanted from now on, or not
  void (*display_opened)();       // the frame is shown from now on
  void (*display_closed)();
  // The sound device that reads audio.cpp's ring (audio_consume); false with the reason.
  bool (*audio_open)(uint32_t rate, uint32_t samples, std::string* why);
  void (*audio_close)();
  void (*audio_watch)();  // notices a device gone and looks for it again
  // The sound's half of the timer, in real time: calls `tick` every `period_ms`.
  void (*sound_timer_start)(uint32_t period_ms, void (*tick)());
  void (*sound_timer_stop)();
};
// The backend this build has for MODE, or nullptr.
const HostBackend* host_backend_for(HostMode mode);
// The backend of the run (of host.options.mode).
inline const HostBackend* host_backend() {
  return host_backend_for(host.options.mode);
}

// The pointer's event as a backend has it, at X, Y in the frame's pixels (anywhere, outside
// the frame too; BUTTON for a press or release, ignored for a move). Makes it the game's
// event (host.h) and returns true, or returns false where the game gets none: the mouse not
// taken, a press outside the frame or of another button, a release without its press.
bool host_mouse_event(HostEventKind kind, uint8_t button, int x, int y, HostEvent* event);

// A real-time host's look at the frame in its idle function: once a frame at most (FRAME_DUE),
// and a wait for an event that has looked and handed out no event since (a settled one)
// does not look again, unless the whole picture must be drawn anew (REPAINT): nothing it
// waits through changes the screen. Keeps host.settled.
struct IdleLook {
  bool settled;  // the wait was settled: its steps may be taken together
  bool look;     // present what changed now
};
IdleLook idle_look(IdleWake wake, bool repaint, bool frame_due);

// Plays N samples from the audio ring into OUT and moves the play position on: what a sound
// device calls for each buffer it needs (audio.cpp).
void audio_consume(int16_t* out, uint32_t n);
// A device that went away is there again (counted in audio_stats).
void audio_note_reopened();
// The 32-bit picture of the client area (the start-up log), light grey and black, into
// `rgb` through `lut` (entries 0 and 1); only the rows changed since the last time unless
// `all`. Writes the changed stretch into `span` and returns 0 or 1 (frame_convert's way).
int client_convert(const uint32_t lut[2], uint32_t* rgb, bool all, RowSpan* span);

// Writes the screen as it stands to an indexed PNG.
bool host_write_shot(const char* path);
// F12: writes the screen to the next free tqNNNN.png of the screenshot folder.
bool host_shot_next();
