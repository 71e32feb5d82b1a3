// The HPX well-formedness check that guards every image the game resolves.
#include "video/hpx.h"

#include <gtest/gtest.h>

#include <string>

#include "video_fixture.h"

namespace {

using namespace video_test;

// hpx_check returns how many bytes the header and the rows take. Here that is 6: the 4 header
// bytes plus one row holding only the end code 0, 0.
TEST(HpxCheck, WellFormedImagesReportTheBytesTheyUse) {
  const Bytes one_empty_row = hpx(4, 1, {{0, 0}});
  EXPECT_EQ(hpx_check(one_empty_row.data(), one_empty_row.size()), 6u);
  // The first row is a literal of 127 bytes (0x7F). The second is a run of 128 pixels of colour 4
  // (0x80), a skip of 255, a one-byte literal of 9, and the end code.
  const Bytes mixed = hpx(300, 2, {{0x7F}, Bytes(127, 3), {0x80, 4, 0, 255, 1, 9, 0, 0}, {0, 0}});
  EXPECT_EQ(hpx_check(mixed.data(), mixed.size()), mixed.size());
  Bytes trailing = mixed;
  trailing.insert(trailing.end(), {1, 2, 3});
  // The result is the image's own length, not the buffer's, so extra bytes at the end do not make
  // a valid image invalid.
  EXPECT_EQ(hpx_check(trailing.data(), trailing.size()), mixed.size())
      << "bytes after the last row belong to no row";
  EXPECT_EQ(hpx_width(mixed.data()), 300);
  EXPECT_EQ(hpx_height(mixed.data()), 2);
}

TEST(HpxCheck, MalformedImagesAreRefused) {
  struct Case {
    const char* what;
    Bytes image;
  };
  const Case cases[] = {
      {"shorter than its header", {4, 0, 1}},
      {"height 0", hpx(4, 0, {{0, 0}})},
      {"no rows at all", hpx(4, 1, {})},
      {"one row of two", hpx(4, 2, {{0, 0}})},
      {"literal past the end", hpx(4, 1, {{5, 1, 2, 3, 4}})},
      {"run without its colour", hpx(4, 1, {{0x80}})},
      {"skip without its count", hpx(4, 1, {{0}})},
      {"row without its end code", hpx(4, 1, {{0xFF, 1}})},
  };
  for (const Case& c : cases) EXPECT_EQ(hpx_check(c.image.data(), c.image.size()), 0u) << c.what;
  EXPECT_EQ(hpx_check(nullptr, 10), 0u);
}

// Every prefix shorter than the whole image, including the empty one, must return 0, so no row
// code may be accepted when its bytes run past the given size.
TEST(HpxCheck, EveryCutOfAnImageIsRefused) {
  const Bytes image = hpx(20, 3, {{3, 1, 2, 3, 0, 4, 0xFE, 5, 0, 0}, {0, 0}, {0xFF, 6, 0, 0}});
  ASSERT_EQ(hpx_check(image.data(), image.size()), image.size());
  for (size_t n = 0; n < image.size(); n++) {
    EXPECT_EQ(hpx_check(image.data(), n), 0u) << "cut after " << n << " bytes";
  }
}

}  // namespace
