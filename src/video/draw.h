// The drawing primitives and the one drawing state they share. Callers set fields of
// v_state, then call a primitive; some primitives change the state as part of their
// contract: h is 0 after v_box and v_copy, w is v_pitch after a sprite, and y is the
// bottom row after v_frame.
//
// Every primitive clips to the 640 x v_height frame of its target: pixels outside it are
// not written (and parts of a source they would come from are not read). A shape wholly
// inside is drawn exactly as it always was. Positions are unsigned; a huge x or y simply
// lies outside.
#pragma once
#include <cstddef>
#include <cstdint>

struct DrawState {
  uint32_t x = 0;     // column of the shape's top-left pixel
  uint32_t y = 0;     // row of the shape's top-left pixel
  uint32_t w = 0;     // width (lines, boxes, frames, copies)
  uint32_t h = 0;     // height (vertical lines, boxes, frames, copies)
  uint8_t color = 0;  // lines, boxes, frames and bitmap-font glyphs
  uint32_t tx = 0;    // text position
  uint32_t ty = 0;
  uint8_t ch = 0;                 // the character being drawn
  const uint8_t* font = nullptr;  // the bitmap font (sys_font, set by v_init)
};

extern DrawState v_state;

// An HPX sprite with its top-left corner at (x, y), on v_target / into a screen-shaped
// buffer. Sets w := v_pitch. A sprite inside the archive image is never read past the
// image's end; the objects the game draws are checked when they are resolved.
void v_sprite(const uint8_t* sprite);
void v_sprite_to(const uint8_t* sprite, uint8_t* buffer);
// The same for sprites of known size: any `size` bytes may be passed, well-formed or not;
// nothing past sprite + size is read, and a code that runs past it ends the drawing.
void v_sprite_sized(const uint8_t* sprite, size_t size);
void v_sprite_sized_to(const uint8_t* sprite, size_t size, uint8_t* buffer);
// w pixels of color from (x, y) rightwards.
void v_hline();
void v_hline_to(uint8_t* buffer);
// h pixels of color from (x, y) downwards; h counts in 16 bits.
void v_vline();
// A line of color from (x0, y0) to (x1, y1), both ends drawn; signed, clipped pixel by pixel.
void v_line(int x0, int y0, int x1, int y1);
// A filled w x h box of color at (x, y); h := 0.
void v_box();
// A one-pixel w x h outline of color at (x, y); y := y + h - 1.
void v_frame();
// Copies a w x h block from a linear source (rows `step` bytes apart) to (x, y); h := 0.
void v_copy(const uint8_t* source, uint32_t step);
