// PC set-1 scan codes: the keys the game reacts to by name, and the letter and digit
// keys, shared by the SDL keymap, the headless script reader and the game itself. The
// extended bit is dropped, so both arrow blocks give the same codes.
#pragma once
#include <cstdint>

constexpr uint8_t scan_esc = 0x01;
constexpr uint8_t scan_backspace = 0x0E;
constexpr uint8_t scan_tab = 0x0F;
constexpr uint8_t scan_enter = 0x1C;
constexpr uint8_t scan_lshift = 0x2A;
constexpr uint8_t scan_rshift = 0x36;
constexpr uint8_t scan_space = 0x39;
constexpr uint8_t scan_up = 0x48;
constexpr uint8_t scan_left = 0x4B;
constexpr uint8_t scan_right = 0x4D;
constexpr uint8_t scan_down = 0x50;
constexpr uint8_t scan_kp_minus = 0x4A;
constexpr uint8_t scan_kp_plus = 0x4E;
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
