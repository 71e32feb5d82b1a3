// The changed parts of the picture, found by the conversion and put into the window's own
// surface at a whole scale: the spans' columns, the layout, the scaled copy and its clipping.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/frame_convert.h"
#include "platform/sdl/surface_present.h"

namespace {

constexpr int w = 64, h = 48;

struct Picture {
  std::vector<uint8_t> frame = std::vector<uint8_t>(w * h, 1);
  std::vector<uint8_t> shown = std::vector<uint8_t>(w * h, 1);
  std::vector<uint32_t> rgb = std::vector<uint32_t>(w * h, 0);
  uint32_t lut[256];
  Picture() {
    for (int i = 0; i < 256; i++) lut[i] = 0xFF000000u | uint32_t(i) << 16 | uint32_t(i) << 8 | i;
    RowSpan spans[8];
    convert(true, spans);
  }
  int convert(bool all, RowSpan* spans, int max_spans = 8) {
    return frame_convert(frame.data(), shown.data(), w, h, w, lut, rgb.data(), all, spans,
                         max_spans);
  }
  void set(int x, int y, uint8_t v) { frame[y * w + x] = v; }
};

bool same(const RowSpan& a, const RowSpan& b) {
  return a.top == b.top && a.bottom == b.bottom && a.left == b.left && a.right == b.right;
}

// Changed pixels give the rows they lie in and the columns between the first and the last
// change; rows that touch merge (their columns joined); past the last span allowed, the
// last one widens.
TEST(FrameConvert, SpansHoldTheChangedRowsAndColumns) {
  Picture p;
  RowSpan spans[8];
  EXPECT_EQ(p.convert(false, spans), 0) << "nothing changed";

  p.set(10, 5, 7);
  p.set(20, 5, 7);
  p.set(3, 6, 9);
  p.set(40, 30, 2);
  ASSERT_EQ(p.convert(false, spans), 2);
  EXPECT_TRUE(same(spans[0], RowSpan{5, 7, 3, 21}));
  EXPECT_TRUE(same(spans[1], RowSpan{30, 31, 40, 41}));
  EXPECT_EQ(p.rgb[5 * w + 10], p.lut[7]);
  EXPECT_EQ(p.rgb[6 * w + 3], p.lut[9]);
  EXPECT_EQ(p.convert(false, spans), 0) << "shown follows the frame";

  p.set(1, 2, 3);
  p.set(50, 20, 3);
  p.set(5, 40, 3);
  ASSERT_EQ(p.convert(false, spans, 2), 2);
  EXPECT_TRUE(same(spans[1], RowSpan{20, 41, 5, 51})) << "the last span takes the rest";

  ASSERT_EQ(p.convert(true, spans), 1);
  EXPECT_TRUE(same(spans[0], RowSpan{0, h, 0, w})) << "everything, when asked";
}

TEST(SurfaceLayout, TheLargestWholeScaleThatFitsCentred) {
  struct Case {
    int window_w, window_h, scale, x, y;
  };
  for (const Case c :
       {Case{640, 480, 1, 0, 0}, Case{1280, 960, 2, 0, 0}, Case{1920, 1080, 2, 320, 60},
        Case{2000, 1500, 3, 40, 30}, Case{800, 480, 1, 80, 0}, Case{600, 400, 1, -20, -40}}) {
    const SurfaceLayout l = surface_layout(c.window_w, c.window_h, 640, 480);
    EXPECT_EQ(l.scale, c.scale) << c.window_w << "x" << c.window_h;
    EXPECT_EQ(l.x, c.x) << c.window_w << "x" << c.window_h;
    EXPECT_EQ(l.y, c.y) << c.window_w << "x" << c.window_h;
  }
}

// A span at scale 2 in a window with borders: every picture pixel becomes a 2x2 block at the
// layout's place, nothing outside the span's rectangle is touched, and the rectangle handed
// on is exactly the one written; in a window smaller than the picture it is clipped.
TEST(SurfacePresent, ASpanIsScaledIntoItsRectangleAndNothingElse) {
  Picture p;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) p.set(x, y, static_cast<uint8_t>(x + y * 3));
  RowSpan spans[8];
  p.convert(true, spans);
  for (uint32_t format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2 * w + 10, 2 * h + 6, 32, format);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0x123456);
    const SurfaceLayout l = surface_layout(s->w, s->h, w, h);
    ASSERT_EQ(l.scale, 2);
    const RowSpan span{4, 7, 10, 13};
    SDL_Rect rect;
    ASSERT_EQ(surface_blit_spans(p.rgb.data(), w, h, s, l, &span, 1, &rect), 1);
    EXPECT_EQ(rect.x, 5 + 20);
    EXPECT_EQ(rect.y, 3 + 8);
    EXPECT_EQ(rect.w, 6);
    EXPECT_EQ(rect.h, 6);
    for (int y = 0; y < s->h; y++) {
      for (int x = 0; x < s->w; x++) {
        const uint32_t got = static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] & 0x00FFFFFF;
        const bool inside =
            x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
        const uint32_t want =
            inside ? p.rgb[((y - l.y) / 2) * w + (x - l.x) / 2] & 0x00FFFFFF : 0x123456;
        ASSERT_EQ(got, want) << x << "," << y;
      }
    }
    SDL_FreeSurface(s);
  }

  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_NE(small, nullptr);
  const SurfaceLayout l = surface_layout(small->w, small->h, w, h);
  const RowSpan all{0, h, 0, w};
  SDL_Rect rect;
  ASSERT_EQ(surface_blit_spans(p.rgb.data(), w, h, small, l, &all, 1, &rect), 1);
  EXPECT_EQ(rect.x, 0);
  EXPECT_EQ(rect.y, 0);
  EXPECT_EQ(rect.w, 40);
  EXPECT_EQ(rect.h, 30);
  const uint32_t corner = static_cast<uint32_t*>(small->pixels)[0] & 0x00FFFFFF;
  EXPECT_EQ(corner, p.rgb[(-l.y) * w + (-l.x)] & 0x00FFFFFF) << "the middle of the picture";
  SDL_FreeSurface(small);
}

// A window surface of another pixel format still gets the picture, through SDL's own
// conversion, and the whole picture leaves the borders black.
TEST(SurfacePresent, OtherFormatsAndTheWholePicture) {
  Picture p;
  p.set(0, 0, 255);
  p.set(1, 0, 128);
  RowSpan spans[8];
  p.convert(false, spans);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3 * w + 4, 3 * h, 16, SDL_PIXELFORMAT_RGB565);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, 0x1234);
  const SurfaceLayout l = surface_layout(s->w, s->h, w, h);
  ASSERT_EQ(l.scale, 3);
  surface_blit_all(p.rgb.data(), w, h, s, l);
  const auto* px = static_cast<uint16_t*>(s->pixels);
  EXPECT_EQ(px[0], 0) << "the border is black";
  EXPECT_EQ(px[2], 0xFFFF) << "the white corner pixel, scaled";
  EXPECT_EQ(px[s->pitch / 2 * 2 + 4], 0xFFFF);
  EXPECT_EQ(px[5], 0x8410) << "the grey pixel beside it, in five, six and five bits";
  SDL_FreeSurface(s);
}

}  // namespace
