/*
 * Turns SDL scancodes into the game's one-byte set-1 codes, and picks out the few keys that give a
 * control character without text. Ranges where SDL numbers keys contiguously are computed from an
 * offset. Every other key is listed one by one, and any key not listed gives 0.
 */
#include "platform/sdl_keymap.h"

#include "platform/scan_codes.h"

uint8_t sdl_scan_to_set1(SDL_Scancode sc) {
  // Letters go through letter_scan, indexed by the offset from A, since SDL numbers A to Z
  // contiguously.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return letter_scan[sc - SDL_SCANCODE_A];
  // SDL orders 1 to 9 and then 0, so 1 gives 0x02 and 0, nine places on, gives 0x0B.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)
    return static_cast<uint8_t>(0x02 + (sc - SDL_SCANCODE_1));
  // F1 gives 0x3B and F10 gives 0x44. F11 and F12 lie outside the range and are handled below.
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
    return static_cast<uint8_t>(0x3B + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    case SDL_SCANCODE_RETURN: return scan_enter;
    case SDL_SCANCODE_ESCAPE: return scan_esc;
    case SDL_SCANCODE_BACKSPACE: return scan_backspace;
    case SDL_SCANCODE_TAB: return scan_tab;
    case SDL_SCANCODE_SPACE: return scan_space;
    case SDL_SCANCODE_MINUS: return 0x0C;
    case SDL_SCANCODE_EQUALS: return 0x0D;
    case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
    case SDL_SCANCODE_BACKSLASH: return 0x2B;
    // Several keys share a code here, so the game cannot tell them apart: both hash-and-backslash
    // keys, left and right Ctrl, and left and right Alt. The keypad slash and star share codes
    // with slash and Print Screen, and Num Lock shares one with Pause.
    case SDL_SCANCODE_NONUSHASH: return 0x2B;
    case SDL_SCANCODE_SEMICOLON: return 0x27;
    case SDL_SCANCODE_APOSTROPHE: return 0x28;
    case SDL_SCANCODE_GRAVE: return 0x29;
    case SDL_SCANCODE_COMMA: return 0x33;
    case SDL_SCANCODE_PERIOD: return 0x34;
    case SDL_SCANCODE_SLASH: return 0x35;
    case SDL_SCANCODE_CAPSLOCK: return 0x3A;
    case SDL_SCANCODE_F11: return 0x57;
    case SDL_SCANCODE_F12: return 0x58;
    case SDL_SCANCODE_PRINTSCREEN: return 0x37;
    case SDL_SCANCODE_SCROLLLOCK: return 0x46;
    case SDL_SCANCODE_PAUSE: return 0x45;
    case SDL_SCANCODE_INSERT: return 0x52;
    case SDL_SCANCODE_HOME: return 0x47;
    case SDL_SCANCODE_PAGEUP: return 0x49;
    case SDL_SCANCODE_DELETE: return 0x53;
    case SDL_SCANCODE_END: return 0x4F;
    case SDL_SCANCODE_PAGEDOWN: return 0x51;
    case SDL_SCANCODE_RIGHT: return scan_right;
    case SDL_SCANCODE_LEFT: return scan_left;
    case SDL_SCANCODE_DOWN: return scan_down;
    case SDL_SCANCODE_UP: return scan_up;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 0x45;
    case SDL_SCANCODE_KP_DIVIDE: return 0x35;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
    case SDL_SCANCODE_KP_MINUS: return scan_kp_minus;
    case SDL_SCANCODE_KP_PLUS: return scan_kp_plus;
    case SDL_SCANCODE_KP_ENTER: return scan_enter;
    // The keypad digits take the same codes as the cursor block's Home, End, Page and
    // Insert/Delete keys, so with Num Lock either gives one code.
    case SDL_SCANCODE_KP_1: return 0x4F;
    case SDL_SCANCODE_KP_2: return 0x50;
    case SDL_SCANCODE_KP_3: return 0x51;
    case SDL_SCANCODE_KP_4: return 0x4B;
    case SDL_SCANCODE_KP_5: return 0x4C;
    case SDL_SCANCODE_KP_6: return 0x4D;
    case SDL_SCANCODE_KP_7: return 0x47;
    case SDL_SCANCODE_KP_8: return 0x48;
    case SDL_SCANCODE_KP_9: return 0x49;
    case SDL_SCANCODE_KP_0: return 0x52;
    case SDL_SCANCODE_KP_PERIOD: return 0x53;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0x56;
    case SDL_SCANCODE_APPLICATION: return 0x5D;
    case SDL_SCANCODE_LCTRL: return 0x1D;
    case SDL_SCANCODE_RCTRL: return 0x1D;
    case SDL_SCANCODE_LSHIFT: return scan_lshift;
    case SDL_SCANCODE_RSHIFT: return scan_rshift;
    case SDL_SCANCODE_LALT: return 0x38;
    case SDL_SCANCODE_RALT: return 0x38;
    case SDL_SCANCODE_LGUI: return 0x5B;
    case SDL_SCANCODE_RGUI: return 0x5C;
    default: return 0;
  }
}

// Returns 13 for both Enter keys, and 0 for every key not listed.
uint8_t sdl_control_char(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    default: return 0;
  }
}
