// Play with the gamepad: the d-pad steers as the arrow keys do by default, on every plane
// type and in both control types, whatever keys the player has redefined; X and Y change
// the speed, Start pauses, the right shoulder boosts while held, B leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "world/play_fixture.h"

namespace {

using play_test::PlayTest;
using play_test::probe;

// The brief and the scene's first key, both with A.
constexpr const char* pad_into_play = "wait 80\npad a\nwait 30\npad a\n";

class PadSteer : public PlayTest {
 protected:
  // One plane of the given type, 30 by 30, the worm in its middle heading right.
  static void middle_of(uint8_t type) {
    Scene* s = make_scene({plane(type, 0, 0, 0, 30, 30)});
    s->start_plane = &s->planes[0];
    s->start_column = 15;
    s->start_row = 15;
    s->start_direction = dir_right;
  }
};

TEST_F(PadSteer, TheDpadSteersAsTheDefaultArrowsWhateverTheKeys) {
  // Keys redefined so that no plane's up, right, down or left is its default arrow: the
  // arrows in other places, or letters only.
  const char* key_sets[] = {"KHMPMPKHPKHM", "WDSAIJKLQEZC"};
  struct Case {
    ControlType control;
    const char* button;
    uint8_t heading;  // after the turn, from heading right
  } cases[] = {
      {ABSOLUTE, "dpup", dir_up},       {ABSOLUTE, "dpdown", dir_down},
      {ABSOLUTE, "dpright", dir_right},  // the way it goes already
      {ABSOLUTE, "dpleft", dir_right},   // straight back is never taken
      {RELATIVE, "dpup", dir_down},      // up and right turn right
      {RELATIVE, "dpright", dir_down},  {RELATIVE, "dpdown", dir_up},  // down and left turn left
      {RELATIVE, "dpleft", dir_up},
  };
  for (uint8_t type : {plane_xy, plane_yz, plane_xz}) {
    for (const char* keys : key_sets) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string("plane type ") + std::to_string(type) + ", keys " + keys +
                     (c.control == ABSOLUTE ? ", absolute, " : ", relative, ") + c.button);
        start(std::string(pad_into_play) + "wait 3\npad " + c.button + "\nwait 20\npad b\n");
        middle_of(type);
        cfg.control_type = c.control;
        std::memcpy(cfg.key_table, keys, sizeof cfg.key_table);
        EXPECT_EQ(play(), PlayOutcome::Left) << "B leaves as Esc does";
        EXPECT_EQ(worm.heading, c.heading);
        EXPECT_EQ(game.lives, start_lives);
      }
    }
  }
}

// Two turns in a row with the d-pad bring the worm round a corner and back the other way:
// each press is a single request, as one key press is.
TEST_F(PadSteer, EachPressIsOneTurn) {
  start(std::string(pad_into_play) + "wait 3\npad dpdown\nwait 14\npad dpleft\nwait 20\npad b\n");
  middle_of(plane_xz);
  EXPECT_EQ(play(), PlayOutcome::Left);
  EXPECT_EQ(worm.heading, dir_left);
  start(std::string(pad_into_play) + "wait 3\npad dpright\nwait 14\npad dpright\nwait 20\npad b\n");
  middle_of(plane_xz);
  cfg.control_type = RELATIVE;
  EXPECT_EQ(play(), PlayOutcome::Left);
  EXPECT_EQ(worm.heading, dir_left) << "two right turns from heading right";
}

TEST_F(PadSteer, XAndYChangeTheSpeedAsAAndZDo) {
  start(std::string(pad_into_play) + "wait 3\npad x x x y\nwait 10\npad b\n");
  field();
  cfg.move_delay = 7;
  EXPECT_EQ(play(), PlayOutcome::Left);
  EXPECT_EQ(cfg.move_delay, 5);
}

TEST_F(PadSteer, StartPausesUntilTheNextButton) {
  // Play begins at tick 111; Start goes down at 115, Back (a button that is no key of the
  // game's) ends the pause at 216.
  start(std::string(pad_into_play) + "wait 3\npad start\nwait 100\npad back\nwait 40\npad b\n");
  field();
  // The worm runs along the first row: its column counts the steps.
  int at_120 = 0, at_210 = 0, at_250 = 0;
  probe = [&] {
    const uint32_t t = host_virtual_time();
    if (t == 120) at_120 = worm.head.column;
    if (t == 210) at_210 = worm.head.column;
    if (t == 250) at_250 = worm.head.column;
  };
  EXPECT_EQ(play(), PlayOutcome::Left);
  probe = nullptr;
  EXPECT_EQ(at_210, at_120) << "no step while paused";
  EXPECT_GE(at_250, at_210 + 4) << "the worm goes on after the pause";
}

TEST_F(PadSteer, TheRightShoulderBoostsOnlyWhileHeld) {
  // Held from tick 115 to 175; the steps counted over 50 ticks with and without it.
  start(std::string(pad_into_play) +
        "wait 3\npaddown rightshoulder\nwait 60\npadup rightshoulder\nwait 70\npad b\n");
  field();
  cfg.move_delay = 7;
  int at_120 = 0, at_170 = 0, at_180 = 0, at_230 = 0;
  probe = [&] {
    const uint32_t t = host_virtual_time();
    if (t == 120) at_120 = worm.head.column;
    if (t == 170) at_170 = worm.head.column;
    if (t == 180) at_180 = worm.head.column;
    if (t == 230) at_230 = worm.head.column;
  };
  EXPECT_EQ(play(), PlayOutcome::Left);
  probe = nullptr;
  EXPECT_GE(at_170 - at_120, 12) << "a step every 4 ticks while held";
  EXPECT_LE(at_230 - at_180, 8) << "every 7 once released";
  EXPECT_EQ(key_state.shift_held, 0);
}

}  // namespace
