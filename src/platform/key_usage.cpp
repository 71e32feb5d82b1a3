/*
 * Translates a USB keyboard usage into what the game knows of that key: its set-1 scan code and,
 * for Enter, Esc, Backspace, Tab and the keypad's Enter, the control character it types. Both
 * lookups read one index of 256 row pointers, built from key_codes on the first call, so each
 * lookup is a single array read. Several usages may share a scan code (the keypad's digits and the
 * arrows, both Ctrls), but each usage has one row in the table.
 */
#include "platform/key_usage.h"

#include <array>

#include "platform/scan_codes.h"

// In the order of the usages.
const KeyCode key_codes[] = {
    {usage_a, letter_scan[0], "A", 'a'},
    {usage_a + 1, letter_scan[1], "B", 'b'},
    {usage_a + 2, letter_scan[2], "C", 'c'},
    {usage_a + 3, letter_scan[3], "D", 'd'},
    {usage_a + 4, letter_scan[4], "E", 'e'},
    {usage_a + 5, letter_scan[5], "F", 'f'},
    {usage_a + 6, letter_scan[6], "G", 'g'},
    {usage_a + 7, letter_scan[7], "H", 'h'},
    {usage_a + 8, letter_scan[8], "I", 'i'},
    {usage_a + 9, letter_scan[9], "J", 'j'},
    {usage_a + 10, letter_scan[10], "K", 'k'},
    {usage_a + 11, letter_scan[11], "L", 'l'},
    {usage_a + 12, letter_scan[12], "M", 'm'},
    {usage_a + 13, letter_scan[13], "N", 'n'},
    {usage_a + 14, letter_scan[14], "O", 'o'},
    {usage_a + 15, letter_scan[15], "P", 'p'},
    {usage_a + 16, letter_scan[16], "Q", 'q'},
    {usage_a + 17, letter_scan[17], "R", 'r'},
    {usage_a + 18, letter_scan[18], "S", 's'},
    {usage_a + 19, letter_scan[19], "T", 't'},
    {usage_a + 20, letter_scan[20], "U", 'u'},
    {usage_a + 21, letter_scan[21], "V", 'v'},
    {usage_a + 22, letter_scan[22], "W", 'w'},
    {usage_a + 23, letter_scan[23], "X", 'x'},
    {usage_a + 24, letter_scan[24], "Y", 'y'},
    {usage_a + 25, letter_scan[25], "Z", 'z'},
    {usage_1, digit_scan(1), "1", '1'},
    {usage_1 + 1, digit_scan(2), "2", '2'},
    {usage_1 + 2, digit_scan(3), "3", '3'},
    {usage_1 + 3, digit_scan(4), "4", '4'},
    {usage_1 + 4, digit_scan(5), "5", '5'},
    {usage_1 + 5, digit_scan(6), "6", '6'},
    {usage_1 + 6, digit_scan(7), "7", '7'},
    {usage_1 + 7, digit_scan(8), "8", '8'},
    {usage_1 + 8, digit_scan(9), "9", '9'},
    {usage_1 + 9, digit_scan(0), "0", '0'},
    {usage_return, scan_enter, "Enter", 13},
    {usage_escape, scan_esc, "Esc", 27},
    {usage_backspace, scan_backspace, "Backspace", 8},
    {usage_tab, scan_tab, "Tab", 9},
    {usage_space, scan_space, "Space", ' '},
    {usage_minus, scan_minus, nullptr, '-'},
    {usage_equals, scan_equals, nullptr, '='},
    {usage_leftbracket, scan_lbracket, nullptr, '['},
    {usage_rightbracket, scan_rbracket, nullptr, ']'},
    {usage_backslash, scan_backslash, nullptr, '\\'},
    {usage_nonushash, scan_backslash, nullptr, 0},
    {usage_semicolon, scan_semicolon, nullptr, ';'},
    {usage_apostrophe, scan_apostrophe, nullptr, '\''},
    {usage_grave, scan_grave, nullptr, '`'},
    {usage_comma, scan_comma, nullptr, ','},
    {usage_period, scan_period, nullptr, '.'},
    {usage_slash, scan_slash, nullptr, '/'},
    {usage_capslock, scan_capslock, nullptr, 0},
    {usage_f1, scan_f1, "F1", 0},
    {usage_f1 + 1, scan_f2, "F2", 0},
    {usage_f1 + 2, scan_f3, "F3", 0},
    {usage_f1 + 3, scan_f4, "F4", 0},
    {usage_f1 + 4, scan_f5, "F5", 0},
    {usage_f1 + 5, scan_f6, "F6", 0},
    {usage_f1 + 6, scan_f7, "F7", 0},
    {usage_f1 + 7, scan_f8, "F8", 0},
    {usage_f1 + 8, scan_f9, "F9", 0},
    {usage_f10, scan_f10, "F10", 0},
    {usage_f11, scan_f11, "F11", 0},
    {usage_f12, scan_f12, "F12", 0},
    {usage_printscreen, scan_kp_multiply, nullptr, 0},
    {usage_scrolllock, scan_scrolllock, nullptr, 0},
    {usage_pause, scan_numlock, nullptr, 0},
    {usage_insert, scan_ins, "Ins", 0},
    {usage_home, scan_home, "Home", 0},
    {usage_pageup, scan_pgup, "PgUp", 0},
    {usage_delete, scan_del, "Del", 0},
    {usage_end, scan_end, "End", 0},
    {usage_pagedown, scan_pgdn, "PgDn", 0},
    {usage_right, scan_right, "Right", 0},
    {usage_left, scan_left, "Left", 0},
    {usage_down, scan_down, "Down", 0},
    {usage_up, scan_up, "Up", 0},
    {usage_numlockclear, scan_numlock, nullptr, 0},
    {usage_kp_divide, scan_slash, nullptr, 0},
    {usage_kp_multiply, scan_kp_multiply, nullptr, 0},
    {usage_kp_minus, scan_kp_minus, "KP-", '-'},
    {usage_kp_plus, scan_kp_plus, "KP+", '+'},
    {usage_kp_enter, scan_enter, nullptr, 13},
    {usage_kp_1, scan_end, nullptr, 0},
    {usage_kp_2, scan_down, nullptr, 0},
    {usage_kp_3, scan_pgdn, nullptr, 0},
    {usage_kp_4, scan_left, nullptr, 0},
    {usage_kp_5, scan_kp_5, nullptr, 0},
    {usage_kp_6, scan_right, nullptr, 0},
    {usage_kp_7, scan_home, nullptr, 0},
    {usage_kp_8, scan_up, nullptr, 0},
    {usage_kp_9, scan_pgup, nullptr, 0},
    {usage_kp_0, scan_ins, nullptr, 0},
    {usage_kp_period, scan_del, nullptr, 0},
    {usage_nonusbackslash, scan_nonus_backslash, nullptr, 0},
    {usage_application, scan_menu, nullptr, 0},
    {usage_lctrl, scan_ctrl, "LCtrl", 0},
    {usage_lshift, scan_lshift, "LShift", 0},
    {usage_lalt, scan_alt, "LAlt", 0},
    {usage_lgui, scan_lgui, nullptr, 0},
    {usage_rctrl, scan_ctrl, "RCtrl", 0},
    {usage_rshift, scan_rshift, "RShift", 0},
    {usage_ralt, scan_alt, "RAlt", 0},
    {usage_rgui, scan_rgui, nullptr, 0},
};
// Taken from the array's size, so rows added to the table are counted without a change here; the
// index below walks exactly these rows.
const int key_code_count = static_cast<int>(sizeof key_codes / sizeof key_codes[0]);

