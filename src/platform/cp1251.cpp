/*
 * Maps Unicode text to single CP1251 bytes: utf8_next decodes one character at a time,
 * cp1251_from_unicode finds its byte, and utf8_to_cp1251 drives the two over a whole string,
 * stopping at the first character either one rejects. Byte 0 is the "no byte" answer throughout,
 * so no character converts to it.
 */
#include "platform/cp1251.h"

namespace {

// Unicode code points of CP1251 bytes 0x80..0xBF (0 where the code page has a hole).
constexpr uint16_t upper_half[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

}  // namespace

uint8_t cp1251_from_unicode(uint32_t cp) {
  if (cp >= 1 && cp < 0x80) return static_cast<uint8_t>(cp);
  // The basic Cyrillic letters keep their order in both, so an offset is enough: U+0411 gives 0xC0
  // + 1 = 0xC1.
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<uint8_t>(0xC0 + (cp - 0x0410));
  // Every other character is a search of the 64 entries; the holes hold 0 and are skipped.
  for (int i = 0; i < 64; i++)
    if (upper_half[i] != 0 && upper_half[i] == cp) return static_cast<uint8_t>(0x80 + i);
  return 0;
}

uint32_t utf8_next(const std::string& s, size_t* pos) {
  const uint32_t bad = 0xFFFFFFFF;
  auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  size_t i = *pos;
  // The lead byte is read unchecked, so *pos must be below s.size() on entry.
  uint8_t b = byte(i);
  int extra;
  uint32_t cp;
  if (b < 0x80) {
    *pos = i + 1;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    cp = b & 0x07;
  } else {
    *pos = i + 1;
    return bad;
  }
  if (i + extra >= s.size()) {  // cut short by the end of the text
    *pos = s.size();
    return bad;
  }
  for (int k = 1; k <= extra; k++) {
    uint8_t c = byte(i + k);
    if ((c & 0xC0) != 0x80) {
      *pos = i + k;
      return bad;
    }
    // Each continuation byte adds six bits: D0 91 gives (0x10 << 6) | 0x11 = 0x411.
    cp = (cp << 6) | (c & 0x3F);
  }
  *pos = i + 1 + extra;
  return cp;
}

bool utf8_to_cp1251(const std::string& utf8, std::string* out) {
  out->clear();
  size_t pos = 0;
  while (pos < utf8.size()) {
    uint32_t cp = utf8_next(utf8, &pos);
    uint8_t c = cp == 0xFFFFFFFF ? 0 : cp1251_from_unicode(cp);
    if (c == 0) return false;
    out->push_back(static_cast<char>(c));
  }
  return true;
}
