// The keyboard state the game polls, the window procedure that fills it, and the four
// ways every screen waits for or polls keys. Keys are PC set-1 scan codes.
#pragma once
#include <cstdint>

#include "platform/host.h"
#include "platform/pad_buttons.h"
#include "platform/scan_codes.h"

struct KeyState {
  uint8_t last_scan = 0;   // scan code of the last key that went down
  uint8_t key_downs = 0;   // key-downs since last cleared; auto-repeats count
  uint8_t shift_held = 0;  // 1 while a Shift key is down
  uint8_t last_char = 0;   // the last character typed (CP1251)
  // Set when the window loses the keyboard focus; play takes it as the pause key.
  uint8_t focus_lost = 0;
  // The gamepad button whose press was the last key-down (pad_buttons.h), pad_none when
  // it was a key of the keyboard. A d-pad direction steers by itself in play, whatever
  // keys the player chose.
  uint8_t last_pad = pad_none;
};

extern KeyState key_state;

// Called with the activation state when the game gains or loses the foreground after the
// display has started; the display installs it.
extern void (*activate_handler)(bool active);
// Called when the window is closed: the end of the program. The top installs it at
// start-up; until then a close is ignored (the host ends a headless run that goes on).
extern void (*close_handler)();

// The window procedure: what each event does to the keyboard state and the game.
void window_proc(const HostEvent& event);
// Hands every pending event to the window procedure.
void pump_messages();

// Clears the whole state, then waits until a key goes down. Returns key_downs.
uint8_t wait_key();
// Clears key_downs, lets one idle pass and pumps once; nonzero when a key went down.
uint8_t poll_keys();
// Polls until no key-down is pending.
void flush_keys();
// flush_keys, then wait_key: the wait of every "press any key" screen.
uint8_t press_any_key();