namespace {

// The table's rows by usage, indexed once: both lookups below read this one index.
using UsageIndex = std::array<const KeyCode*, 256>;

// Puts the address of each row in the slot of its usage and leaves every other slot null; a usage
// listed twice would keep its last row. Every usage in the table is below 256 (the highest, right
// GUI, is 231), which the write into the array relies on.
UsageIndex index_usages() {
  UsageIndex rows{};
  for (int i = 0; i < key_code_count; i++) rows[key_codes[i].usage] = &key_codes[i];
  return rows;
}

// The static index is built by the first call and reused after that. A usage past the array, such
// as 300, and one with no row, such as 102, both give nullptr, which the callers turn into 0.
const KeyCode* by_usage(uint16_t usage) {
  static const UsageIndex rows = index_usages();
  return usage < rows.size() ? rows[usage] : nullptr;
}

}  // namespace

// Left Ctrl (224) and right Ctrl (228) both give scan_ctrl, and the keypad's 8 gives scan_up as
// the Up arrow does, so the game cannot tell them apart.
uint8_t key_usage_to_set1(uint16_t usage) {
  const KeyCode* key = by_usage(usage);
  return key ? key->scan : 0;
}

// Only characters below a space pass: Enter's 13 comes back, while 'a' (97), Space (32) and the
// keypad's '-' (45) give 0. Both Enters give 13.
uint8_t key_usage_control_char(uint16_t usage) {
  const KeyCode* key = by_usage(usage);
  return key && key->ch < ' ' ? key->ch : 0;
}
