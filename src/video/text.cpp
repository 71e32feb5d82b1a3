// Drawing text with the bitmap font and the archive font.
#include "video/text.h"

#include "video/display.h"
#include "video/draw.h"
#include "video/hpx.h"
#include "video/objects.h"

namespace {

uint32_t get_u32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The archive font's glyph of c, or nullptr. Its table has entries for 0..127 only, so
// codes 128..255 have no glyph rather than reading past the table.
const uint8_t* archive_glyph(uint8_t c, uint32_t* room) {
  if (!obj.font || c >= 128) return nullptr;
  const uint32_t offset = get_u32(obj.font + 4 * c);
  if (offset == 0 || offset >= obj.font_size || obj.font_size - offset < 4) return nullptr;
  *room = obj.font_size - offset;
  return obj.font + offset;
}

void sprite_text(uint16_t x, uint16_t y, uint16_t step, const char* s, uint8_t* buffer) {
  v_state.tx = x;
  v_state.ty = y;
  for (; *s; s++) {
    const uint8_t c = static_cast<uint8_t>(*s);
    if (c == 10) {
      v_state.tx = x;
      v_state.ty += step;
      continue;
    }
    uint32_t room = 0;
    const uint8_t* glyph = archive_glyph(c, &room);
    if (!glyph) continue;  // no glyph: no advance either
    v_state.x = v_state.tx;
    v_state.y = v_state.ty;
    v_state.tx += hpx_width(glyph) + 2u;
    v_sprite_sized_to(glyph, room, buffer);
  }
}

}  // namespace

void v_char() {
  const uint8_t* font = v_state.font;
  if (!font) return;
  const uint32_t offset = get_u32(font + 4 + 4 * v_state.ch);
  // Code 0 of a font has no glyph: nothing to draw, no advance.
  if (offset == 0) return;
  const uint8_t bytes = font[0], rows = font[1];
  const uint16_t extra = static_cast<uint16_t>(font[2] | font[3] << 8);
  const uint8_t* glyph = font + offset;
  const uint8_t wd = glyph[0];
  const uint8_t* bits = glyph + 1;
  uint8_t* base = video.v_target;
  // Bit k of byte j lands on column tx + wd - 8j - k: bit 7 of a one-byte row is leftmost.
  // Columns and rows outside the frame are left out.
  for (uint64_t i = 0, y = v_state.ty; base && i < rows && y < video.v_height; i++, y++) {
    uint8_t* row = base + y * video.v_pitch;
    for (int j = 0; j < bytes; j++) {
      const uint8_t b = bits[i * bytes + j];
      if (!b) continue;
      for (int k = 0; k < 8; k++) {
        if (!(b >> k & 1)) continue;
        const int64_t col = int64_t{v_state.tx} + wd - 8 * j - k;
        if (col >= 0 && col < v_width) row[col] = v_state.color;
      }
    }
  }
  v_state.tx += wd + extra;
}

void v_string(const char* s) {
  for (; *s; s++) {
    v_state.ch = static_cast<uint8_t>(*s);
    v_char();
  }
}

void v_text(uint16_t x, uint16_t y, uint16_t step, const char* s) {
  v_state.tx = x;
  v_state.ty = y;
  for (; *s; s++) {
    if (*s == 10) {
      v_state.tx = x;
      v_state.ty += step;
    } else {
      v_state.ch = static_cast<uint8_t>(*s);
      v_char();
    }
  }
}

void v_sprite_text(uint16_t x, uint16_t y, uint16_t step, const char* s) {
  sprite_text(x, y, step, s, video.v_target);
}

void v_sprite_text_to(uint16_t x, uint16_t y, uint16_t step, const char* s) {
  sprite_text(x, y, step, s, video.background_image);
}

uint32_t v_sprite_text_width(const char* s) {
  uint32_t width = 0;
  for (; *s; s++) {
    uint32_t room = 0;
    const uint8_t* glyph = archive_glyph(static_cast<uint8_t>(*s), &room);
    if (glyph) width += hpx_width(glyph) + 2u;
  }
  return width;
}
