#include "world/play.h"

#include <cstring>

#include "platform/host.h"
#include "platform/pad_buttons.h"
#include "platform/scan_codes.h"
#include "shell/clock.h"
#include "shell/keyboard.h"
#include "shell/settings.h"
#include "sound/music.h"
#include "sound/sfx.h"
#include "video/display.h"
#include "video/draw.h"
#include "video/objects.h"
#include "video/palette_250.h"
#include "video/text.h"
#include "world/panel.h"
#include "world/placed.h"
#include "world/play_texts.h"
#include "world/scene_draw.h"
#include "world/world.h"
#include "world/worm.h"

GameState game;

namespace {

// The effects, by their place in the effect table.
constexpr int sfx_boost = 0;
constexpr int sfx_exit = 2;
constexpr int sfx_extra_life = 3;
constexpr int sfx_death = 4;

constexpr uint16_t slowest_delay = 20;

// What ends a stretch of play.
enum class Next : uint8_t { Restart, NextScene, Left, Finished, GameOver };

void effect(int index, uint32_t count) {
  sfx_play(obj.sfx_table[index].data, sfx_voice_main, count);
}

// tick_count has reached / passed a deadline; the differences keep working when the
// counter wraps.
bool reached(uint32_t deadline) {
  return static_cast<int32_t>(tick_count - deadline) >= 0;
}
bool passed(uint32_t deadline) {
  return static_cast<int32_t>(tick_count - deadline) > 0;
}

// objects_animate until a key goes down; one that is already waiting ends it at once.
void animate_until_key() {
  while (!poll_keys()) objects_animate();
}

void turn_push(uint8_t dir) {
  game.turn_queue[game.turn_write] = dir;
  game.turn_write = (game.turn_write + 1) & (turn_queue_size - 1);
}

// The brief screen, once for every scene entered. False when the world cannot be built.
bool enter_scene() {
  Scene* scene = level.current_scene;
  game.normal_play = 1;
  if (!world_build(scene)) return false;
  // Entry 250 takes entry 234's colour while a scene is not on the screen.
  set_menu_colour();
  v_fade(1);
  music_play(scene->music);
  v_sprite_text(256, 128, 26, scene->name);
  v_state.color = 163;
  v_state.x = 256;
  v_state.y = 158;
  v_state.w = 384;
  v_hline();
  if (scene->brief) v_text(256, 164, 18, scene->brief);
  press_any_key();
  return true;
}

}  // namespace

void scene_show_start() {
  Scene* scene = level.current_scene;
  if (world.cell_grid) std::memset(world.cell_grid, 0, world.cell_count);
  placed_objects_clear();
  game.died = 0;
  set_play_colour();
  if (video.v_palette) v_set_palette(video.v_palette);
  scene_draw(true);
  if (video.v_target && video.background_image)
    std::memcpy(video.v_target, video.background_image, video.v_size);

  WormPos start = {nullptr, 0, 0, dir_right};
  if (scene->start_plane)
    start = {scene->start_plane, scene->start_column, scene->start_row, scene->start_direction};
  else if (scene->plane_count > 0)
    start.plane = &scene->planes[0];
  worm.head = start;
  worm.tail = start;
  worm.heading = start.direction;
  worm.growth_pending = 0;
  worm.worm_length = 2;
  worm_head_step();

  game.charges_left = static_cast<uint16_t>(scene->charges);
  game.time_left = static_cast<uint16_t>(scene->time);
  game.charge_timer = 0;
  panel_update(panel_all);
}

