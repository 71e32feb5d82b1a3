// A game: scene after scene of the level script, from the brief screen through the
// real-time loop that reads the keys, counts the time down, steps the worm and keeps the
// score, until the player leaves, finishes the last scene or loses the last life.
#pragma once
#include <cstdint>

enum class PlayOutcome : uint8_t { Left, Finished, GameOver };

constexpr int turn_queue_size = 4;
constexpr uint16_t start_lives = 10;
constexpr uint32_t extra_life_step = 5000;  // points between two extra lives
constexpr uint16_t straight_secret = 4000;  // steps without a turn that show the secret

struct GameState {
  uint16_t lives = 0;  // spare lives
  uint32_t score = 0;
  uint32_t next_life_score = 0;  // the score to pass for the next extra life
  uint16_t scenes_left = 0;      // scenes after the current one
  uint8_t normal_play = 1;       // 1 in normal play, 0 in training
  uint16_t time_left = 0;        // seconds left in the scene
  uint16_t charge_timer = 0;     // seconds until the charge moves
  uint16_t charges_left = 0;     // charges still to take before the exit comes
  uint16_t straight_steps = 0;   // scoring steps since the last accepted turn
  // Turns asked for and not yet made. Both indices wrap at four and nothing stops the
  // writer overtaking the reader: a full round of requests leaves the queue looking empty.
  uint8_t turn_queue[turn_queue_size] = {};
  uint8_t turn_write = 0;
  uint8_t turn_read = 0;
  uint32_t next_step_tick = 0;    // tick_count of the next worm step
  uint32_t next_second_tick = 0;  // and of the next second
  uint8_t died = 0;               // the worm died in this pass
};

extern GameState game;

// The main menu's start item: ten lives, no score, the first extra life past 5000 points,
// and level.current_scene at first_scene (an index into the scene table; 0 for a new game).
// False, changing nothing, when that is no playable scene: the last entry of the table is
// the help scene, which is never played.
bool game_prepare(uint16_t first_scene = 0);
// Plays the prepared game to its end.
PlayOutcome play_game();
// The picture a scene starts with: the scene and the panel frame drawn afresh, the worm on
// its start cell, every panel value; no object placed yet. Play shows it before the key
// that starts a scene; level-preview draws it.
void scene_show_start();

// Pieces of the loop's rules, open to the tests.
// A steering key's turn request: the key is looked up for the plane under the head.
void turn_key(uint8_t scan);
// The turn request of steering key i (0 up, 1 right, 2 down, 3 left) of the plane under
// the head; the gamepad's d-pad asks for its direction this way.
void turn_dir(uint8_t i);
// The oldest queued turn, or -1 when the queue looks empty.
int turn_take();
// The step delay after a step starts: move_delay, less a good third while Shift is held.
uint32_t step_delay();
// One point (in normal play) after a step, and an extra life when the score passes the mark.
void score_step();
