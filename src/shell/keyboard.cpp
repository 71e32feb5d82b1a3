#include "shell/keyboard.h"

#include <cstdio>
#include <iterator>

#include "shell/process.h"

KeyState key_state;
void (*activate_handler)(bool active) = nullptr;
void (*close_handler)() = nullptr;

namespace {

// -keylog: what the window procedure receives, one line each on standard error, so key
// mappings can be checked on any keyboard layout (standard output belongs to the log). The
// mouse's events (while the editor has it) add where the pointer is.
void log_event(const HostEvent& event) {
  static const char* const names[] = {"keydown",   "keyup",     "char",    "activate",
                                      "close",     "focus",     "paddown", "padup",
                                      "mousemove", "mousedown", "mouseup"};
  static_assert(std::size(names) == static_cast<size_t>(HostEventKind::MouseUp) + 1);
  const char* name = names[static_cast<size_t>(event.kind)];
  if (host_event_is_mouse(event.kind))
    std::fprintf(stderr, "%s %02X %d,%d\n", name, event.code, event.x, event.y);
  else
    std::fprintf(stderr, "%s %02X\n", name, event.code);
}

// What each gamepad button is to the game: the key it stands for (0: a key without a code
// of its own, which only ends a wait for any key) and the character that key sends. A and
// B send Enter's and Esc's control characters too, so they end a name in the hall of fame
// as those keys do; no button types into a name.
struct PadKey {
  uint8_t scan;
  uint8_t ch;
};
constexpr PadKey pad_keys[pad_button_count] = {
    {scan_enter, 13},  // a
    {scan_esc, 27},    // b
    {scan_a, 0},       // x: faster
    {scan_z, 0},       // y: slower
    {0, 0},            // back
    {scan_p, 0},       // start: the pause
    {0, 0},            // left shoulder
    {scan_rshift, 0},  // right shoulder: the speed boost while held, as Shift
    {scan_up, 0},      // the d-pad and the left stick: the default arrows
    {scan_down, 0},    // dpdown
    {scan_left, 0},    // dpleft
    {scan_right, 0},   // dpright
};

void key_down(uint8_t scan, uint8_t pad) {
  key_state.last_scan = scan;
  key_state.last_pad = pad;
  // Counted up to 255 and held there: a flood of repeats must not wrap to "no key".
  if (key_state.key_downs < 255) key_state.key_downs++;
  if (scan == scan_lshift || scan == scan_rshift) key_state.shift_held = 1;
}

}  // namespace

void window_proc(const HostEvent& event) {
  if (proc.key_log) log_event(event);
  switch (event.kind) {
    case HostEventKind::KeyDown: key_down(event.code, pad_none); break;
    case HostEventKind::KeyUp:
      if (event.code == scan_lshift || event.code == scan_rshift) key_state.shift_held = 0;
      break;
    case HostEventKind::Char: key_state.last_char = event.code; break;
    case HostEventKind::Activate:
      if (proc.gfx_active && activate_handler) activate_handler(event.code != 0);
      break;
    case HostEventKind::Close:
      if (close_handler) close_handler();
      break;
    case HostEventKind::Focus:
      // The player went to another window: play pauses. Nothing else changes, and coming
      // back changes nothing either; the pause ends with a key, as the pause key's does.
      if (event.code == 0) key_state.focus_lost = 1;
      break;
    case HostEventKind::PadDown:
      if (event.code >= pad_button_count) break;
      key_down(pad_keys[event.code].scan, event.code);
      if (pad_keys[event.code].ch) key_state.last_char = pad_keys[event.code].ch;
      break;
    case HostEventKind::PadUp:
      if (event.code == pad_right_shoulder) key_state.shift_held = 0;
      break;
    case HostEventKind::MouseMove:
    case HostEventKind::MouseDown:
    case HostEventKind::MouseUp: break;  // the game has no use for the mouse
  }
}

void pump_messages() {
  HostEvent event;
  while (host_next_event(&event)) window_proc(event);
}

uint8_t wait_key() {
  key_state.last_char = 0;
  key_state.last_scan = 0;
  key_state.last_pad = pad_none;
  key_state.key_downs = 0;
  for (;;) {
    pump_messages();
    if (key_state.key_downs) return key_state.key_downs;
    host_idle(IdleWake::Event);
  }
}

uint8_t poll_keys() {
  key_state.key_downs = 0;
  host_idle();
  pump_messages();
  return key_state.key_downs;
}

void flush_keys() {
  while (poll_keys()) {
  }
}

uint8_t press_any_key() {
  flush_keys();
  return wait_key();
}
