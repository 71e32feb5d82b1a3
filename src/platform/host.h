// The host: the game's only door to the machine. A backend per way of running stands
// behind it, each in a folder of its own: SDL2's window for real play (sdl/), a headless
// one with a virtual clock and scripted input for tests and runs from a file (headless/),
// and the page in a web browser (web/). The game never receives callbacks from here; it
// pumps events and idles.
#pragma once
#include <cstdint>
#include <string>

// Window: the real-time host of the build, SDL2's window on the desktop or the page in a browser.
enum class HostMode : uint8_t { Window, Headless };
enum class WindowMode : uint8_t { Auto, Window, Fullscreen };

struct HostOptions {
  HostMode mode = HostMode::Window;
  std::string script_path;  // headless: the input script
  std::string script_text;  // headless: the input script itself, when there is no file
  std::string wav_path;     // headless: capture of what the null audio device plays
  WindowMode window_mode = WindowMode::Auto;
  int scale = 0;                 // 0: the largest integer factor that fits the desktop
  uint32_t audio_samples = 512;  // samples the audio device takes at a time
  bool audio_stats = false;      // the sound device's figures on stderr at the end
};

// What the pumps hand to the game's window procedure, in the order it happened.
// Activate: the window shown again (1) or minimised or hidden (0). Focus: the keyboard
// focus gained (1) or lost (0) while the window stays on the desktop. PadDown, PadUp: a
// gamepad button (pad_buttons.h) pressed or released, on any of the pads plugged in; the
// left stick comes as the d-pad's buttons. MouseMove, MouseDown, MouseUp: the pointer, only
// while the mouse is taken (host_take_mouse), at x, y in the frame's pixels (0..639,
// 0..479). A press comes only inside the frame, and its release wherever the pointer is
// then (held to the frame's edge); a release without its press never comes. The pointer
// moving outside the frame is held to its edge.
enum class HostEventKind : uint8_t {
  KeyDown,
  KeyUp,
  Char,
  Activate,
  Close,
  Focus,
  PadDown,
  PadUp,
  MouseMove,
  MouseDown,
  MouseUp
};
// A demo file stores these numbers (app/demo_file.cpp): they stay as they are, and a new
// kind goes at the end.
static_assert(static_cast<int>(HostEventKind::KeyDown) == 0 &&
                  static_cast<int>(HostEventKind::KeyUp) == 1 &&
                  static_cast<int>(HostEventKind::Char) == 2 &&
                  static_cast<int>(HostEventKind::Activate) == 3 &&
                  static_cast<int>(HostEventKind::Close) == 4 &&
                  static_cast<int>(HostEventKind::Focus) == 5 &&
                  static_cast<int>(HostEventKind::PadDown) == 6 &&
                  static_cast<int>(HostEventKind::PadUp) == 7 &&
                  static_cast<int>(HostEventKind::MouseMove) == 8 &&
                  static_cast<int>(HostEventKind::MouseDown) == 9 &&
                  static_cast<int>(HostEventKind::MouseUp) == 10,
              "the event kinds' numbers are a demo file's");
struct HostEvent {
  HostEventKind kind;
  // Scan code, CP1251 character, 1/0 for Activate and Focus, or pad button; the mouse
  // button for MouseDown and MouseUp; for MouseMove the buttons held (mouse_left and
  // mouse_right as bits, 0 for none), those whose press went to the game.
  uint8_t code;
  int16_t x = 0, y = 0;  // the pointer, for the mouse's events
};
constexpr uint8_t mouse_left = 1, mouse_right = 2;
constexpr bool host_event_is_mouse(HostEventKind kind) {
  return kind == HostEventKind::MouseMove || kind == HostEventKind::MouseDown ||
         kind == HostEventKind::MouseUp;
}

