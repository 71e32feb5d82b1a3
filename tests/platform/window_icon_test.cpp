// The window's icon as the build draws it: 0xAARRGGBB words (SDL reads them in that
// order), a see-through background, every other pixel a colour of the game's palette as
// the game shows it, and the picture a player should know: the world's faces, the worm and
// a charge.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "art.h"
#include "platform/window_icon.h"

namespace {

uint32_t shown(const std::vector<uint8_t>& pal, int index) {
  return 0xFF000000u | uint32_t(pal[index * 3] << 2) << 16 |
         uint32_t(pal[index * 3 + 1] << 2) << 8 | uint32_t(pal[index * 3 + 2] << 2);
}

}  // namespace

TEST(WindowIcon, TransparentRoundTheDrawingAndOpaqueInIt) {
  constexpr int n = window_icon_size;
  for (auto [x, y] : {std::pair{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}})
    EXPECT_EQ(window_icon_argb[y * n + x], 0u) << x << "," << y;
  EXPECT_EQ(window_icon_argb[(n / 2) * n + n / 2] >> 24, 0xFFu);
  for (int i = 0; i < n * n; i++) {
    uint32_t alpha = window_icon_argb[i] >> 24;
    ASSERT_TRUE(alpha == 0xFF || window_icon_argb[i] == 0) << "pixel " << i << " is half seen";
  }
}

// A colour that is no palette entry would mean the channels went in the wrong order (or the
// drawing did not come from the game's art): each ramp is told by its own hue.
TEST(WindowIcon, ShowsTheFacesTheWormAndACharge) {
  const std::vector<uint8_t> pal = make_palette();
  std::set<uint32_t> faces, worm, charge, all;
  for (int i = 0; i < 256; i++) all.insert(shown(pal, i));
  for (int s = 0; s < pal::ramp_steps; s++) {
    faces.insert(shown(pal, pal::face + s));
    worm.insert(shown(pal, pal::worm + s));
    charge.insert(shown(pal, pal::charge + s));
  }
  int counts[3] = {};
  for (uint32_t c : window_icon_argb) {
    if (c == 0) continue;
    ASSERT_TRUE(all.count(c)) << std::hex << c << " is no colour of the game";
    counts[0] += faces.count(c);
    counts[1] += worm.count(c);
    counts[2] += charge.count(c);
  }
  EXPECT_GT(counts[0], window_icon_size * window_icon_size / 2) << "the block's faces";
  EXPECT_GT(counts[1], 100) << "the worm";
  EXPECT_GT(counts[2], 10) << "a charge";
}