namespace {

// The scene drawn afresh and the worm on its start cell, then the wait for the key that
// starts play (T switches training on and off meanwhile). False for Esc.
bool start_scene() {
  scene_show_start();
  flush_keys();
  for (;;) {
    training_mark();
    animate_until_key();
    if (key_state.last_scan == scan_esc) return false;
    if (key_state.last_scan != scan_t) break;
    game.normal_play = static_cast<uint8_t>(1 - game.normal_play);
  }
  // A focus lost before play began has nothing to pause.
  key_state.focus_lost = 0;
  charge_move(true);
  game.turn_write = 0;
  game.turn_read = 0;
  game.next_step_tick = tick_count + cfg.move_delay;
  game.next_second_tick = tick_count + ticks_per_second;
  return true;
}

void time_out_box() {
  v_state.color = 0;
  v_state.x = 192;
  v_state.y = 164;
  v_state.w = 256;
  v_state.h = 64;
  v_box();
  v_sprite_text(200, 174, 0, time_over_english);
  v_state.color = 163;
  v_state.x = 193;
  v_state.y = 165;
  v_state.w = 254;
  v_state.h = 62;
  v_frame();
  v_text(336, 208, 0, time_over_russian);
  const uint32_t until = tick_count + 64;
  while (!reached(until)) poll_keys();
  press_any_key();
}

// Four thousand steps without a turn: only a loop through teleports goes that far.
void secret_of_teleports() {
  // The play screen is kept in a buffer of its own meanwhile: the scratch buffer is the
  // window's while it is hidden, and hiding it during this screen must not lose the play.
  static uint8_t kept[display_pitch * display_height];
  const bool keep = video.v_target && video.v_size <= sizeof kept;
  if (keep) std::memcpy(kept, video.v_target, video.v_size);
  v_clear();
  v_sprite_text(164, 128, 26, secret_english);
  v_state.color = 163;
  v_text(192, 144, 26, secret_russian);
  game.charges_left = 6;
  game.time_left = 15;
  game.straight_steps = 0;
  press_any_key();
  if (keep) std::memcpy(video.v_target, kept, video.v_size);
  panel_update(panel_charges | panel_time);
}

Next death() {
  effect(sfx_death, 11438);
  worm_shrink();
  if (game.time_left == 0) time_out_box();
  if (game.lives > 0) {
    game.lives = static_cast<uint16_t>(game.lives - game.normal_play);
    panel_update(panel_lives);
    return Next::Restart;
  }
  return game.normal_play ? Next::GameOver : Next::Restart;
}

void charge_taken() {
  Scene* scene = level.current_scene;
  worm.growth_pending = static_cast<uint8_t>(worm.growth_pending + scene->growth);
  effect(sfx_boost, 22100);
  if (game.charges_left > 0) {
    game.charges_left--;
    panel_update(panel_charges);
    if (game.charges_left == 0) object_place_random(exit_template);
  } else {
    game.score += 8u * game.normal_play;
    panel_update(panel_score);
  }
  charge_move(false);
}

Next exit_reached() {
  effect(sfx_exit, 11025);
  const uint32_t bonus = 2u * worm.worm_length + game.charge_timer + game.time_left;
  worm_shrink();
  if (!game.normal_play) return Next::Restart;
  game.score += bonus;
  if (game.scenes_left == 0) return Next::Finished;
  game.scenes_left--;
  level.current_scene++;
  return Next::NextScene;
}

// A key that went down during play. True with *next set when it ends the stretch.
bool control_key(Next* next) {
  const uint8_t scan = key_state.last_scan;
  if (scan == scan_t && !game.normal_play) {
    game.normal_play = 1;
    *next = Next::Restart;
    return true;
  }
  if (scan == scan_t || scan == scan_p) {
    animate_until_key();  // the pause; the key that ends it does nothing else
  } else if (scan == scan_a || scan == scan_kp_plus) {
    if (cfg.move_delay > 1) cfg.move_delay--;
  } else if (scan == scan_z || scan == scan_kp_minus) {
    if (cfg.move_delay < slowest_delay) cfg.move_delay++;
  } else if (const int dir = pad_button_direction(key_state.last_pad); dir >= 0) {
    // The pad steers as the arrows do by default, whatever keys the player chose.
    turn_dir(static_cast<uint8_t>(dir));
  } else {
    turn_key(scan);
  }
  return false;
}

// The value of the cell under the head; no cell at all (a scene without planes) is a wall.
uint8_t cell_under_head() {
  const uint8_t* cell = cell_at(worm.head.plane, worm.head.column, worm.head.row);
  return cell ? *cell : 1;
}

// The real-time loop of one scene, pass after pass, until something ends it.
Next play_scene() {
  for (;;) {
    if (key_state.last_scan == scan_esc) return Next::Left;
    Next next;
    if (poll_keys() && control_key(&next)) return next;
    if (key_state.focus_lost) {
      // The window lost the keyboard focus: the pause, as if the pause key went down.
      key_state.focus_lost = 0;
      animate_until_key();
    }
    if (passed(game.next_second_tick)) {
      game.next_second_tick = tick_count + ticks_per_second;
      if (game.time_left == 0) return death();
      game.time_left--;
      game.charge_timer--;
      panel_update(panel_time);
      if (game.charge_timer == 0) charge_move(true);
    }
    objects_animate();
    if (!reached(game.next_step_tick)) continue;

    const int dir = turn_take();
    if (dir >= 0 && dir != ((worm.heading + 2) & 3)) {
      worm.heading = static_cast<uint8_t>(dir);
      game.straight_steps = 0;
    }
    game.next_step_tick = tick_count + step_delay();
    worm_head_step();
    worm_tail_step();
    switch (cell_under_head()) {
      case cell_free: break;
      case kind_charge: charge_taken(); break;
      case kind_exit: return exit_reached();
      default: game.died = 1;
    }
    if (game.died) return death();
    score_step();
    game.straight_steps = static_cast<uint16_t>(game.straight_steps + game.normal_play);
    if (game.straight_steps >= straight_secret) secret_of_teleports();
  }
}

}  // namespace