// Opens the window (or its headless stand-in). Returns false with a message on stderr.
bool host_init(const HostOptions& options);
HostMode host_mode();
// Takes the next event due for the game; false when none is. Never blocks. Events become
// due only at the steps of the idle function (what arrives between two steps waits for the
// next), so the game takes each at the same moment of its logic in real play and in a
// replay. A demo being shown hands out its own events instead (demo_input.h).
bool host_next_event(HostEvent* event);
// What a wait is waiting for: a tick (the clock decides) or only an event (a key wait:
// nothing a tick changes can end it, and nothing on the screen changes meanwhile).
enum class IdleWake : uint8_t { Tick, Event };

// The one idle function that every wait of the game calls between its checks. Each call is
// one step: one tick of the game's clock (once the timer runs) and one of virtual time.
// Real play: presents the picture when one is due, then sleeps until the step is due on
// the real clock (at once when the game is behind, so it catches up tick by tick).
// Headless: the step comes at once.
void host_idle(IdleWake wake = IdleWake::Tick);
// Called after every step, on the main thread (a robot player looks at the game there).
void host_set_step_hook(void (*hook)());
// Hands the game an event due at the current step, after those already due.
void host_push_event(const HostEvent& event);
// Called once by host_exit before anything else, with the status; returns the status to
// end with (the program's last word: a demo's end line and file).
void host_set_exit_hook(int (*hook)(int status));
// Releases what must be released (audio capture, window) and ends the process.
[[noreturn]] void host_exit(int status);

// The system's requests to end ask the game to close, as the window's close button does:
// SIGTERM, SIGHUP and SIGINT (posix/signals.cpp); Ctrl+C, Ctrl+Break, the console closed,
// the session ending (windows/close_events.cpp). The handler only notes the request, and
// host_next_event says so on stderr and hands the game a Close for it. The game installs
// them before host_init; SDL then installs none of its own.
void host_catch_close_signals();
// The name of the request that came since the last call ("SIGTERM", "Ctrl+C", ...), or null.
const char* host_close_signalled();

// Standard output and error where the system gives a program none of its own: a Windows
// program of the GUI subsystem takes the console it was started from, if any. Both are
// binary, so the lines are the same bytes on every system. Elsewhere they are the caller's,
// and a reader of them that goes away (tq | head) is no reason to end.
void host_console_open();

// The display lost for good (the X server ended): the host cannot draw or take input any
// more, so it calls `save` (which must only write files), says so on stderr and ends the
// process with status 1. A window destroyed from outside comes as a Close instead.
void host_on_display_lost(void (*save)());

// F12 writes its screenshots into FOLDER (made, with its parents, at the first shot).
// Until it is called they go into the working folder.
void host_set_shot_folder(const char* folder);

// The window was destroyed from outside (its Close has come): nothing shown any more can be
// seen, and no key can answer a question.
bool host_window_gone();

// Steps of the idle function so far (virtual time): the scripts and the demos count in these.
uint32_t host_virtual_time();

// The mouse cursor over the window.
void host_show_cursor(bool show);
// The game has no use for the mouse: until this is called with true, none of its events is
// handed out. Taking it back (false) drops those not yet taken and forgets the buttons held.
// It leaves the cursor as it is (host_show_cursor).
void host_take_mouse(bool take);

// The window's client area while the start-up log uses it: 640x480 pixels, each 0 for
// the light-grey ground or 1 for black ink.
constexpr int client_width = 640;
constexpr int client_height = 480;
void client_set_pixel(int x, int y);
void client_copy(int src_x, int src_y, int w, int h, int dst_x, int dst_y);
void client_fill_grey(int left, int top, int right, int bottom);
const uint8_t* client_pixels();
void client_reset();  // all grey again (tests)

// The game's screen once the display has started: a 640x480 frame of palette indices that
// the game writes into at any time, shown with the current palette. From the first open
// on, the window shows the frame instead of the client area.
constexpr int display_width = 640;
constexpr int display_height = 480;
constexpr int display_pitch = 640;
// Starts the display; returns the frame (display_pitch bytes a row, all 0) or nullptr.
uint8_t* host_display_open();
// Makes 256 entries of (red, green, blue, flags), 8-bit components, the shown palette.
void host_display_palette(const uint8_t entries[256][4]);
// Gives the desktop its picture back; the frame stays writable, nothing is shown.
void host_display_close();
bool host_display_active();
