// Any bytes as an HPX image, drawn anywhere: the first five bytes choose the position
// (x and y as u16, and a flag byte that can move either near the top of the 32-bit range
// or draw through the buffer form), the rest is the image. Drawing must never read past
// the input (the sanitizer sees that) nor write outside the 640x480 frame (guard bytes
// around it, and right of every row, must stay as they were), and the frame must show
// exactly the image's pixels that fall inside it, up to the first code that does not fit.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "video/display.h"
#include "video/draw.h"

namespace {

constexpr uint32_t pitch = 656;  // 16 guard bytes right of every row
constexpr uint32_t height = 480;
constexpr uint32_t guard_rows = 8;
constexpr uint8_t ground = 0x55;
constexpr uint8_t guard = 0xA7;

std::vector<uint8_t> memory((height + 2 * guard_rows) * pitch);
std::vector<uint8_t> expected(640 * height);

uint8_t* frame() {
  return memory.data() + guard_rows * pitch;
}

void fail(const char* what, size_t where) {
  fprintf(stderr, "hpx_fuzz: %s %zu\n", what, where);
  abort();
}

void put(uint64_t x, uint64_t y, uint8_t v) {
  if (x < 640 && y < height) expected[y * 640 + x] = v;
}

// The picture as the image describes it, cut to the frame, up to the first code that runs
// past the end.
void picture(const uint8_t* s, size_t size, uint64_t x0, uint64_t y0) {
  if (size < 4) return;
  const uint32_t rows = s[2] | s[3] << 8;
  size_t p = 4;
  for (uint32_t r = 0; r < rows && y0 + r < height; r++) {
    uint64_t x = x0;
    for (;;) {
      if (p >= size) return;
      const uint8_t c = s[p++];
      if (c == 0) {
        if (p >= size) return;
        const uint8_t d = s[p++];
        if (d == 0) break;
        x += d;
      } else if (c < 128) {
        if (c > size - p) return;
        for (int i = 0; i < c; i++) put(x++, y0 + r, s[p++]);
      } else {
        if (p >= size) return;
        for (int i = 0; i < 256 - c; i++) put(x++, y0 + r, s[p]);
        p++;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  uint32_t x = data[0] | data[1] << 8;
  uint32_t y = data[2] | data[3] << 8;
  const uint8_t flags = data[4];
  if (flags & 1) x = 0xFFFFFFFFu - x;
  if (flags & 2) y = 0xFFFFFFFFu - y;
  const uint8_t* image = data + 5;
  const size_t image_size = size - 5;

  memset(memory.data(), guard, memory.size());
  for (uint32_t r = 0; r < height; r++) memset(frame() + r * pitch, ground, 640);
  memset(expected.data(), ground, expected.size());
  video.v_surface = video.v_target = frame();
  video.v_pitch = pitch;
  video.v_height = height;
  video.v_size = pitch * height;

  v_state.x = x;
  v_state.y = y;
  v_state.w = 0;
  if (flags & 4)
    v_sprite_sized_to(image, image_size, frame());
  else
    v_sprite_sized(image, image_size);
  if (v_state.w != pitch) fail("w is not v_pitch after the sprite but", v_state.w);
  if (v_state.x != x || v_state.y != y) fail("the position changed, x now", v_state.x);

  // The guard rows above and below, and the guard columns right of every row.
  static const std::vector<uint8_t> guards(guard_rows * pitch, guard);
  if (memcmp(memory.data(), guards.data(), guards.size()) != 0)
    fail("written above the frame, guard rows", guard_rows);
  if (memcmp(frame() + height * pitch, guards.data(), guards.size()) != 0)
    fail("written below the frame, guard rows", guard_rows);
  for (uint32_t r = 0; r < height; r++) {
    if (memcmp(frame() + r * pitch + 640, guards.data(), pitch - 640) != 0)
      fail("written right of the frame, row", r);
  }
  picture(image, image_size, x, y);
  for (uint32_t r = 0; r < height; r++) {
    if (memcmp(frame() + r * pitch, &expected[r * 640], 640) != 0)
      fail("the frame differs from the image's picture, row", r);
  }
  return 0;
}
