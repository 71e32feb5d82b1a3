// The oscilloscope strip of the sound output.
#include "video/scope.h"

#include <cstring>

#include "video/display.h"
#include "video/draw.h"

namespace {

constexpr uint8_t trace_color = 163;

}  // namespace

void v_scope(uint16_t x, uint16_t y) {
  // A copy taken under the mixer's lock: the timer thread may be mixing the next block.
  uint8_t block[mix_block_size];
  mix_copy_out_block(block);
  uint8_t* image = video.scope_image;
  memset(image, 0, scope_image_size);
  for (int i = 0; i < 128; i++) image[(block[8 * i] >> 4) * 128 + i] = trace_color;
  v_state.x = x;
  v_state.y = y;
  v_state.w = 128;
  v_state.h = 16;
  v_copy(image, 128);
}
