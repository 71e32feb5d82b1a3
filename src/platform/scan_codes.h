// PC set-1 scan codes of the letter and digit keys, shared by the SDL keymap and the
// headless script reader.
#pragma once
#include <cstdint>

// A..Z in alphabetical order.
constexpr uint8_t letter_scan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// The digit keys 1..9 are 0x02..0x0A, and 0 follows them at 0x0B.
constexpr uint8_t digit_scan(int digit) {
  return static_cast<uint8_t>(digit == 0 ? 0x0B : 0x01 + digit);
}
