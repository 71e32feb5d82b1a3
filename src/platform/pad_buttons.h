// The gamepad's buttons as the game knows them, with the names SDL's game controller
// interface gives them. The SDL backend finds its buttons by these names, the headless
// scripts take them as written, and the window procedure maps each to a key.
#pragma once
#include <cstdint>
#include <cstring>

enum PadButton : uint8_t {
  pad_a,
  pad_b,
  pad_x,
  pad_y,
  pad_back,
  pad_start,
  pad_left_shoulder,
  pad_right_shoulder,
  pad_dpad_up,
  pad_dpad_down,
  pad_dpad_left,
  pad_dpad_right,
  pad_button_count,
  pad_none = 0xFF,  // no button: the key came from the keyboard
};

constexpr const char* pad_button_names[pad_button_count] = {
    "a",    "b",      "x",      "y",       "back", "start", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright",
};

// The button of a name, or -1 for a name that is none of ours.
inline int pad_button_from_name(const char* name) {
  for (int i = 0; i < pad_button_count; i++)
    if (std::strcmp(name, pad_button_names[i]) == 0) return i;
  return -1;
}

// The direction of a d-pad button as the worm counts them (0 up, 1 right, 2 down, 3 left),
// or -1 for any other button.
constexpr int pad_button_direction(uint8_t button) {
  switch (button) {
    case pad_dpad_up: return 0;
    case pad_dpad_right: return 1;
    case pad_dpad_down: return 2;
    case pad_dpad_left: return 3;
    default: return -1;
  }
}
