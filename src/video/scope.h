// The oscilloscope strip: 128 x 16 pixels of the last mixed sound block, every eighth
// sample as one dot of colour 163 on black.
#pragma once
#include <cstdint>

#include "sound/mixer.h"  // out_block, the last mixed block, belongs to the mixer

// Draws the strip with its top-left corner at (x, y) on the draw target. Leaves x, y set,
// w 128 and h 0 in the drawing state.
void v_scope(uint16_t x, uint16_t y);
