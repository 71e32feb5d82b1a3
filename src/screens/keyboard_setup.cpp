// The keyboard setup: the control type and the pass that redefines the twelve steering
// keys on the picture of a cube.
#include "screens/keyboard_setup.h"

#include <cstdio>
#include <cstring>

#include "platform/pad_buttons.h"
#include "platform/scan_codes.h"
#include "screens/menu.h"
#include "screens/menu_texts.h"
#include "shell/clock.h"
#include "shell/keyboard.h"
#include "shell/settings.h"
#include "video/display.h"
#include "video/draw.h"
#include "video/key_slot.h"
#include "video/objects.h"
#include "video/text.h"

const MenuItem keyboard_menu[] = {
    {140, 124, item_title, "KEYBOARD SETUP", nullptr},
    {140, 184, item_control_type, "CONTROL TYPE", note_control_type},
    {140, 214, item_redefine_keys, "REDEFINE KEYS", note_redefine_keys},
    {140, 244, item_main_menu, "BACK", note_back},
    {0, 0, 0, nullptr, nullptr},
};

const char* const key_names[key_name_count] = {
    "<none>",   "[esc]",   "1",      "2",       "3",      "4",       "5",        "6",      "7",
    "8",        "9",       "0",      "-",       "=",      "[bs]",    "[tab]",    "Q",      "W",
    "E",        "R",       "T",      "Y",       "U",      "I",       "O",        "P",      "[",
    "]",        "[enter]", "[ctrl]", "A",       "S",      "D",       "F",        "G",      "H",
    "J",        "K",       "L",      ";",       "'",      "`",       "[lshift]", "\\",     "Z",
    "X",        "C",       "V",      "B",       "N",      "M",       ",",        ".",      "/",
    "[rshift]", "[prscr]", "[alt]",  "[space]", "[caps]", "F1",      "F2",       "F3",     "F4",
    "F5",       "F6",      "F7",     "F8",      "F9",     "F10",     "[num]",    "[scrl]", "[home]",
    "[up]",     "[pgup]",  "- grey", "[left]",  "5 num",  "[right]", "+ grey",   "[end]",  "[down]",
    "[pgdn]",   "[ins]",   "[del]",
};

namespace {

constexpr uint8_t caption_color = 163;
constexpr uint8_t key_color = 166;  // the name of a key just taken
constexpr uint32_t cube_x = 224, cube_y = 256;
constexpr uint32_t caption_x = 456, caption_y = 220, caption_step = 16;
constexpr uint32_t blink_ticks = 36;

const char* const absolute_text = "ABSOLUTE";
const char* const relative_text = "RELATIVE";

// Keys past the old keyboard's last one, as this machine's keyboards deliver them.
struct ExtraName {
  uint8_t scan;
  const char* name;
};
const ExtraName extra_names[] = {
    {scan_nonus_backslash, "[<>]"}, {scan_f11, "F11"},     {scan_f12, "F12"},
    {scan_lgui, "[lwin]"},          {scan_rgui, "[rwin]"}, {scan_menu, "[menu]"},
};

void draw_arrow(const uint8_t* image, const KeySlot& slot) {
  if (!image) return;
  v_state.x = cube_x + slot.x;
  v_state.y = cube_y + slot.y;
  v_sprite(image);
}

}  // namespace

const char* key_name(uint8_t scan) {
  if (scan < key_name_count) return key_names[scan];
  for (const ExtraName& e : extra_names)
    if (e.scan == scan) return e.name;
  // Any other key still gets a name the player can tell apart: its code. Each code has
  // its own slot, so a name stays valid however many others are asked for.
  static char unknown[256][10];
  std::snprintf(unknown[scan], sizeof unknown[scan], "[key%02X]", scan);
  return unknown[scan];
}

const char* control_type_text() {
  return cfg.control_type == RELATIVE ? relative_text : absolute_text;
}

void control_type_toggle() {
  cfg.control_type = cfg.control_type == RELATIVE ? ABSOLUTE : RELATIVE;
}

void menu_value(uint32_t pen, uint32_t y) {
  v_state.color = menu_mark_color;
  if (pen < 352) menu_hline(pen, y + 11, 352 - pen);
  // The left bracket.
  menu_vline(352, y + 3, 16);
  menu_hline(352, y + 3, 2);
  menu_hline(352, y + 19, 2);
  v_state.tx = 354;
  v_state.ty = y + 5;
  v_string(control_type_text());
  // The right bracket just past the text, and the line on to the right edge.
  const uint32_t end = v_state.tx + 2;
  if (end < v_width) menu_hline(end, y + 11, v_width - end);
  menu_vline(end, y + 3, 16);
  menu_hline(end - 1, y + 3, 2);
  menu_hline(end - 1, y + 19, 2);
}

void key_redefine() {
  if (const uint8_t* cube = obj_image("BIGCUBE.HPX")) {
    v_state.x = cube_x;
    v_state.y = cube_y;
    v_sprite(cube);
  }
  for (int i = 0; i < key_slot_count; i++) {
    const KeySlot& slot = key_slot[i];
    v_state.color = caption_color;
    v_state.tx = caption_x;
    v_state.ty = caption_y + caption_step * i;
    v_string(slot.caption);
    const uint32_t name_x = v_state.tx, name_y = v_state.ty;

    // The arrow of this step blinks until a key goes down; it shows at once as image A.
    const uint8_t* a = obj.key_arrow_a[i];
    const uint8_t* b = obj.key_arrow_b[i];
    bool showing_a = false;
    uint32_t deadline = tick_count;
    do {
      if (static_cast<int32_t>(tick_count - deadline) >= 0) {
        deadline = tick_count + blink_ticks;
        draw_arrow(showing_a ? b : a, slot);
        showing_a = !showing_a;
      }
      // A key without a code of its own could never be told from another: not taken.
      // Nor is a pad button, which is no key of the keyboard, except the d-pad's: it comes
      // as the arrow key of its direction and is taken as that key.
    } while (!poll_keys() || key_state.last_scan == 0 ||
             (key_state.last_pad != pad_none && pad_button_direction(key_state.last_pad) < 0));

    // Every key is taken, Esc and Enter too.
    const uint8_t scan = key_state.last_scan;
    v_state.color = key_color;
    v_state.tx = name_x;
    v_state.ty = name_y;
    v_string(key_name(scan));
    cfg.key_table[slot.key_index] = scan;
    draw_arrow(a, slot);
  }
  v_state.color = caption_color;
  v_text(432, 440, 0, "[enter]: OK  [esc]: reset");
  wait_key();
  if (key_state.last_scan == scan_esc) std::memcpy(cfg.key_table, default_keys, key_table_size);
}
