// The twelve steps of the key redefinition, in the order they are asked: the caption, the
// two arrow images that blink on the cube picture, where the arrow stands and which
// key_table entry the step sets. The arrow images are resolved by obj_patch into
// obj.key_arrow_a and obj.key_arrow_b, index for index.
#pragma once
#include <cstdint>

struct KeySlot {
  const char* caption;  // drawn with the bitmap font
  const char* image_a;  // base name of the arrow shown first and left standing
  const char* image_b;  // base name of the arrow it blinks with
  uint8_t x, y;         // the arrow's offset from the cube picture's top-left corner
  uint8_t key_index;    // plane type * 4 + direction (up 0, right 1, down 2, left 3)
};

constexpr int key_slot_count = 12;
extern const KeySlot key_slot[key_slot_count];
