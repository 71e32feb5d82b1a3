// Keys by their USB usage (the keyboard page): the numbers SDL's scan codes are and the keys
// a browser's key codes name. The game knows them as PC set-1 scan codes without the
// extended bit, so the cursor block and the keypad arrows give the same codes.
#pragma once
#include <cstdint>

enum KeyUsage : uint16_t {
  usage_a = 4,
  usage_z = 29,
  usage_1 = 30,
  usage_0 = 39,
  usage_return = 40,
  usage_escape = 41,
  usage_backspace = 42,
  usage_tab = 43,
  usage_space = 44,
  usage_minus = 45,
  usage_equals = 46,
  usage_leftbracket = 47,
  usage_rightbracket = 48,
  usage_backslash = 49,
  usage_nonushash = 50,
  usage_semicolon = 51,
  usage_apostrophe = 52,
  usage_grave = 53,
  usage_comma = 54,
  usage_period = 55,
  usage_slash = 56,
  usage_capslock = 57,
  usage_f1 = 58,
  usage_f10 = 67,
  usage_f11 = 68,
  usage_f12 = 69,
  usage_printscreen = 70,
  usage_scrolllock = 71,
  usage_pause = 72,
  usage_insert = 73,
  usage_home = 74,
  usage_pageup = 75,
  usage_delete = 76,
  usage_end = 77,
  usage_pagedown = 78,
  usage_right = 79,
  usage_left = 80,
  usage_down = 81,
  usage_up = 82,
  usage_numlockclear = 83,
  usage_kp_divide = 84,
  usage_kp_multiply = 85,
  usage_kp_minus = 86,
  usage_kp_plus = 87,
  usage_kp_enter = 88,
  usage_kp_1 = 89,
  usage_kp_2 = 90,
  usage_kp_3 = 91,
  usage_kp_4 = 92,
  usage_kp_5 = 93,
  usage_kp_6 = 94,
  usage_kp_7 = 95,
  usage_kp_8 = 96,
  usage_kp_9 = 97,
  usage_kp_0 = 98,
  usage_kp_period = 99,
  usage_nonusbackslash = 100,
  usage_application = 101,
  usage_lctrl = 224,
  usage_lshift = 225,
  usage_lalt = 226,
  usage_lgui = 227,
  usage_rctrl = 228,
  usage_rshift = 229,
  usage_ralt = 230,
  usage_rgui = 231,
};

// Every key the hosts pass on, once: its USB usage, its scan code, its name in a headless
// script (nullptr: a script types it or gives its code) and the character it types on its
// own (0: none). The window's keys (SDL's scan codes are the usages), the page's (by way of
// dom_key_codes) and the script's names are all read off this table; the keyboard setup's
// names are held to it by a test.
struct KeyCode {
  uint16_t usage;
  uint8_t scan;
  const char* name;
  uint8_t ch;
};
extern const KeyCode key_codes[];
extern const int key_code_count;

// 0 for keys the game has no code for.
// 0 for keys the game has no code for.
uint8_t key_usage_to_set1(uint16_t usage);
// The character a key gives on its own where the system sends no text for it: a control
// character (Enter 13, Esc 27, Backspace 8, Tab 9); 0 otherwise.
uint8_t key_usage_control_char(uint16_t usage);
