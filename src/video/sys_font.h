// The built-in 8x16 bitmap font, held in the program itself.
//
// Layout (byte offsets from the font's first byte):
//   0      bytes per glyph row (1)
//   1      rows per glyph (16)
//   2..3   extra advance after each glyph, u16 little-endian (0)
//   4      256 glyph offsets, u32 little-endian, indexed by CP1251 code;
//          entry 0 is 0 (no glyph), entries 1..255 point at the width byte of a record
//   1028   255 records of 18 bytes in CP1251 order 1..255:
//          DOS code byte, width (8), 16 row bytes top first, MSB = leftmost pixel
// The bitmaps are converted at build time from a packaged console font (tools/mksysfont); the
// definitions live in the generated file build/generated/sys_font_data.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t sys_font_size = 4 + 256 * 4 + 255 * 18;  // 5618
extern const uint8_t sys_font[sys_font_size];

// The DOS character position whose glyph a CP1251 code shows (1..255); 0 for code 0.
// Only the Cyrillic letters keep their CP1251 meaning:
//   CP1251 0x01..0x7F -> 0x01..0x7F  ASCII, PC symbols for the control codes
//          0x80..0x9F -> 0xC0..0xDF  box drawing
//          0xA0..0xAF -> 0xB0..0xBF  shading and box drawing
//          0xB0..0xBF -> 0xF0..0xFF  signs (0xFC is the copyright sign, 0xFF a blank)
//          0xC0..0xEF -> 0x80..0xAF  А..Я а..п
//          0xF0..0xFF -> 0xE0..0xEF  р..я
uint8_t sys_font_dos_code(uint8_t cp1251);
