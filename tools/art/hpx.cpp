// The HPX run-length form, written and read back by the workshop.
#include "art.h"

namespace {

void put_u16(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Opaque pixels [x, end) of one row: runs of three or more alike become run codes, the
// rest literals.
void encode_opaque(std::vector<uint8_t>& out, const int16_t* row, int x, int end) {
  int lit_start = x;
  auto flush_literal = [&](int upto) {
    while (lit_start < upto) {
      int n = upto - lit_start < 127 ? upto - lit_start : 127;
      out.push_back(static_cast<uint8_t>(n));
      for (int i = 0; i < n; i++) out.push_back(static_cast<uint8_t>(row[lit_start + i]));
      lit_start += n;
    }
  };
  while (x < end) {
    int run = 1;
    while (x + run < end && run < 128 && row[x + run] == row[x]) run++;
    if (run >= 3) {
      flush_literal(x);
      out.push_back(static_cast<uint8_t>(256 - run));
      out.push_back(static_cast<uint8_t>(row[x]));
      x += run;
      lit_start = x;
    } else {
      x += run;
    }
  }
  flush_literal(end);
}

}  // namespace

std::vector<uint8_t> hpx_encode(const Image& image) {
  std::vector<uint8_t> out;
  put_u16(out, image.w);
  put_u16(out, image.h);
  for (int y = 0; y < image.h; y++) {
    const int16_t* row = &image.px[size_t(y) * image.w];
    int last = image.w;
    while (last > 0 && row[last - 1] == transparent) last--;
    int x = 0;
    while (x < last) {
      int start = x;
      if (row[x] == transparent) {
        while (x < last && row[x] == transparent) x++;
        for (int d = x - start; d > 0; d -= 255) {
          out.push_back(0);
          out.push_back(static_cast<uint8_t>(d > 255 ? 255 : d));
        }
      } else {
        while (x < last && row[x] != transparent) x++;
        encode_opaque(out, row, start, x);
      }
    }
    out.push_back(0);
    out.push_back(0);
  }
  return out;
}

bool hpx_decode(const uint8_t* data, size_t size, Image* out) {
  if (size < 4) return false;
  int w = data[0] | data[1] << 8;
  int h = data[2] | data[3] << 8;
  // Every row takes at least its end code; and no picture of the game comes near 64
  // million pixels, so a header asking for more is not believed.
  if (size - 4 < size_t(h) * 2 || size_t(w) * h > (size_t(1) << 26)) return false;
  Image image(w, h);
  size_t p = 4;
  for (int y = 0; y < h; y++) {
    int x = 0;
    for (;;) {
      if (p >= size) return false;
      uint8_t c = data[p++];
      if (c == 0) {
        if (p >= size) return false;
        uint8_t d = data[p++];
        if (d == 0) break;
        x += d;
      } else if (c < 128) {
        if (p + c > size || x + c > w) return false;
        for (int i = 0; i < c; i++) image.at(x++, y) = data[p++];
      } else {
        int n = 256 - c;
        if (p >= size || x + n > w) return false;
        for (int i = 0; i < n; i++) image.at(x++, y) = data[p];
        p++;
      }
    }
  }
  *out = std::move(image);
  return true;
}
