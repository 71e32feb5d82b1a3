// tqrobot: the game with a player of our own at its keys. The robot looks at the game's
// state after every step of the host and hands it key events as a player would, so a run
// it plays can be recorded as a demo that replays without it. It has no clock and no dice
// of its own: the same seed and options give the same run, key for key.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the robot is out to do.
enum class RobotAim : uint8_t {
  Play,      // take the charges, go out through the exits: finish scenes
  Crash,     // start every life and never steer, until the game is over
  Straight,  // speed up, never steer: a teleport loop shows the secret, then time runs out
};

struct RobotOptions {
  RobotAim aim = RobotAim::Play;
  int scenes = 0;        // Play: scenes to finish before closing; 0: to the game's end
  int move_delay = 0;    // ticks per step to set with the speed keys; 0: leave it
  uint32_t give_up = 0;  // virtual time at which the robot stops trying; 0: never
  bool quiet = false;    // no progress lines on standard error
};

// What happened in one scene the robot played.
struct RobotScene {
  int number = 0;  // 1 = the first scene of the script
  std::string name;
  uint32_t entered = 0;   // virtual time of its brief
  uint32_t finished = 0;  // virtual time its exit was reached; 0: not (yet)
  int deaths = 0;
  uint32_t steps = 0;  // worm steps taken in it
};

struct RobotState {
  RobotOptions options;
  std::vector<RobotScene> scenes;  // in the order they were entered
  int finished = 0;                // exits reached
  int deaths = 0;
  bool game_finished = false;  // the exit of the script's last scene was reached
  bool game_over = false;      // the last life was lost
  bool secret = false;         // the secret screen came up
  bool aim_met = false;        // close at the next wait for a key
  bool closed = false;         // the close has been handed over
  bool failed = false;         // gave up, or the game ended against the aim
  // What the last step showed, to see what changed since.
  const void* scene_seen = nullptr;
  uint16_t length_seen = 0;
  uint16_t straight_seen = 0;
  bool shrinking = false;    // the worm is being taken away (a death or an exit)
  uint32_t quiet_until = 0;  // no "any key" before this virtual time
};

extern RobotState robot;

// Takes the robot's own options (all begin with -robot-) out of argv, leaving tq's; false
// with a message on standard error for a bad one.
bool robot_options_take(int* argc, char** argv, RobotOptions* options);
// The robot's options, for --help.
void robot_usage();

// The host's step hook: looks at the game and hands it what the robot presses.
void robot_step();

// The direction (0 up .. 3 left, on the plane under the head) of the head's next move
// toward the exit or the charge, keeping room to go on; -1 when every move kills.
int route_next_move();
