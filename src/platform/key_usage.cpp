#include "platform/key_usage.h"

#include "platform/scan_codes.h"

uint8_t key_usage_to_set1(uint16_t usage) {
  if (usage >= usage_a && usage <= usage_z) return letter_scan[usage - usage_a];
  if (usage >= usage_1 && usage <= usage_0) return static_cast<uint8_t>(0x02 + (usage - usage_1));
  if (usage >= usage_f1 && usage <= usage_f10)
    return static_cast<uint8_t>(0x3B + (usage - usage_f1));
  switch (usage) {
    case usage_return: return scan_enter;
    case usage_escape: return scan_esc;
    case usage_backspace: return scan_backspace;
    case usage_tab: return scan_tab;
    case usage_space: return scan_space;
    case usage_minus: return 0x0C;
    case usage_equals: return 0x0D;
    case usage_leftbracket: return 0x1A;
    case usage_rightbracket: return 0x1B;
    case usage_backslash: return 0x2B;
    case usage_nonushash: return 0x2B;
    case usage_semicolon: return 0x27;
    case usage_apostrophe: return 0x28;
    case usage_grave: return 0x29;
    case usage_comma: return 0x33;
    case usage_period: return 0x34;
    case usage_slash: return 0x35;
    case usage_capslock: return 0x3A;
    case usage_f11: return 0x57;
    case usage_f12: return 0x58;
    case usage_printscreen: return 0x37;
    case usage_scrolllock: return 0x46;
    case usage_pause: return 0x45;
    case usage_insert: return scan_ins;
    case usage_home: return scan_home;
    case usage_pageup: return scan_pgup;
    case usage_delete: return scan_del;
    case usage_end: return scan_end;
    case usage_pagedown: return scan_pgdn;
    case usage_right: return scan_right;
    case usage_left: return scan_left;
    case usage_down: return scan_down;
    case usage_up: return scan_up;
    case usage_numlockclear: return 0x45;
    case usage_kp_divide: return 0x35;
    case usage_kp_multiply: return 0x37;
    case usage_kp_minus: return scan_kp_minus;
    case usage_kp_plus: return scan_kp_plus;
    case usage_kp_enter: return scan_enter;
    case usage_kp_1: return 0x4F;
    case usage_kp_2: return 0x50;
    case usage_kp_3: return 0x51;
    case usage_kp_4: return 0x4B;
    case usage_kp_5: return 0x4C;
    case usage_kp_6: return 0x4D;
    case usage_kp_7: return 0x47;
    case usage_kp_8: return 0x48;
    case usage_kp_9: return 0x49;
    case usage_kp_0: return 0x52;
    case usage_kp_period: return 0x53;
    case usage_nonusbackslash: return 0x56;
    case usage_application: return 0x5D;
    case usage_lctrl: return scan_ctrl;
    case usage_rctrl: return scan_ctrl;
    case usage_lshift: return scan_lshift;
    case usage_rshift: return scan_rshift;
    case usage_lalt: return scan_alt;
    case usage_ralt: return scan_alt;
    case usage_lgui: return 0x5B;
    case usage_rgui: return 0x5C;
    default: return 0;
  }
}

uint8_t key_usage_control_char(uint16_t usage) {
  switch (usage) {
    case usage_return:
    case usage_kp_enter: return 13;
    case usage_escape: return 27;
    case usage_backspace: return 8;
    case usage_tab: return 9;
    default: return 0;
  }
}
