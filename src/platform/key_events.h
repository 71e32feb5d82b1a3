// What a key pressed or released in the window means, the same in every real-time host:
// a key of the game's, a key of the system's, or one of the host's own.
#pragma once
#include <cstdint>

enum class KeyRole : uint8_t {
  Game,        // the game's: its events are in host.pending
  System,      // Alt, F10 and keys pressed with Alt held: never the game's
  Fullscreen,  // Alt+Enter
  Shot,        // F12, the player's camera
};

// USAGE is the key's USB usage (key_usage.h). Pushes the game's events for it into
// host.pending: KeyDown or KeyUp with the scan code, and the control character Enter, Esc,
// Backspace and Tab type.
KeyRole key_event(uint16_t usage, bool down, bool alt_held);
