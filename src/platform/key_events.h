// What a key pressed or released means: a key of the game's, a key of the system's, or one
// of the host's own. One rule for every host, the window's, the page's and the headless
// script's keys alike.
#pragma once
#include <cstdint>

enum class KeyRole : uint8_t {
  Game,        // the game's: its events go to the game
  System,      // Alt, F10 and keys pressed with Alt held: never the game's
  Fullscreen,  // Alt+Enter
  Shot,        // F12, the player's camera
};

// The rule, by the key's scan code (scan_codes.h). Releases are always the game's (only
// Shift's matter, and it must never stick).
KeyRole key_role(uint8_t scan, bool down, bool alt_held);

// A real-time host's key: USAGE is its USB usage (key_usage.h). Pushes the game's events
// for it into host.pending: KeyDown or KeyUp with the scan code, and the control character
// Enter, Esc, Backspace and Tab type.
KeyRole key_event(uint16_t usage, bool down, bool alt_held);
