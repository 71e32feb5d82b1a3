// The display: the 640x480 frame of palette indices the game draws straight into, the two
// off-screen screens of the same shape, the palette, the white-out fade and the switch of
// the draw target when the game loses and regains the foreground.
//
// Pixel (x, y) of the surface and of both buffers is the byte at base + y * v_pitch + x,
// x 0..639, y 0..v_height - 1. The drawing primitives clip to that frame.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t v_width = 640;          // visible columns of every screen-shaped buffer
constexpr size_t scope_image_size = 2048;  // the oscilloscope strip: 16 rows of 128 pixels

struct VideoState {
  uint8_t* v_surface = nullptr;  // the shown frame, taken once when the display starts
  uint8_t* v_target = nullptr;  // where drawing goes: v_surface, or scratch_image in the background
  uint32_t v_pitch = 0;         // bytes per row
  uint32_t v_height = 0;        // rows
  uint32_t v_size = 0;          // v_pitch * v_height: one full screen
  uint8_t* background_image = nullptr;  // the clean picture of the current screen
  uint8_t* scratch_image = nullptr;     // takes all drawing while the window is hidden
  uint32_t buffer_size = 0;             // bytes in each of the two buffers
  uint8_t* v_palette = nullptr;  // 768 bytes of 6-bit red, green, blue: "TQ_PAL.COL" in place
  uint8_t scope_image[scope_image_size] = {};  // the oscilloscope strip's picture
};

extern VideoState video;

// Starts the display and returns v_size, 0 on failure. Sets the drawing state's bitmap font
// to sys_font first, shows an all-black palette and installs v_activate as the window's
// activation handler.
uint32_t v_init();
// Allocates background_image and scratch_image (v_size bytes each, all 0); false when the
// display has not started or memory ran out. A second call keeps the buffers and clears them.
bool v_alloc_buffers();
// Looks up "TQ_PAL.COL" as v_palette; false when it is missing or shorter than 768 bytes.
bool v_find_palette();
// Gives the desktop its picture back. Harmless when the display never started.
void v_done();
// Restores lost surface memory: nothing to do on this host.
void v_restore();
// Sets all v_size bytes of v_target to 0.
void v_clear();
// Makes a 768-byte table of 6-bit components the shown palette (each component << 2).
void v_set_palette(const uint8_t* table);
// The white-out fade: 63 ticks from white to black for colours 128..255 (0..127 black at
// once), then a cleared draw target and v_palette shown again. music_step 1 lowers the music
// volume by one a tick while it runs; the volume is put back at the end.
void v_fade(uint8_t music_step);
// The activation switch: hiding the window sends drawing to scratch_image, which starts as a
// copy of the screen; showing it again shows v_palette again and copies scratch_image (the
// screen with everything drawn meanwhile) onto the surface.
void v_activate(bool active);
