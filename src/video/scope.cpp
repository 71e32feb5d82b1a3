// The oscilloscope strip of the sound output.
#include "video/scope.h"

#include <cstring>

#include "video/display.h"
#include "video/draw.h"

// Defined here until the mixer takes it over. Read without a lock while the timer thread
// may be writing the next block: a trace that mixes two blocks does no harm.
uint8_t out_block[1024];

namespace {

constexpr uint8_t trace_color = 163;

struct Silence {
  Silence() { memset(out_block, 127, sizeof out_block); }
} silence;

}  // namespace

void v_scope(uint16_t x, uint16_t y) {
  uint8_t* image = video.scope_image;
  memset(image, 0, scope_image_size);
  for (int i = 0; i < 128; i++) image[(out_block[8 * i] >> 4) * 128 + i] = trace_color;
  v_state.x = x;
  v_state.y = y;
  v_state.w = 128;
  v_state.h = 16;
  v_copy(image, 128);
}
