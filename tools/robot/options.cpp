// The robot's own options. They all begin with -robot-, so they never meet one of tq's;
// what is left of the command line goes to tq as it is.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "robot.h"

namespace {

// The whole text must parse as decimal, which the check on end enforces. A leading '-' is refused,
// because strtoull would accept it and wrap. The bounds are inclusive, and null or empty text
// fails.
bool number(const char* text, uint32_t low, uint32_t high, uint32_t* out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  const unsigned long long n = std::strtoull(text, &end, 10);
  if (*end || text[0] == '-' || n < low || n > high) return false;
  *out = static_cast<uint32_t>(n);
  return true;
}

}  // namespace

void robot_usage() {
  std::fputs(
      "tqrobot: tq played by a robot. Its own options, the rest are tq's:\n"
      "  -robot-scenes N    finish N scenes, then close (default: play to the game's end)\n"
      "  -robot-crash       start every life and never steer, until the game is over\n"
      "  -robot-straight    never steer and play at full speed: where a teleport loop\n"
      "                     carries the worm, the secret of teleports is shown; close at\n"
      "                     the first death after it (its fifteen seconds run out)\n"
      "  -robot-delay N     set the worm's speed to N ticks a step (1 to 20) with A and Z\n"
      "  -robot-give-up T   stop trying at virtual time T and close\n"
      "  -robot-quiet       no progress lines on standard error\n"
      "A headless run without -script lasts until the robot closes it.\n",
      stdout);
}

bool robot_options_take(int* argc, char** argv, RobotOptions* options) {
  int kept = 1;
  bool delay_given = false;
  for (int i = 1; i < *argc; i++) {
    const char* a = argv[i];
    // Words that are not the robot's move to the front in their original order, overwriting the
    // words already taken.
    if (std::strncmp(a, "-robot-", 7) != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    const std::string name = a;
    // value is null for the last word; number rejects null, so an option missing its value falls
    // through to the error.
    const char* value = i + 1 < *argc ? argv[i + 1] : nullptr;
    uint32_t n = 0;
    if (name == "-robot-crash") {
      options->aim = RobotAim::Crash;
    } else if (name == "-robot-straight") {
      options->aim = RobotAim::Straight;
    } else if (name == "-robot-quiet") {
      options->quiet = true;
    } else if (name == "-robot-scenes" && number(value, 1, 63, &n)) {
      options->scenes = static_cast<int>(n);
      i++;
    } else if (name == "-robot-delay" && number(value, 1, 20, &n)) {
      options->move_delay = static_cast<int>(n);
      delay_given = true;
      i++;
    } else if (name == "-robot-give-up" && number(value, 1, 0x7FFFFFFF, &n)) {
      options->give_up = n;
      i++;
    } else {
      std::fprintf(stderr, "tqrobot: bad option %s%s%s\n", a, value ? " " : "", value ? value : "");
      return false;
    }
  }
  // Keeps argv null-terminated after it has been shortened.
  argv[kept] = nullptr;
  *argc = kept;
  // Four thousand steps go by faster at the fastest speed.
  if (options->aim == RobotAim::Straight && !delay_given) options->move_delay = 1;
  return true;
}
