// The sound setup and the effect test: the volume items' bars and changes, and the
// effects played from the test list.
#include "screens/sound_setup.h"

#include <algorithm>

#include "screens/menu.h"
#include "screens/menu_texts.h"
#include "shell/settings.h"
#include "sound/mixer.h"
#include "sound/sfx.h"
#include "video/display.h"
#include "video/draw.h"
#include "video/objects.h"

const MenuItem sound_menu[] = {
    {140, 108, item_title, "SOUND SETUP", nullptr},
    {140, 168, item_master_volume, "MASTER VOLUME", note_master_volume},
    {140, 198, item_music_volume, "MUSIC VOLUME", note_music_volume},
    {140, 228, item_sfx_volume, "SOUND FX VOLUME", note_sfx_volume},
    {140, 258, item_music_menu, "TEST MUSIC", note_test_music},
    {140, 288, item_sfx_menu, "TEST SOUND FX", note_test_sfx},
    {140, 348, item_main_menu, "BACK", note_back},
    {0, 0, 0, nullptr, nullptr},
};

const MenuItem sfx_menu[] = {
    {140, 108, item_title, "TEST SOUND FX", nullptr},
    {140, 168, 27, "CHARGE", note_charge},
    {140, 198, 28, "ALARM TICK", note_alarm_tick},
    {140, 228, 29, "SCENE EXIT", note_scene_exit},
    {140, 258, 30, "WORM DEATH", note_worm_death},
    {140, 288, 31, "EXTRA LIFE", note_extra_life},
    {140, 348, item_back_to_sound, "BACK", note_back},
    {0, 0, 0, nullptr, nullptr},
};

namespace {

// One volume: its setting, its range and step, and the cells of its bar.
struct Volume {
  uint8_t* value;
  uint8_t max;
  uint8_t step;
  uint8_t capacity;
};

// The volume of a volume item's code; value is null for any other code.
Volume volume_of(uint16_t code) {
  switch (code) {
    case item_master_volume: return {&cfg.master_volume, 15, 1, 15};
    case item_music_volume: return {&cfg.music_volume, 64, 4, 16};
    case item_sfx_volume: return {&cfg.sfx_volume, 64, 4, 16};
    default: return {nullptr, 0, 0, 0};
  }
}

// An effect of the test list: its place in the effect table and how much of it plays.
struct TestEffect {
  uint8_t index;
  uint32_t length;  // in samples
};

// By code, from 27 on. WORM DEATH stands before EXTRA LIFE in the list but after it in
// the effect table.
const TestEffect test_effects[item_last_effect - item_first_effect + 1] = {
    {0, 22100},  // CHARGE: BOOST3.WAV
    {1, 2205},   // ALARM TICK: TICK.PCM
    {2, 11025},  // SCENE EXIT: EXIT.PCM
    {4, 11438},  // WORM DEATH: WDEATH2.WAV
    {3, 11025},  // EXTRA LIFE: XTRALIFE.PCM
};

}  // namespace

void sound_volume_change(uint16_t code, bool up) {
  const Volume v = volume_of(code);
  if (!v.value) return;
  uint8_t& value = *v.value;
  // A value off the steps (a hand-made tq.cfg) still moves towards its ends and stops
  // there, instead of running past them.
  if (up) {
    if (value < v.max) value = static_cast<uint8_t>(std::min<int>(value + v.step, v.max));
  } else if (value != 0) {
    value = static_cast<uint8_t>(value >= v.step ? value - v.step : 0);
  }
  // The player's change is the setting (saved at QUIT); the device is then set from it,
  // and setting the device never writes the setting. Heard at once: the device's volume is
  // set again even when it stayed, the music from the next mixed block on, the effects
  // from the next one started.
  if (code == item_master_volume)
    ds_set_master_volume(value);
  else if (code == item_music_volume)
    mix_set_music_volume(value);
  else
    mix_set_sfx_volume(value);
}

void sound_volume_bar(uint16_t code, uint32_t pen, uint32_t y) {
  const Volume v = volume_of(code);
  if (v.value) menu_bar(pen, y, *v.value, v.step, v.capacity);
}

void menu_bar(uint32_t pen, uint32_t y, uint8_t value, uint8_t step, uint8_t capacity) {
  v_state.color = menu_mark_color;
  if (pen < 352) menu_hline(pen, y + 11, 352 - pen);
  // The left bracket.
  menu_vline(352, y + 3, 16);
  menu_hline(352, y + 3, 2);
  menu_hline(352, y + 18, 2);
  // The cells: one for every step of the value, never past the bar's end.
  int cells = step ? (value + step - 1) / step : 0;
  cells = std::min<int>(cells, capacity);
  uint32_t column = 354;
  for (int i = 0; i < cells; i++, column += 3) {
    v_state.x = column;
    v_state.y = y + 5;
    v_state.w = 2;
    v_state.h = 12;
    v_box();
  }
  // The right bracket where the full bar ends, and the line on to the right edge.
  const uint32_t end = 354 + 3u * capacity;
  menu_hline(end, y + 11, v_width - end);
  menu_vline(end, y + 3, 16);
  menu_hline(end - 1, y + 3, 2);
  menu_hline(end - 1, y + 18, 2);
}

void sfx_test_play(uint16_t code) {
  if (code < item_first_effect || code > item_last_effect) return;
  const TestEffect& effect = test_effects[code - item_first_effect];
  // The effect is cut to its entry's size when it is shorter than the list says.
  sfx_play(obj.sfx_table[effect.index].data, sfx_voice_main, effect.length);
}
