// Text with the two fonts: the bitmap font of the drawing state (sys_font: CP1251, one
// colour) and the archive font "TQ_FONT.DAT" (ASCII, glyphs are HPX sprites in their own
// colours). Every operation leaves tx just right of the last glyph and ty on the last line.
#pragma once
#include <cstdint>

// The glyph of ch at (tx, ty) in color, then tx advances by the glyph's width plus the
// font's extra advance.
void v_char();
// Each byte of s with v_char from (tx, ty); a line feed is drawn like any other code.
void v_string(const char* s);
// s with the bitmap font from (x, y); a line feed goes back to x, `step` rows down.
void v_text(uint16_t x, uint16_t y, uint16_t step, const char* s);
// s with the archive font on v_target / into background_image; characters without a glyph
// are passed over, each glyph advances by its width plus 2.
void v_sprite_text(uint16_t x, uint16_t y, uint16_t step, const char* s);
void v_sprite_text_to(uint16_t x, uint16_t y, uint16_t step, const char* s);
// The width of s in the archive font: the sum of (glyph width + 2) over its characters
// that have glyphs.
uint32_t v_sprite_text_width(const char* s);
