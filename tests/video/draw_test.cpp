// Lines, boxes, frames and block copies: the pixels they set, the drawing state they leave,
// and clipping at the frame's edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "video_fixture.h"

namespace {

using namespace video_test;

// A rectangle of frame pixels: it covers columns x to x+w-1 and rows y to y+h-1.
struct Rect {
  uint32_t x, y, w, h;
};

// Every pixel of the frame is `color` inside one of the rectangles and untouched outside.
template <typename Frame>
int wrong_pixels(const Frame& at, const std::vector<Rect>& painted, uint8_t color) {
  // Scans a fixed 640x480 frame. A pixel inside any listed rectangle must equal `color` and any
  // other pixel must equal `untouched`. Overlapping rectangles, such as the corners of a frame
  // outline, are counted once because `in` is only ORed.
  int wrong = 0;
  for (uint32_t y = 0; y < 480; y++) {
    for (uint32_t x = 0; x < 640; x++) {
      bool in = false;
      for (const Rect& r : painted)
        in = in || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
      // The comparison yields a bool, which adds 0 or 1 to the count.
      wrong += at(x, y) != (in ? color : untouched);
    }
  }
  return wrong;
}

enum class Shape { HLine, VLine, Box, Frame };

// One table-driven shape case. `in` is loaded whole into v_state before drawing, and only x, y, w
// and h of `out` are compared afterwards.
struct ShapeCase {
  const char* what;
  Shape shape;
  DrawState in;  // x, y, w, h and color set
  std::vector<Rect> painted;
  DrawState out;  // x, y, w and h afterwards
};

void draw(Shape s) {
  switch (s) {
    case Shape::HLine: v_hline(); break;
    case Shape::VLine: v_vline(); break;
    case Shape::Box: v_box(); break;
    case Shape::Frame: v_frame(); break;
  }
}

DrawState st(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
  DrawState s;
  s.x = x;
  s.y = y;
  s.w = w;
  s.h = h;
  s.color = 9;
  return s;
}

// The expected end states differ by shape. A box ends with h 0. A frame ends with y on its bottom
// row, y+h-1: for example 20+4-1=23, and 478+6-1=483 even when that row is off the frame. Lines
// keep their whole state. A vline of height 0x10002 paints only 2 rows, so only the low 16 bits of
// h count.
const ShapeCase shape_cases[] = {
    {"hline", Shape::HLine, st(5, 7, 10, 3), {{5, 7, 10, 1}}, st(5, 7, 10, 3)},
    {"hline of width 0", Shape::HLine, st(5, 7, 0, 3), {}, st(5, 7, 0, 3)},
    {"vline", Shape::VLine, st(5, 7, 10, 3), {{5, 7, 1, 3}}, st(5, 7, 10, 3)},
    {"vline of height 0 draws nothing", Shape::VLine, st(5, 7, 10, 0), {}, st(5, 7, 10, 0)},
    {"vline counts in 16 bits",
     Shape::VLine,
     st(5, 7, 1, 0x10002),
     {{5, 7, 1, 2}},
     st(5, 7, 1, 0x10002)},
    {"box", Shape::Box, st(100, 50, 4, 3), {{100, 50, 4, 3}}, st(100, 50, 4, 0)},
    {"frame 1x1 writes one pixel and keeps y",
     Shape::Frame,
     st(30, 40, 1, 1),
     {{30, 40, 1, 1}},
     st(30, 40, 1, 1)},
    {"frame 5x4 outlines and ends on the bottom row",
     Shape::Frame,
     st(10, 20, 5, 4),
     {{10, 20, 5, 1}, {10, 23, 5, 1}, {10, 20, 1, 4}, {14, 20, 1, 4}},
     st(10, 23, 5, 4)},
    // Across the edges: only the inside part, the same state afterwards.
    {"hline across the right edge",
     Shape::HLine,
     st(630, 5, 20, 1),
     {{630, 5, 10, 1}},
     st(630, 5, 20, 1)},
    {"hline far right", Shape::HLine, st(0xFFFFFFF0u, 5, 40, 1), {}, st(0xFFFFFFF0u, 5, 40, 1)},
    {"hline below the frame", Shape::HLine, st(0, 480, 640, 1), {}, st(0, 480, 640, 1)},
    {"hline wider than the screen",
     Shape::HLine,
     st(0, 479, 0xFFFFFFFFu, 1),
     {{0, 479, 640, 1}},
     st(0, 479, 0xFFFFFFFFu, 1)},
    {"vline across the bottom",
     Shape::VLine,
     st(639, 470, 1, 65535),
     {{639, 470, 1, 10}},
     st(639, 470, 1, 65535)},
    {"vline right of the frame", Shape::VLine, st(640, 0, 1, 5), {}, st(640, 0, 1, 5)},
    {"box across the corner",
     Shape::Box,
     st(635, 476, 10, 10),
     {{635, 476, 5, 4}},
     st(635, 476, 10, 0)},
    {"box of huge height",
     Shape::Box,
     st(0, 470, 2, 0xFFFFFFFFu),
     {{0, 470, 2, 10}},
     st(0, 470, 2, 0)},
    {"frame across the right edge",
     Shape::Frame,
     st(636, 100, 10, 5),
     {{636, 100, 4, 1}, {636, 104, 4, 1}, {636, 100, 1, 5}},
     st(636, 104, 10, 5)},
    {"frame across the bottom",
     Shape::Frame,
     st(10, 478, 3, 6),
     {{10, 478, 3, 1}, {10, 478, 1, 2}, {12, 478, 1, 2}},
     st(10, 483, 3, 6)},
};

// Each case gets a fresh GuardedFrame, and no guard may be damaged. A shape that clips wrongly and
// writes outside the 640x480 area fails this check even if every visible pixel is right.
TEST_F(VideoTest, ShapesDrawTheirPixelsAndLeaveTheirState) {
  for (const ShapeCase& c : shape_cases) {
    SCOPED_TRACE(c.what);
    GuardedFrame g;
    v_state = c.in;
    draw(c.shape);
    EXPECT_EQ(g.damaged_guards(), 0);
    EXPECT_EQ(wrong_pixels([&](uint32_t x, uint32_t y) { return g.at(x, y); }, c.painted, 9), 0);
    EXPECT_EQ(v_state.x, c.out.x);
    EXPECT_EQ(v_state.y, c.out.y);
    EXPECT_EQ(v_state.w, c.out.w);
    EXPECT_EQ(v_state.h, c.out.h);
    EXPECT_EQ(v_state.color, 9);
  }
}

// The line goes into background_image, not the visible frame. It starts at x=3 and is 637 wide, so
// it reaches x=3+637-1=639. Column 2 keeps its 0, and the frame pixel at (3, 479) stays untouched.
TEST_F(VideoTest, HlineToDrawsIntoTheBuffer) {
  v_state = st(3, 479, 637, 1);
  v_hline_to(video.background_image);
  EXPECT_EQ(row(video.background_image, 479)[2], 0);
  EXPECT_EQ(row(video.background_image, 479)[3], 9);
  EXPECT_EQ(row(video.background_image, 479)[639], 9);
  EXPECT_EQ(at(3, 479), untouched);
}

// A packed 128-pixel-wide image of 3 rows, every byte different from its neighbours.
Bytes packed_image() {
  // Byte i is i*7+1, kept to 8 bits. Neighbours differ by 7, so a copy shifted by a byte or a row
  // shows up as a mismatch.
  Bytes src(128 * 3);
  for (size_t i = 0; i < src.size(); i++) src[i] = static_cast<uint8_t>(i * 7 + 1);
  return src;
}

// The step of 128 equals the width, so source row r starts at src + r*128. Afterwards h is 0 while
// w and y are unchanged. The columns just left (99) and right (228) of each row, and row 203 below
// the block, must stay untouched.
TEST_F(VideoTest, CopyWithStep128CopiesAPackedImageRowByRow) {
  const Bytes src = packed_image();
  v_state = st(100, 200, 128, 3);
  v_copy(src.data(), 128);
  EXPECT_EQ(v_state.h, 0u);
  EXPECT_EQ(v_state.w, 128u);
  EXPECT_EQ(v_state.y, 200u);
  for (uint32_t r = 0; r < 3; r++) {
    EXPECT_EQ(Bytes(row(video.v_target, 200 + r) + 100, row(video.v_target, 200 + r) + 228),
              Bytes(src.begin() + r * 128, src.begin() + (r + 1) * 128))
        << "row " << r;
    EXPECT_EQ(at(99, 200 + r), untouched);
    EXPECT_EQ(at(228, 200 + r), untouched);
  }
  EXPECT_EQ(at(100, 203), untouched);
}

// At (600, 478) only 640-600=40 columns and 480-478=2 rows fit. Visible row r must still hold
// source bytes r*128 to r*128+39, so clipping shortens the row but not the source step.
TEST_F(VideoTest, CopyAcrossTheCornerTakesTheMatchingSourceBytes) {
  const Bytes src = packed_image();
  GuardedFrame g;
  v_state = st(600, 478, 128, 3);
  v_copy(src.data(), 128);
  EXPECT_EQ(g.damaged_guards(), 0);
  EXPECT_EQ(v_state.h, 0u);
  for (uint32_t r = 0; r < 2; r++) {
    for (uint32_t i = 0; i < 40; i++) ASSERT_EQ(g.at(600 + i, 478 + r), src[r * 128 + i]);
  }
  EXPECT_EQ(g.at(599, 478), untouched);
}

// The block starts far right of the frame, so nothing is visible. The state must still end with h
// 0 and no guard written.
TEST_F(VideoTest, CopyOutsideTheFrameStillEndsWithHeightZero) {
  const Bytes src = packed_image();
  GuardedFrame g;
  v_state = st(0xFFFFFF00u, 10, 128, 3);
  v_copy(src.data(), 128);
  EXPECT_EQ(v_state.h, 0u);
  EXPECT_EQ(g.damaged_guards(), 0);
}

}  // namespace
