// The menu engine: one loop for every menu table, the drawing of a menu, and the marks of
// the selected item.
#include "screens/menu.h"

#include <cstring>

#include "platform/scan_codes.h"
#include "screens/hall_of_fame.h"
#include "screens/help.h"
#include "screens/keyboard_setup.h"
#include "screens/sound_setup.h"
#include "shell/keyboard.h"
#include "shell/process.h"
#include "sound/music.h"
#include "video/display.h"
#include "video/draw.h"
#include "video/scope.h"
#include "video/text.h"
#include "world/play.h"

const MenuItem* menu_current = nullptr;

namespace {

constexpr uint32_t band_height = 28;  // rows of an item that a selection may draw on

// The nearest selectable item before / after `item`, or `item` itself when there is none:
// the title stops the walk up, the end record the walk down.
const MenuItem* item_above(const MenuItem* item) {
  for (const MenuItem* p = item - 1; p > menu_current; p--)
    if (p->code != item_title) return p;
  return item;
}

const MenuItem* item_below(const MenuItem* item) {
  for (const MenuItem* p = item + 1; p->text; p++)
    if (p->code != item_title) return p;
  return item;
}

// The first item after the title.
const MenuItem* first_item() {
  return item_below(menu_current);
}

// What an item's Enter leads to: true when the menu must be drawn anew (another menu, or
// this one again after a screen of its own), false when the selection simply stays.
bool enter(const MenuItem* item) {
  const uint16_t code = item->code;
  if (code >= item_first_song && code <= item_last_song) {
    music_play(music_test_song(code));
    return false;
  }
  if (code >= item_first_effect && code <= item_last_effect) {
    sfx_test_play(code);
    return false;
  }
  switch (code) {
    case item_start_game:
      // A script without a playable scene has nothing to start: the menu stays.
      if (game_prepare(0)) menu_current = nullptr;
      return true;
    case item_quit:
      menu_current = nullptr;
      proc.quit_requested = 1;
      return true;
    case item_sound_menu:
    case item_back_to_sound: menu_current = sound_menu; return true;
    case item_keyboard_menu: menu_current = keyboard_menu; return true;
    case item_credits_menu: menu_current = credits_menu; return true;
    case item_main_menu: menu_current = main_menu; return true;
    case item_music_menu: menu_current = music_menu; return true;
    case item_sfx_menu: menu_current = sfx_menu; return true;
    case item_help: help_show(); return true;
    case item_high_scores: hof_show(); return true;
    case item_control_type: control_type_toggle(); return true;
    case item_redefine_keys: key_redefine(); return true;
    default: return false;  // volumes and information lines
  }
}

}  // namespace

void menu_hline(uint32_t x, uint32_t y, uint32_t w) {
  v_state.x = x;
  v_state.y = y;
  v_state.w = w;
  v_hline();
}

void menu_vline(uint32_t x, uint32_t y, uint32_t h) {
  v_state.x = x;
  v_state.y = y;
  v_state.h = h;
  v_vline();
}

void menu_run() {
  while (menu_current) {
    menu_draw();
    flush_keys();
    const MenuItem* selected = first_item();
    for (;;) {
      menu_mark(selected);
      // The scope runs beside the selection for as long as the player thinks.
      do {
        v_scope(0, static_cast<uint16_t>(selected->y + 4));
      } while (!poll_keys());
      menu_unmark(selected);

      const uint8_t key = key_state.last_scan;
      if (key == scan_up) {
        selected = item_above(selected);
      } else if (key == scan_down) {
        selected = item_below(selected);
      } else if (key == scan_left || key == scan_right) {
        if (selected->code == item_control_type)
          control_type_toggle();
        else
          sound_volume_change(selected->code, key == scan_right);
      } else if (key == scan_enter && enter(selected)) {
        break;
      }
    }
  }
}

void menu_draw() {
  uint8_t* background = video.background_image;
  if (!background || !menu_current) return;
  std::memset(background, 0, video.v_size);
  v_state.color = menu_stripe_color;
  for (uint32_t y = 0; y <= 476; y += 2) {
    v_state.x = 319;
    v_state.y = y;
    v_state.w = 320;
    v_hline_to(background);
  }
  for (const MenuItem* p = menu_current; p->text; p++) v_sprite_text_to(p->x, p->y, 26, p->text);

  v_state.x = 0;
  v_state.y = 0;
  v_state.w = v_width;
  v_state.h = video.v_height;
  v_copy(background, video.v_pitch);

  v_state.color = menu_mark_color;
  v_state.x = 0;
  v_state.y = 0;
  v_state.w = 16;
  v_state.h = 16;
  v_box();

  if (menu_current == main_menu) {
    v_state.tx = 348;
    v_state.ty = 104;
    v_string("V1.10");
  }
}

void menu_mark(const MenuItem* item) {
  const uint32_t x = item->x, y = item->y;
  v_state.color = menu_mark_color;
  // The left bracket with its tick.
  menu_hline(x - 12, y + 11, 4);
  menu_hline(x - 8, y, 4);
  menu_hline(x - 8, y + 21, 4);
  menu_vline(x - 8, y, 22);
  // The right bracket, just past the text.
  const uint32_t right = x - 8 + 10 + v_sprite_text_width(item->text);
  menu_hline(right, y + 21, 4);
  menu_hline(right, y, 4);
  menu_vline(right + 3, y, 22);
  // From the bracket on: the item's widget, or a line to the right edge.
  const uint32_t pen = right + 3;
  if (item->code == item_master_volume || item->code == item_music_volume ||
      item->code == item_sfx_volume) {
    sound_volume_bar(item->code, pen, y);
  } else if (item->code == item_control_type) {
    menu_value(pen, y);
  } else if (pen < v_width) {
    menu_hline(pen, y + 11, v_width - pen);
  }
  // The note, its last glyph ending at column 630.
  if (item->note) {
    v_state.color = menu_mark_color;
    const uint32_t width = 8 * static_cast<uint32_t>(std::strlen(item->note));
    v_state.tx = width <= 630 ? 630 - width : 0;
    v_state.ty = y + 13;
    v_string(item->note);
  }
}

void menu_unmark(const MenuItem* item) {
  if (!video.background_image) return;
  v_state.x = 0;
  v_state.y = item->y;
  v_state.w = v_width;
  v_state.h = band_height;
  v_copy(video.background_image + item->y * video.v_pitch, video.v_pitch);
}