bool game_prepare(uint16_t first_scene) {
  // The last entry is the help scene; every one before it is playable.
  if (level.scene_count < 2 || first_scene > level.scene_count - 2) return false;
  game.lives = start_lives;
  game.straight_steps = 0;
  game.score = 0;
  game.next_life_score = extra_life_step;
  level.current_scene = &level.scene_table[first_scene];
  game.scenes_left = static_cast<uint16_t>(level.scene_count - 2 - first_scene);
  return true;
}

PlayOutcome play_game() {
  if (!level.current_scene) return PlayOutcome::Left;
  scene_panel_frame = panel_frame;
  for (;;) {
    // A world that cannot be built (memory is short) ends the game as if left.
    if (!enter_scene()) return PlayOutcome::Left;
    for (;;) {
      if (!start_scene()) return PlayOutcome::Left;
      const Next next = play_scene();
      if (next == Next::Restart) continue;
      if (next == Next::NextScene) break;
      if (next == Next::Finished) return PlayOutcome::Finished;
      if (next == Next::GameOver) return PlayOutcome::GameOver;
      return PlayOutcome::Left;
    }
  }
}

void turn_key(uint8_t scan) {
  if (!worm.head.plane) return;
  const uint8_t* keys = cfg.key_table + plane_face(worm.head.plane) * 4;
  for (uint8_t i = 0; i < 4; i++) {
    if (keys[i] != scan) continue;
    turn_dir(i);
    return;
  }
}

void turn_dir(uint8_t i) {
  if (!worm.head.plane) return;
  if (cfg.control_type == RELATIVE) {
    // Up and right turn to the right, down and left to the left.
    turn_push(static_cast<uint8_t>((worm.heading + (i < 2 ? 1 : 3)) & 3));
  } else if (i != worm.heading) {
    turn_push(i);
  }
}

int turn_take() {
  if (game.turn_read == game.turn_write) return -1;
  const uint8_t dir = game.turn_queue[game.turn_read];
  game.turn_read = (game.turn_read + 1) & (turn_queue_size - 1);
  return dir;
}

uint32_t step_delay() {
  const uint32_t delay = cfg.move_delay;
  return key_state.shift_held ? delay - ((14 * delay) >> 5) : delay;
}

void score_step() {
  game.score += game.normal_play;
  panel_update(panel_score);
  if (game.score > game.next_life_score) {
    game.next_life_score = game.score + extra_life_step;
    game.lives++;
    effect(sfx_extra_life, 11025);
    panel_update(panel_lives);
  }
}
