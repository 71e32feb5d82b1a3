/*
 * Converts palette indices into 32-bit pixels: a lookup table is built once per palette, and
 * frame_convert keeps `shown` as a copy of the last converted frame so each call converts only the
 * bytes that differ from it.
 */
#include "platform/frame_convert.h"

#include <cstring>

void frame_palette_lut(const uint8_t palette[256][3], uint32_t lut[256]) {
  for (int i = 0; i < 256; i++)
    lut[i] =
        0xFF000000u | uint32_t(palette[i][0]) << 16 | uint32_t(palette[i][1]) << 8 | palette[i][2];
}

void frame_palette_lut_rgba(const uint8_t palette[256][3], uint32_t lut[256]) {
  for (int i = 0; i < 256; i++) {
    const uint8_t bytes[4] = {palette[i][0], palette[i][1], palette[i][2], 255};
    // memcpy fixes the byte order in memory whatever the machine's word order.
    std::memcpy(&lut[i], bytes, 4);
  }
}

int frame_convert(const uint8_t* frame, uint8_t* shown, int width, int height, int pitch,
                  const uint32_t lut[256], uint32_t* rgb, bool all, RowSpan* spans, int max_spans) {
  int count = 0;
  if (max_spans < 1) return 0;
  for (int y = 0; y < height; y++) {
    const uint8_t* src = frame + y * pitch;
    uint8_t* old = shown + y * pitch;
    int left = 0, right = width;
    if (!all) {
      // memcmp found a difference, so both scans below stop inside the row.
      if (std::memcmp(src, old, width) == 0) continue;
      while (src[left] == old[left]) left++;
      while (src[right - 1] == old[right - 1]) right--;
    }
    std::memcpy(old + left, src + left, right - left);
    uint32_t* out = rgb + y * width;
    for (int x = left; x < right; x++) out[x] = lut[src[x]];
    RowSpan* last = count > 0 ? &spans[count - 1] : nullptr;
    // Once max_spans are used, each further changed row widens the last span, stretching its
    // bottom over any unchanged rows between.
    if (last && (last->bottom == y || count == max_spans)) {
      last->bottom = y + 1;
      if (left < last->left) last->left = left;
      if (right > last->right) last->right = right;
    } else {
      spans[count++] = {y, y + 1, left, right};
    }
  }
  return count;
}
