#include "screens/story.h"

#include "archive/rhf.h"
#include "screens/story_texts.h"
#include "shell/clock.h"
#include "shell/keyboard.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "video/display.h"
#include "video/draw.h"
#include "video/text.h"

void intro_screens() {
  // The logo, when the archive holds it (start-up does not ask for it); the sprite routine
  // never reads past the end of the archive's image.
  if (const uint8_t* logo = rhf_find("INTROLOG.HPX")) {
    v_state.x = 184;
    v_state.y = 64;
    v_sprite(logo);
  }
  v_state.color = 232;
  v_text(164, 440, 0, story_credit);
  // From the logo on the mixer runs with the tick.
  tick_hook.store(mix_service);
  press_any_key();
  v_fade(1);
  music_play("TQ_THEME");
  v_sprite_text(100, 100, 26, story_english);
  v_state.color = 163;
  v_text(176, 116, 26, story_russian);
  press_any_key();
}

void finished_screen() {
  v_sprite_text(100, 128, 26, finished_english);
  v_state.color = 163;
  v_state.x = 100;
  v_state.y = 184;
  v_state.w = 540;
  v_hline();
  v_text(416, 192, 16, finished_russian);
  press_any_key();
}

void game_over_screen() {
  v_sprite_text(280, 201, 26, game_over_english);
  press_any_key();
}

void farewell_screen() {
  v_clear();
  v_state.color = 163;
  v_sprite_text(128, 100, 22, farewell_english);
  v_text(128, 164, 20, farewell_note);
  // No flush first: a key already waiting ends the screen at once.
  uint32_t deadline = tick_count + 500;
  while (static_cast<int32_t>(deadline - tick_count) > 0) {
    if (poll_keys()) break;
  }
}
