// Drawing HPX sprites: every kind of row code, the drawing state they leave, clipping at
// the frame's edges and sprites that end too soon.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "video/hpx.h"
#include "video_fixture.h"

namespace {

using namespace video_test;

// Pixels expected from one sprite drawn at (20, 10): `pixels` from (20 + dx, 10 + dy).
struct Span {
  // A row of expected pixels at an offset from the sprite's corner.
  uint32_t dx, dy;
  Bytes pixels;
};

// Values first, first+1, and so on; the cast keeps them to 8 bits.
Bytes count_up(int n, int first) {
  Bytes b;
  for (int i = 0; i < n; i++) b.push_back(static_cast<uint8_t>(first + i));
  return b;
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct CodeCase {
  const char* what;
  Bytes sprite;
  std::vector<Span> expected;
};

// Row codes: 1 to 0x7F copy that many literal bytes. 0x80 to 0xFF repeat the next byte 256-c
// times, so 0x80 gives 128 pixels and 0xFF gives 1. 0 followed by d skips d pixels, and 0, 0 ends
// the row.
std::vector<CodeCase> code_cases() {
  return {
      {"run 0x80 writes 128 pixels", hpx(128, 1, {{0x80, 7, 0, 0}}), {{0, 0, Bytes(128, 7)}}},
      {"run 0xFF writes 1 pixel", hpx(1, 1, {{0xFF, 9, 0, 0}}), {{0, 0, {9}}}},
      {"literal 0x7F copies 127 bytes",
       hpx(127, 1, {cat({{0x7F}, count_up(127, 100), {0, 0}})}),
       {{0, 0, count_up(127, 100)}}},
      {"literal 127 and run 128 cover 255 pixels",
       hpx(255, 1, {cat({{0x7F}, count_up(127, 1), {0x80, 200, 0, 0}})}),
       {{0, 0, count_up(127, 1)}, {127, 0, Bytes(128, 200)}}},
      {"skip 255 continues 255 pixels to the right",
       hpx(260, 1, {{0, 255, 2, 3, 4, 0, 0}}),
       {{255, 0, {3, 4}}}},
      {"a skip and the end code leave the row untouched", hpx(5, 1, {{0, 5, 0, 0}}), {}},
      {"a single end code draws nothing", hpx(4, 1, {{0, 0}}), {}},
      {"colour 0 is drawn", hpx(3, 1, {{2, 0, 0, 0xFE, 0, 0, 0}}), {{0, 0, {0, 0, 0, 0}}}},
      {"each row starts at x, one row lower",
       hpx(3, 3, {{1, 5, 0, 0}, {0, 0}, {0, 2, 0xFF, 6, 0, 0}}),
       {{0, 0, {5}}, {2, 2, {6}}}},
      {"codes mix within a row",
       hpx(12, 1, {{0xFD, 1, 0, 2, 2, 8, 9, 0, 1, 0xFE, 4, 0, 0}}),
       {{0, 0, {1, 1, 1}}, {5, 0, {8, 9}}, {8, 0, {4, 4}}}},
  };
}

TEST_F(VideoTest, EveryRowCodeDrawsWhatItSays) {
  for (const CodeCase& c : code_cases()) {
    SCOPED_TRACE(c.what);
    // The expected frame starts as a copy of the cleared frame, with each span written at row
    // 10+dy, column 20+dx.
    memset(video.v_target, untouched, video.v_size);
    Bytes expected(video.v_target, video.v_target + video.v_size);
    for (const Span& s : c.expected) {
      memcpy(&expected[(10 + s.dy) * video.v_pitch + 20 + s.dx], s.pixels.data(), s.pixels.size());
    }
    v_state.x = 20;
    v_state.y = 10;
    // w is set to 3 beforehand, so the check below proves the sprite itself sets w to v_pitch.
    v_state.w = 3;
    v_sprite(c.sprite.data());
    EXPECT_EQ(v_state.w, video.v_pitch) << "w is v_pitch after a sprite";
    EXPECT_EQ(v_state.x, 20u);
    EXPECT_EQ(v_state.y, 10u);
    size_t i = 0;
    while (i < expected.size() && expected[i] == video.v_target[i]) i++;
    EXPECT_EQ(i, expected.size()) << "first wrong pixel at (" << i % video.v_pitch << ", "
                                  << i / video.v_pitch << "): " << int(video.v_target[i])
                                  << " instead of " << int(expected[i]);
  }
}

// The sprite goes into background_image. The pixel after its two-pixel run keeps 0, and the
// visible frame stays untouched.
TEST_F(VideoTest, SpriteToDrawsIntoTheBufferOnly) {
  const Bytes s = hpx(2, 1, {{0xFE, 42, 0, 0}});
  v_state.x = 300;
  v_state.y = 400;
  v_sprite_to(s.data(), video.background_image);
  EXPECT_EQ(v_state.w, video.v_pitch);
  EXPECT_EQ(row(video.background_image, 400)[300], 42);
  EXPECT_EQ(row(video.background_image, 400)[301], 42);
  EXPECT_EQ(row(video.background_image, 400)[302], 0);
  EXPECT_EQ(at(300, 400), untouched);
}

TEST_F(VideoTest, HeightZeroDrawsNothingInsteadOf65536Rows) {
  const Bytes s = hpx(1, 0, {{0xFF, 1, 0, 0}});
  v_state.x = 0;
  v_state.y = 0;
  v_sprite_sized(s.data(), s.size());
  EXPECT_EQ(at(0, 0), untouched);
  EXPECT_EQ(v_state.w, video.v_pitch);
}

// The pixels an image puts down, relative to its corner: what drawing must show, cut to
// the frame.
struct Pixel {
  // The coordinates are 64-bit so pl.x + dx cannot wrap. A sprite at x 0xFFFFFFF0 is then entirely
  // off the frame instead of reappearing at small x.
  uint64_t dx, dy;
  uint8_t value;
};

// A plain decoder of the same row codes that starts after the 4-byte header. It does no bounds
// checks and is only used on the well-formed mixed_sprite.
std::vector<Pixel> decode(const Bytes& s) {
  std::vector<Pixel> out;
  size_t p = 4;
  for (uint32_t r = 0; r < hpx_height(s.data()); r++) {
    uint64_t x = 0;
    for (;;) {
      const uint8_t c = s[p++];
      if (c == 0) {
        const uint8_t d = s[p++];
        if (!d) break;
        x += d;
      } else if (c < 128) {
        for (int i = 0; i < c; i++) out.push_back({x++, r, s[p++]});
      } else {
        for (int i = 0; i < 256 - c; i++) out.push_back({x++, r, s[p]});
        p++;
      }
    }
  }
  return out;
}

// Four rows of every kind of code, 20 pixels wide.
Bytes mixed_sprite() {
  // Row 0: a literal 10 to 14 at x 0 to 4, then a skip to x 8 and a run of 7 (0xF9) of 20. Row 1:
  // a skip of 2, then a run of 16 (0xF0) of 30. Row 2: a literal of 20 bytes from 40. Row 3: one
  // 60, a skip of 17 to x 18, then a literal 61, 62.
  return hpx(20, 4,
             {cat({{5}, count_up(5, 10), {0, 3, 0xF9, 20, 0, 0}}),
              {0, 2, 0xF0, 30, 0, 0},
              cat({{0x14}, count_up(20, 40), {0, 0}}),
              {0xFF, 60, 0, 17, 2, 61, 62, 0, 0}});
}

TEST_F(VideoTest, SpritesAcrossTheEdgesDrawOnlyTheInsidePart) {
  const Bytes s = mixed_sprite();
  const std::vector<Pixel> pixels = decode(s);
  struct Place {
    uint32_t x, y;
  };
  // Places straddling each edge and corner, just outside the frame, and near the top of the 32-bit
  // range where a wrapped sum would land inside the frame.
  const Place places[] = {{600, 200},
                          {632, 478},
                          {630, 0},
                          {0, 477},
                          {639, 479},
                          {625, 100},
                          {640, 0},
                          {0, 480},
                          {0xFFFFFFF0u, 10},
                          {10, 0xFFFFFFFFu},
                          {0xFFFFFFFFu, 0xFFFFFFFFu}};
  for (const Place& pl : places) {
    SCOPED_TRACE("at (" + std::to_string(pl.x) + ", " + std::to_string(pl.y) + ")");
    GuardedFrame g;
    v_state.x = pl.x;
    v_state.y = pl.y;
    v_sprite_sized(s.data(), s.size());
    EXPECT_EQ(g.damaged_guards(), 0);
    EXPECT_EQ(v_state.w, GuardedFrame::pitch);
    std::vector<int> expected(640 * 480, untouched);
    for (const Pixel& p : pixels) {
      const uint64_t x = pl.x + p.dx, y = pl.y + p.dy;
      // Only pixels whose 64-bit position lies inside 640x480 are expected; every other pixel must
      // stay untouched.
      if (x < 640 && y < 480) expected[y * 640 + x] = p.value;
    }
    int wrong = 0;
    for (uint32_t y = 0; y < 480; y++) {
      for (uint32_t x = 0; x < 640; x++) wrong += g.at(x, y) != expected[y * 640 + x];
    }
    EXPECT_EQ(wrong, 0) << "pixels that differ from the clipped picture";
  }
}

// Every cut of a well-formed sprite draws a part of its picture and reads nothing past the
// cut (the copy is exactly as long as the cut, so the sanitizer sees any read beyond it).
TEST_F(VideoTest, ACutSpriteDrawsAPartOfItsPictureAndReadsNoFurther) {
  // Draws the whole sprite once at (50, 60) as the reference picture for every cut.
  const Bytes s = mixed_sprite();
  v_state.x = 50;
  v_state.y = 60;
  v_sprite(s.data());
  const Bytes full(video.v_target, video.v_target + video.v_size);
  for (size_t n = 0; n < s.size(); n++) {
    SCOPED_TRACE("cut after " + std::to_string(n) + " bytes");
    memset(video.v_target, untouched, video.v_size);
    std::unique_ptr<uint8_t[]> part(new uint8_t[n ? n : 1]);
    memcpy(part.get(), s.data(), n);
    v_sprite_sized(part.get(), n);
    int foreign = 0;
    for (size_t i = 0; i < video.v_size; i++)
      foreign += video.v_target[i] != untouched && video.v_target[i] != full[i];
    EXPECT_EQ(foreign, 0);
    EXPECT_EQ(v_state.w, video.v_pitch);
  }
}

}  // namespace
