// What the video tests share: a started display with its buffers, a clean drawing state,
// small HPX images written code by code, and a frame with guard bytes around it for the
// tests that draw across its edges.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "shell/keyboard.h"
#include "video/display.h"
#include "video/draw.h"
#include "video/objects.h"
#include "video/sys_font.h"

namespace video_test {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t untouched = 0x55;  // what the target holds before a test draws

// An HPX image: width, height, then the codes of all rows as given.
inline Bytes hpx(uint16_t w, uint16_t h, std::initializer_list<Bytes> rows) {
  // Sized once and filled in place: MinGW's GCC 12 warns wrongly (-Warray-bounds) of the
  // copy a vector growing from four bytes makes, which fails the build with -Werror.
  size_t size = 4;
  for (const Bytes& r : rows) size += r.size();
  Bytes out(size);
  out[0] = static_cast<uint8_t>(w);
  out[1] = static_cast<uint8_t>(w >> 8);
  out[2] = static_cast<uint8_t>(h);
  out[3] = static_cast<uint8_t>(h >> 8);
  auto at = out.begin() + 4;
  for (const Bytes& r : rows) at = std::copy(r.begin(), r.end(), at);
  return out;
}

class VideoTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(v_init(), 0u);
    ASSERT_TRUE(v_alloc_buffers());
    v_state = DrawState{};
    v_state.font = sys_font;
    obj = ObjectTables{};
    memset(video.v_surface, untouched, video.v_size);
  }
  void TearDown() override {
    video.v_palette = nullptr;
    activate_handler = nullptr;
  }

  static uint8_t at(uint32_t x, uint32_t y) { return video.v_target[y * video.v_pitch + x]; }
  static uint8_t* row(uint8_t* base, uint32_t y) { return base + y * video.v_pitch; }
};

// A 640x480 frame drawn through a wider pitch, with guard rows above and below and guard
// columns right of every row: anything written outside the frame lands on a guard byte.
class GuardedFrame {
 public:
  static constexpr uint32_t pitch = 656;
  static constexpr uint32_t guard_rows = 4;
  static constexpr uint8_t guard = 0xA7;

  GuardedFrame() : mem_((480 + 2 * guard_rows) * pitch, guard) {
    saved_ = video;
    frame_ = mem_.data() + guard_rows * pitch;
    for (uint32_t y = 0; y < 480; y++) memset(frame_ + y * pitch, untouched, 640);
    video.v_surface = video.v_target = frame_;
    video.v_pitch = pitch;
    video.v_height = 480;
    video.v_size = pitch * 480;
  }
  ~GuardedFrame() {
    video.v_surface = saved_.v_surface;
    video.v_target = saved_.v_target;
    video.v_pitch = saved_.v_pitch;
    video.v_height = saved_.v_height;
    video.v_size = saved_.v_size;
  }
  GuardedFrame(const GuardedFrame&) = delete;
  GuardedFrame& operator=(const GuardedFrame&) = delete;

  uint8_t* frame() { return frame_; }
  uint8_t at(uint32_t x, uint32_t y) const { return frame_[y * pitch + x]; }
  // Guard bytes that were written over.
  int damaged_guards() const {
    int n = 0;
    for (size_t i = 0; i < mem_.size(); i++) {
      const int64_t r = static_cast<int64_t>(i / pitch) - guard_rows;
      const bool inside = r >= 0 && r < 480 && i % pitch < 640;
      if (!inside && mem_[i] != guard) n++;
    }
    return n;
  }

 private:
  Bytes mem_;
  uint8_t* frame_;
  VideoState saved_;
};

}  // namespace video_test
