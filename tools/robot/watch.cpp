// The robot's eyes and hands: after every step of the host it reads the game's state,
// tells where the game is (a screen waiting for a key, a scene waiting for its first key,
// play, a worm being taken away), notes what happened, and hands the game the keys a
// player would press there. One key at most a step: the game reads only the last.
#include <cstdio>

#include "platform/host.h"
#include "platform/scan_codes.h"
#include "robot.h"
#include "shell/clock.h"
#include "shell/keyboard.h"
#include "shell/settings.h"
#include "world/level.h"
#include "world/play.h"
#include "world/world.h"
#include "world/worm.h"

RobotState robot;

namespace {

// Steps between two presses of "any key": a screen's flush of waiting keys must see one
// step without a key, or it would go on flushing.
constexpr uint32_t any_key_gap = 3;

void press(uint8_t scan, uint8_t ch = 0) {
  host_push_event({HostEventKind::KeyDown, scan});
  if (ch) host_push_event({HostEventKind::Char, ch});
  host_push_event({HostEventKind::KeyUp, scan});
}

void say(const char* format, auto... args) {
  if (robot.options.quiet) return;
  std::fprintf(stderr, "robot: ");
  std::fprintf(stderr, format, args...);
  std::fputc('\n', stderr);
}

int scene_number() {
  return static_cast<int>(level.current_scene - level.scene_table) + 1;
}

// The value of the cell under the head in the world of the current scene; -1 when the
// head is not on one of its cells (the world is another scene's, or the worm not placed).
int head_cell() {
  if (!level.current_scene || world.scene != level.current_scene) return -1;
  const uint8_t* cell = cell_at(worm.head.plane, worm.head.column, worm.head.row);
  return cell ? *cell : -1;
}

bool placed(uint8_t kind) {
  const Scene* scene = level.current_scene;
  for (uint16_t i = 0; scene && i < scene->object_count; i++)
    if (scene->objects[i].kind == kind) return true;
  return false;
}

RobotScene* current() {
  return robot.scenes.empty() ? nullptr : &robot.scenes.back();
}

void close_run() {
  host_push_event({HostEventKind::Close, 0});
  robot.closed = true;
  say("%s at %u: %d scene(s) finished, %d death(s)", robot.failed ? "FAILED" : "done",
      host_virtual_time(), robot.finished, robot.deaths);
}

// What changed since the last step: a scene entered, an exit reached, a death, the secret.
void note_changes(int cell) {
  if (level.current_scene && level.current_scene != robot.scene_seen) {
    robot.scene_seen = level.current_scene;
    RobotScene s;
    s.number = scene_number();
    s.name = level.current_scene->name;
    s.entered = host_virtual_time();
    robot.scenes.push_back(s);
  }
  RobotScene* scene = current();
  if (worm.worm_length < robot.length_seen && !robot.shrinking && scene) {
    robot.shrinking = true;
    if (cell == kind_exit) {
      scene->finished = host_virtual_time();
      robot.finished++;
      say("scene %d %s finished at %u: %u ticks, %u steps, %d death(s), %u s left", scene->number,
          scene->name.c_str(), scene->finished, scene->finished - scene->entered, scene->steps,
          scene->deaths, game.time_left);
      robot.game_finished = game.scenes_left == 0;
      if (robot.game_finished) say("the game is finished");
      if (robot.options.aim == RobotAim::Play &&
          (robot.game_finished ||
           (robot.options.scenes > 0 && robot.finished >= robot.options.scenes)))
        robot.aim_met = true;
    } else {
      scene->deaths++;
      robot.deaths++;
      say("scene %d: died at %u (%s), %u spare lives left", scene->number, host_virtual_time(),
          game.time_left == 0 ? "time out" : "crashed", game.lives > 0 ? game.lives - 1 : 0);
      // The straight run goes on after the secret until the fifteen seconds it gives run
      // out, so the demo shows play resumed and the time-out box too.
      if (robot.options.aim == RobotAim::Straight && robot.secret) robot.aim_met = true;
      if (game.lives == 0 && game.normal_play) {
        robot.game_over = true;
        say("game over");
        if (robot.options.aim == RobotAim::Crash)
          robot.aim_met = true;
        else if (!robot.aim_met)
          robot.failed = true;
      }
    }
  }
  robot.length_seen = worm.worm_length;
  if (robot.straight_seen + 1 >= straight_secret && game.straight_steps == 0) {
    robot.secret = true;
    say("the secret of teleports at %u", host_virtual_time());
  }
  robot.straight_seen = game.straight_steps;
}

// The key that turns the head toward dir on the plane under it.
uint8_t steering_key(uint8_t dir) {
  const uint8_t* keys = cfg.key_table + plane_face(worm.head.plane) * 4;
  if (cfg.control_type != RELATIVE) return keys[dir];
  // Relative control: up and right turn right, down and left turn left.
  return dir == ((worm.heading + 1) & 3) ? keys[dir_right] : keys[dir_left];
}

void play_step() {
  const bool step_due = static_cast<int32_t>(tick_count - game.next_step_tick) >= 0;
  if (!step_due) {
    // Between steps: the speed keys, when the robot is to play at a speed of its own.
    const int want = robot.options.move_delay;
    if (want > 0 && cfg.move_delay > want) press(scan_a);
    if (want > 0 && cfg.move_delay < want) press(scan_z);
    return;
  }
  if (RobotScene* scene = current()) scene->steps++;
  if (robot.options.aim != RobotAim::Play) return;
  const int dir = route_next_move();
  if (dir >= 0 && dir != worm.heading) press(steering_key(static_cast<uint8_t>(dir)));
}

}  // namespace

void robot_step() {
  if (robot.closed) return;
  const int cell = head_cell();
  note_changes(cell);
  const uint32_t now = host_virtual_time();
  if (robot.options.give_up && now >= robot.options.give_up && !robot.aim_met) {
    say("giving up at %u", now);
    robot.failed = true;
    close_run();
    return;
  }
  // A screen waiting for any key: wait_key has cleared the last key.
  const bool key_wait = key_state.last_scan == 0 && key_state.key_downs == 0;
  if (key_wait && (robot.aim_met || robot.failed)) {
    close_run();
    return;
  }
  const bool on_scene = cell == cell_free && key_state.last_scan != 0;
  // The scene shown afresh, the worm on its start cell, nothing placed yet and no step
  // due (in play the next step is never behind the clock): the first key starts play
  // (any key but Esc and T; it does not steer).
  const bool behind = static_cast<int32_t>(tick_count - game.next_step_tick) > 0;
  const bool scene_start = on_scene && behind && !placed(kind_charge) && !placed(kind_exit);
  if (key_wait || scene_start) {
    if (now >= robot.quiet_until) {
      press(scan_enter, 13);
      robot.quiet_until = now + any_key_gap;
    }
    if (scene_start) robot.shrinking = false;
    return;
  }
  if (on_scene && !robot.shrinking) play_step();
}
