// PC set-1 scan codes, named once: every code the game, its hosts and their scripts name
// (the keys' table by USB usage, key_usage.h, gives each physical key its code). The
// extended bit is dropped, so both arrow blocks give the same codes.
#pragma once
#include <cstdint>

constexpr uint8_t scan_esc = 0x01;
constexpr uint8_t scan_minus = 0x0C;
constexpr uint8_t scan_equals = 0x0D;
constexpr uint8_t scan_backspace = 0x0E;
constexpr uint8_t scan_tab = 0x0F;
constexpr uint8_t scan_lbracket = 0x1A;
constexpr uint8_t scan_rbracket = 0x1B;
constexpr uint8_t scan_enter = 0x1C;
constexpr uint8_t scan_semicolon = 0x27;
constexpr uint8_t scan_apostrophe = 0x28;
constexpr uint8_t scan_grave = 0x29;
constexpr uint8_t scan_lshift = 0x2A;
constexpr uint8_t scan_backslash = 0x2B;
constexpr uint8_t scan_comma = 0x33;
constexpr uint8_t scan_period = 0x34;
constexpr uint8_t scan_slash = 0x35;
constexpr uint8_t scan_rshift = 0x36;
constexpr uint8_t scan_kp_multiply = 0x37;  // also Print Screen
constexpr uint8_t scan_space = 0x39;
constexpr uint8_t scan_capslock = 0x3A;
// F1..F10 follow one another; F11 and F12 came later, further on.
constexpr uint8_t scan_f1 = 0x3B, scan_f2 = 0x3C, scan_f3 = 0x3D, scan_f4 = 0x3E, scan_f5 = 0x3F;
constexpr uint8_t scan_f6 = 0x40, scan_f7 = 0x41, scan_f8 = 0x42, scan_f9 = 0x43, scan_f10 = 0x44;
constexpr uint8_t scan_numlock = 0x45;  // also Pause
constexpr uint8_t scan_scrolllock = 0x46;
constexpr uint8_t scan_up = 0x48;
constexpr uint8_t scan_left = 0x4B;
constexpr uint8_t scan_kp_5 = 0x4C;
constexpr uint8_t scan_right = 0x4D;
constexpr uint8_t scan_down = 0x50;
constexpr uint8_t scan_kp_minus = 0x4A;
constexpr uint8_t scan_kp_plus = 0x4E;
constexpr uint8_t scan_nonus_backslash = 0x56;  // the key beside the left Shift
constexpr uint8_t scan_f11 = 0x57;
constexpr uint8_t scan_f12 = 0x58;
constexpr uint8_t scan_lgui = 0x5B;
constexpr uint8_t scan_rgui = 0x5C;
constexpr uint8_t scan_menu = 0x5D;
// Left and right Ctrl, left and right Alt: one code each.
constexpr uint8_t scan_ctrl = 0x1D;
constexpr uint8_t scan_alt = 0x38;
// The block above the arrows (the keypad's 7, 1, 9, 3, 0 and . keys have the same codes).
constexpr uint8_t scan_home = 0x47;
constexpr uint8_t scan_end = 0x4F;
constexpr uint8_t scan_pgup = 0x49;
constexpr uint8_t scan_pgdn = 0x51;
constexpr uint8_t scan_ins = 0x52;
constexpr uint8_t scan_del = 0x53;
// The letters the play loop knows besides the steering keys.
constexpr uint8_t scan_t = 0x14;
constexpr uint8_t scan_p = 0x19;
constexpr uint8_t scan_a = 0x1E;
constexpr uint8_t scan_z = 0x2C;

// A..Z in alphabetical order.
constexpr uint8_t letter_scan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// The digit keys 1..9 are 0x02..0x0A, and 0 follows them at 0x0B.
constexpr uint8_t digit_scan(int digit) {
  return static_cast<uint8_t>(digit == 0 ? 0x0B : 0x01 + digit);
}
